// Find-bar benchmarks on the 100 MB corpus file, run by hand:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_find all CORPUSDIR
//
// prints, each measured in a process of its own:
// - next: the next match from the middle of the file, 40 MB further on (one occurrence put at 90 %),
//   by the program's search engine and by the find bar's F3, against the editor component's own
//   target search for the same text with the same letter-case rule, in the same run (goal: at most
//   1.5 times the component);
// - count: "N of M" over the whole file: total time and the longest time the window waited between
//   two of its events while the count ran (the count must never hold the window up);
// - latency: key-to-repaint while the find bar shows its matches, typing in the middle of the file
//   (goal: median within 16 ms).
// Single modes: next FILE, count FILE TEXT [regex], latency FILE.
#include "app/findbar.h"
#include "app/unit1.h"
#include "bench/childrun.h"
#include "bench/keyrepaint.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/matchcounter.h"
#include "platform/textsearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using S = QsciScintillaBase;

using Bench::child;
using Bench::ms;
using Bench::openInWindow;

namespace
{
void type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// The component's own search from `from` to the end, as a bare editor does it.
qint64 componentSearch(DocumentEditor *editor, const QByteArray &text, bool matchCase, qint64 from)
{
    editor->SendScintilla(S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(matchCase ? S::SCFIND_MATCHCASE : 0));
    editor->SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(editor->length()));
    return editor->SendScintilla(S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(text.size()), text.constData());
}

int next(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openInWindow(window, file);
    const QByteArray needle("Needle-Stra\xC3\x9F"
                            "e");
    const qint64 at = editor->length() * 9 / 10;
    editor->SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), static_cast<long>(at));
    editor->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(needle.size()), needle.constData());
    const qint64 middle = editor->length() / 2;
    struct Case {
        const char *name;
        QByteArray text;
        bool matchCase;
    };
    const Case cases[] = { { "match case", needle, true }, { "ignore case, ASCII", "needle-", false },
        { "ignore case, non-ASCII",
            "needle-stra\xC3\x9F"
            "e",
            false } };
    for (const Case &c : cases) {
        double best[3] = { 1e9, 1e9, 1e9 };
        qint64 found[3] = {};
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            found[0] = componentSearch(editor, c.text, c.matchCase, middle);
            best[0] = std::min(best[0], ms(t));
            t.restart();
            const std::optional<TextMatch> m
                = findMatch(editor, SearchPattern { c.text, c.matchCase }, middle, editor->length(), false);
            best[1] = std::min(best[1], ms(t));
            found[1] = m ? m->start : -1;
            // F3 in the find bar: the same search, the selection, the marks and the start of a count.
            FindBar *bar = window.findBar();
            bar->matchCase->setChecked(c.matchCase);
            bar->findText->setText(QString::fromUtf8(c.text));
            editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(middle));
            t.restart();
            bar->findAgain(false);
            best[2] = std::min(best[2], ms(t));
            found[2] = editor->SendScintilla(S::SCI_GETSELECTIONSTART);
        }
        std::printf("next %s: component %.1f ms, engine %.1f ms (%.2fx), F3 %.1f ms (%.2fx), found at %lld/%lld/%lld\n",
            c.name, best[0], best[1], best[1] / best[0], best[2], best[2] / best[0], found[0], found[1], found[2]);
    }
    return 0;
}

// Counts with the find bar's counter while a heartbeat timer notes the longest wait of the window.
int count(const QString &file, const QByteArray &text, bool regex)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openInWindow(window, file);
    MatchCounter counter;
    qint64 total = -1;
    QObject::connect(&counter, &MatchCounter::counted, [&](qint64, qint64 n) { total = n; });
    QElapsedTimer beat;
    double longest = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = std::max(longest, ms(beat));
        beat.restart();
    });
    QElapsedTimer t;
    t.start();
    beat.start();
    heartbeat.start(1);
    SearchPattern pattern { text };
    pattern.regularExpression = regex;
    counter.start(editor, pattern, 0, editor->length(), TextMatch { -1, -1 });
    while (total < 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::printf(
        "count \"%s\"%s: %lld matches in %.0f ms (after a pause of %d ms), longest wait of the window %.1f ms\n",
        text.constData(), regex ? " (regex)" : "", total, ms(t), MatchCounter::kPauseMs, longest);
    return 0;
}

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Latency {
    double median = 0;
    double p90 = 0;
    double cpuMedian = 0;
};

// Keys typed in the middle of the document, each followed by a repaint; between every ten keys
// the window runs its other events for a while (the count's slices among them).
Latency typeKeys(DocumentEditor *editor, int keys)
{
    QList<double> wall;
    QList<double> cpu;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        const double c = threadCpuMs();
        type(editor, QStringLiteral("z"));
        editor->viewport()->repaint();
        wall << ms(t);
        cpu << threadCpuMs() - c;
        if (i % 10 == 9) {
            QElapsedTimer idle;
            idle.start();
            while (ms(idle) < 300) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
        }
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return { wall.at(keys / 2), wall.at(keys * 9 / 10), cpu.at(keys / 2) };
}

int latency(const QString &file, int keys)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openInWindow(window, file);
    editor->setFocus();
    type(editor, QStringLiteral("z")); // the first edit far away moves the component's gap once
    const Latency plain = typeKeys(editor, keys);
    window.findBar()->openBar(false);
    type(window.findBar()->findText, QStringLiteral("class"));
    QCoreApplication::processEvents();
    editor->setFocus();
    const Latency withBar = typeKeys(editor, keys);
    std::printf("key to repaint, middle of 100 MB: find bar closed median_ms=%.2f p90_ms=%.2f cpu_median_ms=%.2f; "
                "find bar showing \"class\" median_ms=%.2f p90_ms=%.2f cpu_median_ms=%.2f (count: %s)\n",
        plain.median, plain.p90, plain.cpuMedian, withBar.median, withBar.p90, withBar.cpuMedian,
        qPrintable(window.findBar()->countLabel->text()));
    return 0;
}

int all(const QString &dir)
{
    const QString big = dir + QStringLiteral("/page-100mb.html");
    std::printf("%s (%.0f MB)\n", qPrintable(big), QFileInfo(big).size() / (1024.0 * 1024.0));
    std::printf("%s\n", qPrintable(child({ QStringLiteral("next"), big })));
    std::printf("%s\n", qPrintable(child({ QStringLiteral("count"), big, QStringLiteral("class") })));
    std::printf("%s\n", qPrintable(child({ QStringLiteral("count"), big, QStringLiteral("caf\u00C9") })));
    std::printf("%s\n",
        qPrintable(child({ QStringLiteral("count"), big, QStringLiteral("<[a-z]+ class"), QStringLiteral("regex") })));
    std::printf("%s\n", qPrintable(child({ QStringLiteral("latency"), big })));
    return 0;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString mode = args.value(1);
    const QString arg = args.value(2);
    if (mode == QLatin1String("next")) {
        return next(arg);
    }
    if (mode == QLatin1String("count")) {
        return count(arg, args.value(3).toUtf8(), args.value(4) == QLatin1String("regex"));
    }
    if (mode == QLatin1String("latency")) {
        return latency(arg, args.value(3, QStringLiteral("200")).toInt());
    }
    if (mode == QLatin1String("all")) {
        return all(arg);
    }
    std::fprintf(stderr, "usage: bench_find all CORPUSDIR | next FILE | count FILE TEXT [regex] | latency FILE\n");
    return 2;
}
