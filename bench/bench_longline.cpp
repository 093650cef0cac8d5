// Long lines, run by hand against page-10mb-min.html of gen-corpus.py (one line of 10 MB), on a real
// X server as a user sees it, or offscreen:
//
//   xvfb-run -a -s '-screen 0 1600x1000x24' build/bench/bench_longline all CORPUSDIR
//
// prints, for Vellumark and beside it for the bare component (bench/bare_editor.cpp), each in
// processes of their own:
// - opening: from starting the program with the file to a painted window whose process has gone
//   quiet (the first moment after which it uses at most 30 ms of CPU in 500 ms), median of 3, and
//   the peak memory then;
// - the steps of longline.h, each as the CPU used until the process is quiet again: caret to the
//   end (Ctrl+End), three keys there, caret to the start (Ctrl+Home), caret to the middle, three keys
//   there, twenty keys there at ten a second (wall: from the last key), three keys at the start;
//   and whether a busy cursor was up while the editor painted.
// Single modes: steps FILE (Vellumark's steps in this process), ready PROGRAM FILE.
#include "app/unit1.h"
#include "bench/childrun.h"
#include "bench/longline.h"
#include "bench/peakmemory.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextLayout>
#include <QThread>

#include <unistd.h>

using S = QsciScintillaBase;
using Bench::child;
using Bench::field;
using Bench::runProgram;

namespace
{
// CPU time of another process, in milliseconds (to the clock tick).
double processCpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray stat = f.readAll();
    // Fields after the parenthesised name: state is the first, utime and stime the 12th and 13th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts the program with the file and waits until it has gone quiet (see the header).
int ready(const QString &program, const QString &file)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, { file });
    if (!p.waitForStarted()) {
        return 1;
    }
    struct Sample {
        qint64 ns;
        double cpu;
    };
    QList<Sample> samples;
    double readyMs = -1;
    qsizetype candidate = 0;
    while (readyMs < 0 && clock.elapsed() < 120'000 && p.state() == QProcess::Running) {
        samples.append({ clock.nsecsElapsed(), processCpuMs(p.processId()) });
        while (candidate < samples.size()) {
            const Sample &from = samples.at(candidate);
            const auto later = std::find_if(samples.begin() + candidate, samples.end(),
                [&](const Sample &s) { return s.ns - from.ns >= 500'000'000; });
            if (later == samples.end()) {
                break;
            }
            if (later->cpu - from.cpu <= 30) {
                readyMs = from.ns / 1e6;
                break;
            }
            ++candidate;
        }
        QThread::msleep(20);
    }
    const double peak = peakMb(QString::number(p.processId()));
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
    }
    std::printf("ready ms=%.0f peak_mb=%.0f\n", readyMs, peak);
    return 0;
}

// The font the editor component measures the text with (the default style's, as it makes it), its
// advance, and which pairs of printable ASCII characters it does not set one cell apart (ligatures,
// kerning), which are measured the slow way.
void printFont(DocumentEditor *editor)
{
    char face[128] = {};
    editor->SendScintilla(S::SCI_STYLEGETFONT, 0UL, face);
    QFont font(QString::fromUtf8(face));
    font.setStyleStrategy(QFont::PreferDefault);
    font.setPointSizeF(editor->SendScintilla(S::SCI_STYLEGETSIZEFRACTIONAL, 0UL) / 100.0);
    const QFontInfo info(font);
    auto x = [&](const QString &text) {
        QTextLayout layout(text, font, editor->viewport());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        return line.cursorToX(text.size());
    };
    const qreal cell = x(QStringLiteral("x"));
    QStringList irregular;
    for (char c = 0x20; c < 0x7f; ++c) {
        for (char d = 0x20; d < 0x7f; ++d) {
            const QString pair = QString(QLatin1Char(c)) + QLatin1Char(d);
            if (x(pair) != 2 * cell) {
                irregular << pair;
            }
        }
    }
    std::printf("font asked=\"%s\" got=\"%s\" style=%s px=%d fixed_pitch=%d cell=%.6f irregular_pairs=%lld %s\n", face,
        qPrintable(info.family()), qPrintable(info.styleName()), info.pixelSize(), info.fixedPitch() ? 1 : 0, cell,
        static_cast<long long>(irregular.size()), qPrintable(irregular.mid(0, 12).join(QLatin1Char(' '))));
    std::fflush(stdout);
}

