// Editor benchmarks, run by hand against the corpus of gen-corpus.py:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor all CORPUSDIR
//
// prints, each measured in a process of its own: opening the 100 MB file against the bare
// component's best raw load, peak memory, the keystroke's own work in the middle of 100 MB against
// a 1 KB document, key-to-repaint latency (the first key after opening and the median key, each the
// median of 5 runs), start-up against a bare editor window, and saving against copying the file.
// Single modes: open-raw FILE, open FILE, typing FILE|-, latency FILE, startup, startup-bare,
// save FILE; "startups" runs the start-up comparison alone.
#include "app/unit1.h"
#include "bench/childrun.h"
#include "bench/keyrepaint.h"
#include "bench/peakmemory.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using S = QsciScintillaBase;
using Bench::child;
using Bench::field;
using Bench::ms;
using Bench::openInWindow;
using Bench::pressKey;

namespace
{
int openRaw(const QString &file)
{
    QsciScintilla editor;
    const double base = peakMb();
    QElapsedTimer t;
    t.start();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray bytes = f.readAll();
    editor.SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(S::SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + 1));
    editor.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    std::printf("open-raw ms=%.0f peak_mb=%.0f base_mb=%.0f\n", ms(t), peakMb(), base);
    return 0;
}

int openOurs(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    const double base = peakMb();
    QElapsedTimer t;
    t.start();
    NewDocument(QByteArray(), file, QStringLiteral("html"));
    std::printf("open ms=%.0f peak_mb=%.0f base_mb=%.0f\n", ms(t), peakMb(), base);
    return 0;
}

int typing(const QString &file, int keys)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openInWindow(window, file);
    pressKey(editor); // the first edit far away moves Scintilla's gap once
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < keys; ++i) {
        pressKey(editor, i % 60 == 59 ? Qt::Key_Return : Qt::Key_Z);
    }
    std::printf("typing ms=%.1f per_key_us=%.2f\n", ms(t), ms(t) * 1000 / keys);
    return 0;
}

int latency(const QString &file, int keys)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openInWindow(window, file);
    // A user's first key comes a moment after the caret got there, with the event loop running in
    // between (as always, even when typing ahead: keys are events).
    QTest::qWait(100);
    QElapsedTimer first;
    first.start();
    pressKey(editor);
    editor->viewport()->repaint();
    const double firstMs = ms(first);
    QList<double> times;
    for (int i = 0; i < keys; ++i) {
        times << Bench::keyToRepaint(editor);
    }
    std::sort(times.begin(), times.end());
    std::printf("latency first_ms=%.1f median_ms=%.2f p90_ms=%.2f max_ms=%.2f\n", firstMs, times.at(keys / 2),
        times.at(keys * 9 / 10), times.last());
    return 0;
}

// Shows a window and quits at the first paint of its editor.
int startup(bool bare)
{
    QWidget *editorView = nullptr;
    std::unique_ptr<QWidget> window;
    if (bare) {
        auto *editor = new QsciScintilla;
        editorView = editor->viewport();
        window.reset(editor);
    } else {
        auto *form = new TForm1({ QStringLiteral("bench") });
        editorView = DocumentTabs::activeEditor()->viewport();
        window.reset(form);
    }
    struct PaintWatch : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                // The parent times the start-up to this line.
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return false;
        }
    } watch;
    editorView->installEventFilter(&watch);
    window->resize(1000, 554);
    window->show();
    return QApplication::exec();
}

int save(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    NewDocument(QByteArray(), file, QStringLiteral("html"));
    QTemporaryDir dir;
    QElapsedTimer copy;
    copy.start();
    QFile::copy(file, dir.filePath(QStringLiteral("copy.html")));
    const double copyMs = ms(copy);
    // Saving makes the new file durable before it replaces the old one; the same for a copy.
    QElapsedTimer synced;
    synced.start();
    QFile::copy(file, dir.filePath(QStringLiteral("synced.html")));
    QFile out(dir.filePath(QStringLiteral("synced.html")));
    if (out.open(QIODevice::ReadWrite)) {
        ::fsync(out.handle());
    }
    const double syncedMs = ms(synced);
    QElapsedTimer t;
    t.start();
    DocumentTabs::activeEditor()->saveFile(dir.filePath(QStringLiteral("saved.html")));
    const double saveMs = ms(t);
    std::printf("save ms=%.0f copy_ms=%.0f ratio=%.2f copy_fsync_ms=%.0f ratio_fsync=%.2f\n", saveMs, copyMs,
        saveMs / copyMs, syncedMs, saveMs / syncedMs);
    return 0;
}

