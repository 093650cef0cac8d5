// The cost of recovery copies, run by hand against the corpus of gen-corpus.py:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_recovery CORPUSDIR/page-100mb.html [RUNS]
//
// opens the file in the real main window (the caret in its middle) and prints: key-to-repaint
// without recovery copies and with them while the typing goes on (median and worst of 30 keys); for RUNS copies
// (default 5) the time from the last key until the copy is in place, the user-interface thread's processor time spent
// on the copy, the longest the event loop went without running a 1 ms timer meanwhile, and how much the process's peak
// memory rose over its size before the copy; then keys typed while a copy is on its way (each of them drops it),
// against the keys without copies.
#include "bench/keyrepaint.h"
#include "bench/peakmemory.h"
#include "platform/prompts.h"
#include "platform/recoverycopies.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Starts counting the peak anew from the memory held now.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
}

std::vector<double> keys(DocumentEditor *editor, int n)
{
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        times.push_back(Bench::keyToRepaint(editor));
        QCoreApplication::processEvents();
    }
    return times;
}

struct CopyFigures {
    double wallMs = 0;
    double uiCpuMs = 0;
    double longestStallMs = 0;
    double peakRiseMb = 0;
};

// One key, then the event loop runs until the copy it leads to is in place. With `ticking`, a 1 ms
// timer measures the event loop's longest wait (its own work then spoils the processor time).
CopyFigures oneCopy(DocumentEditor *editor, bool ticking)
{
    RecoveryCopies *copies = RecoveryCopies::running();
    Bench::keyToRepaint(editor);
    const double rss = residentMb();
    resetPeak();
    QElapsedTimer wall;
    wall.start();
    double stall = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, Bench::ms(tick));
        tick.restart();
    });
    if (ticking) {
        ticker.start();
    }
    const double cpu = threadCpuMs();
    while (copies->isCopyDue(editor) || copies->copyName(editor).isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (wall.elapsed() > 60000) {
            std::fprintf(stderr, "no copy after a minute\n");
            break;
        }
    }
    CopyFigures f;
    f.wallMs = Bench::ms(wall);
    f.uiCpuMs = threadCpuMs() - cpu;
    f.longestStallMs = stall;
    f.peakRiseMb = peakMb() - rss;
    return f;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_recovery FILE [RUNS]\n");
        return 2;
    }
    const int runs = std::max(1, args.value(2, QStringLiteral("5")).toInt());
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    ScriptedPrompts prompts;
    TForm1 window;
    DocumentEditor *editor = Bench::openInWindow(window, args[1]);
    std::printf("document: %.1f MB, process %.0f MB resident\n", editor->length() / 1048576.0, residentMb());
    keys(editor, 5);
    const std::vector<double> plain = keys(editor, 30);
    std::printf("key to repaint without copies: median %.2f ms, worst %.2f ms\n", median(plain),
        *std::max_element(plain.begin(), plain.end()));

    RecoveryCopies::start();
    mirrorWhileModified(editor);
    const std::vector<double> watched = keys(editor, 30);
    std::printf("key to repaint with copies kept, typing without a pause: median %.2f ms, worst %.2f ms\n",
        median(watched), *std::max_element(watched.begin(), watched.end()));
    std::vector<double> wall, cpu, stall, rise;
    for (int i = 0; i < runs; ++i) {
        const CopyFigures f = oneCopy(editor, false);
        wall.push_back(f.wallMs);
        cpu.push_back(f.uiCpuMs);
        rise.push_back(f.peakRiseMb);
        stall.push_back(oneCopy(editor, true).longestStallMs);
    }
    std::printf("copy in place after the last key: median %.0f ms (of which %d ms waiting for the typing to pause)\n",
        median(wall), RecoveryCopies::kQuietMs);
    std::printf("user-interface thread's processor time per copy: median %.1f ms\n", median(cpu));
    std::printf("longest the event loop waited during a copy: median %.2f ms, worst %.2f ms\n", median(stall),
        *std::max_element(stall.begin(), stall.end()));
    std::printf("peak memory over the process's size before the copy: median %.1f MB, worst %.1f MB\n", median(rise),
        *std::max_element(rise.begin(), rise.end()));

    // Keys typed while a copy is on its way: the pause has passed and the copy has set out.
    std::vector<double> during;
    for (int i = 0; i < 20; ++i) {
        Bench::keyToRepaint(editor);
        QTest::qWait(RecoveryCopies::kQuietMs + 60);
        during.push_back(Bench::keyToRepaint(editor));
    }
    std::printf("key to repaint while a copy is on its way: median %.2f ms, worst %.2f ms\n", median(during),
        *std::max_element(during.begin(), during.end()));
    RecoveryCopies::finish();
    return 0;
}