int steps(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    window.resize(1600, 1000);
    DocumentEditor *editor = nullptr;
    longline::print("open-in-process", longline::measure(&window, [&] {
        NewDocument(QByteArray(), file, QStringLiteral("html"));
        editor = window.PageControl1->activeEditor();
        window.show();
    }));
    printFont(editor);
    longline::runSteps(editor->viewport(), editor, editor->length(), [&](qint64 pos) {
        pos = editor->SendScintilla(S::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos + 1));
        editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(pos));
        editor->SendScintilla(S::SCI_CHOOSECARETX);
    });
    return 0;
}

// Lines of the form "what cpu_ms=... wall_ms=... busy=..." by step, for printing side by side.
QMap<QString, QStringList> byStep(const QString &output)
{
    QMap<QString, QStringList> out;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        out[line.section(QLatin1Char(' '), 0, 0)].append(line.section(QLatin1Char(' '), 1));
    }
    return out;
}

int all(const QString &dir)
{
    const QString file = dir + QStringLiteral("/page-10mb-min.html");
    const QString here = QCoreApplication::applicationDirPath();
    const QString ours = QDir(here).filePath(QStringLiteral("../vellumark"));
    const QString bare = QDir(here).filePath(QStringLiteral("bare_editor"));
    std::printf("%s (%lld bytes), platform %s\n", qPrintable(file), static_cast<long long>(QFileInfo(file).size()),
        qPrintable(QGuiApplication::platformName()));
    QList<double> oursMs, bareMs, oursMb, bareMb;
    for (int i = 0; i < 3; ++i) {
        const QString o = child({ QStringLiteral("ready"), ours, file });
        const QString b = child({ QStringLiteral("ready"), bare, file });
        std::printf("  ours %s | bare %s\n", qPrintable(o), qPrintable(b));
        std::fflush(stdout);
        oursMs << field(o, QStringLiteral("ms"));
        bareMs << field(b, QStringLiteral("ms"));
        oursMb << field(o, QStringLiteral("peak_mb"));
        bareMb << field(b, QStringLiteral("peak_mb"));
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(bareMs.begin(), bareMs.end());
    std::printf(
        "open to a quiet painted window, median of 3: ours %.0f ms (peak %.0f MB), bare %.0f ms (peak %.0f MB); "
        "goal <= 1500 ms\n",
        oursMs.at(1), oursMb.first(), bareMs.at(1), bareMb.first());

    const auto o = byStep(child({ QStringLiteral("steps"), file }));
    const auto b = byStep(runProgram(bare, { QStringLiteral("--steps"), file }));
    std::printf("measured with: %s\n", qPrintable(o.value(QStringLiteral("font")).value(0)));
    const QList<QPair<QString, QString>> goals = { { QStringLiteral("open-in-process"), QString() },
        { QStringLiteral("caret-to-end"), QStringLiteral("<= 500 ms") },
        { QStringLiteral("key-at-end"), QStringLiteral("<= 250 ms") },
        { QStringLiteral("caret-to-start"), QStringLiteral("<= 500 ms") },
        { QStringLiteral("caret-to-middle"), QString() },
        { QStringLiteral("key-in-middle"), QStringLiteral("<= 250 ms") },
        { QStringLiteral("burst-in-middle"), QStringLiteral("wall: quiet <= 1000 ms after the last key") },
        { QStringLiteral("key-at-start"), QStringLiteral("<= 250 ms") } };
    for (const auto &[step, goal] : goals) {
        const QStringList mine = o.value(step);
        const QStringList theirs = b.value(step);
        for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            std::printf("%-16s ours %-36s bare %-36s %s\n", qPrintable(step), qPrintable(mine.value(i)),
                qPrintable(theirs.value(i)), qPrintable(goal));
        }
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
    if (mode == QLatin1String("steps")) {
        return steps(args.value(2));
    }
    if (mode == QLatin1String("ready")) {
        return ready(args.value(2), args.value(3));
    }
    std::fprintf(stderr, "usage: bench_longline all CORPUSDIR | steps FILE | ready PROGRAM FILE\n");
    return 2;
}
