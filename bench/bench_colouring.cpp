// Colouring large pages, run by hand against the corpus of gen-corpus.py:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_colouring all CORPUSDIR
//
// prints, for page-10mb.html and page-100mb.html, each run in a process of its own and the
// medians of 5 (with the machine's load before and after):
// - Ctrl+End right after opening: from the key to the end painted, wall and CPU;
// - the colouring in the background: from opening until the whole text is coloured, wall and CPU;
// - once coloured: Ctrl+End, go to line (the middle) and Page Up, each from the key to the repaint;
// - the peak memory, against opening without a lexer's colouring at all.
// Single modes: jump FILE (now|idle), plain FILE.
#include "app/unit1.h"
#include "bench/childrun.h"
#include "bench/longline.h"
#include "bench/peakmemory.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QFileInfo>

#include <cstdio>

using S = QsciScintillaBase;
using Bench::child;
using Bench::field;

namespace
{
double nowMs(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// A key to the editor and a repaint of it: wall and CPU in milliseconds.
QPair<double, double> keyToPaint(DocumentEditor *editor, const std::function<void()> &key)
{
    QElapsedTimer t;
    t.start();
    const double cpu0 = longline::cpuMs();
    key();
    editor->viewport()->repaint();
    return { nowMs(t), longline::cpuMs() - cpu0 };
}

DocumentEditor *open(TForm1 &window, const QString &file, const QString &syntax = QStringLiteral("html"))
{
    window.resize(1600, 1000);
    window.show();
    NewDocument(QByteArray(), file, syntax);
    DocumentEditor *editor = DocumentTabs::activeEditor();
    editor->setFocus();
    QCoreApplication::processEvents();
    editor->viewport()->repaint();
    return editor;
}

int jump(const QString &file, bool idle)
{
    TForm1 window({ QStringLiteral("bench") });
    QElapsedTimer t;
    t.start();
    const double cpu0 = longline::cpuMs();
    DocumentEditor *editor = open(window, file);
    const double openMs = nowMs(t);
    auto ctrlEnd = [&] { longline::pressKey(editor, Qt::Key_End, Qt::ControlModifier); };
    if (!idle) {
        const auto [wall, cpu] = keyToPaint(editor, ctrlEnd);
        std::printf("jump open_ms=%.0f end_wall_ms=%.1f end_cpu_ms=%.1f coloured=%d peak_mb=%.0f\n", openMs, wall, cpu,
            editor->SendScintilla(S::SCI_GETENDSTYLED) >= editor->length() ? 1 : 0, peakMb());
        return 0;
    }
    while (editor->SendScintilla(S::SCI_GETENDSTYLED) < editor->length() && t.elapsed() < 300'000) {
        longline::spin(5);
    }
    const double colouredMs = nowMs(t);
    const double colouredCpu = longline::cpuMs() - cpu0;
    const auto [endWall, endCpu] = keyToPaint(editor, ctrlEnd);
    const auto [lineWall, lineCpu] = keyToPaint(editor, [&] {
        editor->SendScintilla(
            S::SCI_GOTOLINE, static_cast<unsigned long>(editor->SendScintilla(S::SCI_GETLINECOUNT) / 2));
    });
    const auto [pageWall, pageCpu] = keyToPaint(editor, [&] { longline::pressKey(editor, Qt::Key_PageUp); });
    std::printf("idle open_ms=%.0f coloured_ms=%.0f coloured_cpu_ms=%.0f end_ms=%.1f line_ms=%.1f page_ms=%.1f "
                "cpu_ms=%.1f/%.1f/%.1f peak_mb=%.0f\n",
        openMs, colouredMs, colouredCpu, endWall, lineWall, pageWall, endCpu, lineCpu, pageCpu, peakMb());
    return 0;
}

// Opening without colouring, for the memory it takes.
int plain(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    open(window, file, QString());
    std::printf("plain peak_mb=%.0f\n", peakMb());
    return 0;
}

QString load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

int all(const QString &dir)
{
    for (const QString &name : { QStringLiteral("page-10mb.html"), QStringLiteral("page-100mb.html") }) {
        const QString file = dir + QLatin1Char('/') + name;
        std::printf("%s (%lld bytes), load %s\n", qPrintable(name), static_cast<long long>(QFileInfo(file).size()),
            qPrintable(load()));
        QMap<QString, QList<double>> now, idle;
        for (int i = 0; i < 5; ++i) {
            const QString n = child({ QStringLiteral("jump"), file, QStringLiteral("now") });
            const QString d = child({ QStringLiteral("jump"), file, QStringLiteral("idle") });
            std::printf("  %s\n  %s\n", qPrintable(n), qPrintable(d));
            std::fflush(stdout);
            for (const char *f : { "open_ms", "end_wall_ms", "end_cpu_ms", "peak_mb" }) {
                now[QLatin1String(f)] << field(n, QLatin1String(f));
            }
            for (const char *f : { "coloured_ms", "coloured_cpu_ms", "end_ms", "line_ms", "page_ms", "peak_mb" }) {
                idle[QLatin1String(f)] << field(d, QLatin1String(f));
            }
        }
        const QString p = child({ QStringLiteral("plain"), file });
        auto m = [](const QList<double> &v) { return median(v); };
        std::printf("%s medians of 5: Ctrl+End after opening %.0f ms (CPU %.0f ms; goal <= 500); background colouring "
                    "%.0f ms (CPU %.0f ms); once coloured: Ctrl+End %.1f ms, go to line %.1f ms, Page Up %.1f ms (goal "
                    "<= 16); peak %.0f MB, %.0f MB with Ctrl+End at once, without colouring %.0f MB; load %s\n",
            qPrintable(name), m(now.value(QStringLiteral("end_wall_ms"))), m(now.value(QStringLiteral("end_cpu_ms"))),
            m(idle.value(QStringLiteral("coloured_ms"))), m(idle.value(QStringLiteral("coloured_cpu_ms"))),
            m(idle.value(QStringLiteral("end_ms"))), m(idle.value(QStringLiteral("line_ms"))),
            m(idle.value(QStringLiteral("page_ms"))), m(idle.value(QStringLiteral("peak_mb"))),
            m(now.value(QStringLiteral("peak_mb"))), field(p, QStringLiteral("peak_mb")), qPrintable(load()));
        std::fflush(stdout);
    }
    return 0;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("all")) {
        return all(args.value(2));
    }
    if (mode == QLatin1String("jump")) {
        return jump(args.value(2), args.value(3) == QLatin1String("idle"));
    }
    if (mode == QLatin1String("plain")) {
        return plain(args.value(2));
    }
    std::fprintf(stderr, "usage: bench_colouring all CORPUSDIR | jump FILE now|idle | plain FILE\n");
    return 2;
}
