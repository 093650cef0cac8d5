// Live preview benchmark, run by hand on a real X11 screen (the browser engine needs one):
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_preview FILE [KEYS]
//
// opens FILE (page-1mb.html of gen-corpus.py, or a page of 20 KB), shows the preview (F12) and
// prints: the time from F12 to the first page shown, then for KEYS keys (default 10) typed at the
// start of the middle line the time from each key to the preview showing it (median and worst) and
// the window's longest stall meanwhile, the renderer's memory (resident now and at its peak) and the
// editor process's peak before and after the pane.
// As root, set QTWEBENGINE_DISABLE_SANDBOX=1.
#include "app/livepreview.h"
#include "app/previewpane/previewpane.h"
#include "app/unit1.h"
#include "bench/peakmemory.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace
{
// What the page shows, as far as a key typed into its text changes it (a new page has a new time
// origin; a page changed in place another length of text), once it is loaded; else an empty text.
QString loadedPage(PreviewPane *pane)
{
    QString answer;
    bool done = false;
    pane->evaluate(QStringLiteral("document.readyState === 'complete' && location.protocol === 'vellumark-preview:'"
                                  " ? performance.timeOrigin + ':' + document.body.textContent.length : ''"),
        [&](const QVariant &v) {
            answer = v.toString();
            done = true;
        });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return answer;
}

// Waits for a loaded page other than `before`; returns its identity.
QString waitForNewPage(PreviewPane *pane, const QString &before)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        const QString now = loadedPage(pane);
        if (!now.isEmpty() && now != before) {
            return now;
        }
        // Asked too often, the page would spend its time answering.
        QTest::qWait(10);
    }
    return QString();
}
}

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: bench_preview FILE [KEYS]\n", stderr);
        return 2;
    }
    const int keys = argc > 2 ? std::atoi(argv[2]) : 10;
    QApplication app(argc, argv);
    TForm1 window({ QStringLiteral("bench"), QFile::decodeName(argv[1]) });
    window.resize(1200, 800);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        return 1;
    }
    DocumentEditor *editor = DocumentTabs::activeEditor();
    const double peakBefore = peakMb();

    QElapsedTimer first;
    first.start();
    QTest::keyClick(editor, Qt::Key_F12);
    PreviewPane *pane = livePreview(&window)->pane();
    QString page = pane ? waitForNewPage(pane, QString()) : QString();
    if (page.isEmpty()) {
        std::fputs("the preview showed no page\n", stderr);
        return 1;
    }
    std::printf(
        "first-page ms=%.0f bytes=%lld\n", first.nsecsElapsed() / 1e6, static_cast<long long>(editor->length()));

    QTest::qWait(500);
    if (!QTest::qWaitForWindowActive(&window)) {
        return 1;
    }
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::number(editor->statusLines() / 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(500);
    page = loadedPage(pane);
    // The window's longest wait between two ticks of a timer while the preview catches up: what a
    // key pressed meanwhile would wait for.
    QElapsedTimer tick;
    double stall = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    QList<double> times;
    double worstStall = 0;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(editor, Qt::Key_X);
        stall = 0;
        tick.start();
        ticker.start(1);
        page = waitForNewPage(pane, page);
        times << t.nsecsElapsed() / 1e6;
        ticker.stop();
        worstStall = std::max(worstStall, stall);
        QTest::qWait(editor->length() > 4 * 1024 * 1024 ? 1500 : 300);
    }
    std::sort(times.begin(), times.end());
    std::printf("key-to-preview median_ms=%.0f worst_ms=%.0f keys=%d window_stall_ms=%.0f\n",
        times.at(times.size() / 2), times.last(), keys, worstStall);
    const qint64 renderer = pane->rendererProcess();
    std::printf("renderer rss_mb=%.0f peak_mb=%.0f\n", residentMb(QString::number(renderer)), peakMb(QString::number(renderer)));
    std::printf("editor peak_mb before=%.0f after=%.0f\n", peakBefore, peakMb());
    return 0;
}