// Starts this benchmark in `mode` and returns the time until it said its window was painted;
// `wholeMs` gets the time until the process had ended (taking the window down and leaving too).
double paintedMs(const QString &mode, double *wholeMs)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), { mode });
    QByteArray out;
    double painted = -1;
    while (painted < 0 && p.waitForReadyRead(-1)) {
        out += p.readAllStandardOutput();
        if (out.contains("painted\n")) {
            painted = ms(t);
        }
    }
    p.waitForFinished(-1);
    *wholeMs = ms(t);
    return painted;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Start-up to a painted window, ours against a bare editor window, alternating, in fresh processes.
int startups()
{
    QList<double> bare, mine, bareWhole, mineWhole;
    for (int i = 0; i < 5; ++i) {
        double whole = 0;
        bare << paintedMs(QStringLiteral("startup-bare"), &whole);
        bareWhole << whole;
        mine << paintedMs(QStringLiteral("startup"), &whole);
        mineWhole << whole;
    }
    std::printf("start-up to a painted window (median of 5): ours %.0f ms, bare %.0f ms, ratio %.2f (goal <= 1.2); "
                "whole process: ours %.0f ms, bare %.0f ms, ratio %.2f\n",
        median(mine), median(bare), median(mine) / median(bare), median(mineWhole), median(bareWhole),
        median(mineWhole) / median(bareWhole));
    return 0;
}

int all(const QString &dir)
{
    const QString big = dir + QStringLiteral("/page-100mb.html");
    const double size = QFileInfo(big).size() / (1024.0 * 1024.0);
    QList<double> raw, ours, peak;
    for (int i = 0; i < 3; ++i) {
        const QString r = child({ QStringLiteral("open-raw"), big });
        const QString o = child({ QStringLiteral("open"), big });
        raw << field(r, QStringLiteral("ms"));
        ours << field(o, QStringLiteral("ms"));
        peak << field(o, QStringLiteral("peak_mb"));
        std::printf("  %s\n  %s\n", qPrintable(r), qPrintable(o));
    }
    std::sort(raw.begin(), raw.end());
    std::sort(ours.begin(), ours.end());
    std::printf("open 100 MB: ours %.0f ms, bare raw best %.0f ms, ratio %.2f (goal <= 1.3); peak %.0f MB = %.2fx "
                "the file (goal <= 3)\n",
        ours.first(), raw.first(), ours.first() / raw.first(), peak.first(), peak.first() / size);

    const QString t100 = child({ QStringLiteral("typing"), big });
    const QString t1k = child({ QStringLiteral("typing"), QStringLiteral("-") });
    std::printf("typing 10,000 keys (a line break every 60): middle of 100 MB %.1f ms, 1 KB %.1f ms, ratio %.2f (goal "
                "<= 1.5)\n",
        field(t100, QStringLiteral("ms")), field(t1k, QStringLiteral("ms")),
        field(t100, QStringLiteral("ms")) / field(t1k, QStringLiteral("ms")));
    QList<double> firstKeys, medians;
    for (int i = 0; i < 5; ++i) {
        const QString l = child({ QStringLiteral("latency"), big });
        std::printf("  %s\n", qPrintable(l));
        firstKeys << field(l, QStringLiteral("first_ms"));
        medians << field(l, QStringLiteral("median_ms"));
    }
    std::sort(firstKeys.begin(), firstKeys.end());
    std::sort(medians.begin(), medians.end());
    std::printf("key to repaint, middle of 100 MB, median of 5 runs: first key after opening %.1f ms, then %.2f ms "
                "(goal: both <= 16 ms)\n",
        firstKeys.at(2), medians.at(2));

    startups();
    std::printf("saving 100 MB: %s (goal: ratio <= 2)\n", qPrintable(child({ QStringLiteral("save"), big })));
    return 0;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString mode = args.value(1);
    const QString arg = args.value(2);
    if (mode == QLatin1String("open-raw")) {
        return openRaw(arg);
    }
    if (mode == QLatin1String("open")) {
        return openOurs(arg);
    }
    if (mode == QLatin1String("typing")) {
        return typing(arg, args.value(3, QStringLiteral("10000")).toInt());
    }
    if (mode == QLatin1String("latency")) {
        return latency(arg, args.value(3, QStringLiteral("200")).toInt());
    }
    if (mode == QLatin1String("startups")) {
        return startups();
    }
    if (mode == QLatin1String("startup") || mode == QLatin1String("startup-bare")) {
        return startup(mode == QLatin1String("startup-bare"));
    }
    if (mode == QLatin1String("save")) {
        return save(arg);
    }
    if (mode == QLatin1String("all")) {
        return all(arg);
    }
    std::fprintf(stderr,
        "usage: bench_editor all CORPUSDIR | open-raw|open|typing|latency|save FILE | startup|startup-bare|startups\n");
    return 2;
}
