// Validate (F7) benchmarks, run by hand against the corpus of gen-corpus.py:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_validation all CORPUSDIR
//
// prints, each measured in a process of its own: the time from F7 to the results listed for the
// 1 MB and 10 MB pages (the check runs in the checker program), beside the checking libraries' own
// time on the same bytes (called directly on this thread, no program started); and key-to-repaint
// in the middle of the 10 MB page while its check runs, beside the same with no check running.
// Single modes: results FILE, latency FILE [KEYS]. Java is not looked for here, so the corpus's
// HTML5 pages go to the checker program; bench_nuchecker measures the Nu Html Checker.
#include "app/unit1.h"
#include "app/validationpanel.h"
#include "bench/childrun.h"
#include "bench/keyrepaint.h"
#include "checker/checkers.h"
#include "platform/checkertools.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

using Bench::ms;

using Bench::child;

namespace
{
ValidationPanel *panelOf(TForm1 &window)
{
    return window.findChild<ValidationPanel *>();
}

void validate(TForm1 &window)
{
    window.findChild<QAction *>(QStringLiteral("ValidateAction"))->trigger();
}

int results(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = Bench::openInWindow(window, file);
    QElapsedTimer t;
    t.start();
    validate(window);
    // The longest the user-interface thread is kept busy: starting the check (the copy of the
    // bytes), then each round of events, the one that fills the list included.
    const double startMs = ms(t);
    double longest = startMs;
    while (panelOf(window)->isChecking()) {
        QElapsedTimer round;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        round.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, ms(round));
    }
    const double panelMs = ms(t);
    const qsizetype listed = panelOf(window)->Problems->topLevelItemCount();

    const QByteArray bytes = editor->bytes();
    prepareCheckers();
    QElapsedTimer bare;
    bare.start();
    const CheckerReport report
        = checkDocument(bytes, planValidation(bytes, editor->syntax()).method == ValidationMethod::XmlDtd);
    std::printf("results ms=%.0f problems=%lld start_ms=%.0f longest_ui_busy_ms=%.0f checker_ms=%.0f "
                "checker_problems=%lld\n",
        panelMs, static_cast<long long>(listed), startMs, longest, ms(bare),
        static_cast<long long>(report.problems.size()));
    return 0;
}

void printTimes(const char *what, QList<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%s keys=%lld median_ms=%.2f p90_ms=%.2f max_ms=%.2f ", what, static_cast<long long>(times.size()),
        times.at(times.size() / 2), times.at(times.size() * 9 / 10), times.last());
}

// Keys typed while a check of the document runs; a finished check is started again at once, so
// every key meets one. The same number of keys with no check, before and after, for comparison.
int latency(const QString &file, int keys)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = Bench::openInWindow(window, file);
    editor->setFocus();
    auto type = [editor](int count, const std::function<void()> &between) {
        QList<double> times;
        for (int i = 0; i < count; ++i) {
            between();
            times << Bench::keyToRepaint(editor);
            QCoreApplication::processEvents();
        }
        return times;
    };
    type(50, [] {}); // the first keys lay out and colour the page around the caret
    const QList<double> before = type(keys, [] {});
    int runs = 0;
    const QList<double> checking = type(keys, [&] {
        if (!panelOf(window)->isChecking()) {
            validate(window);
            editor->setFocus();
            ++runs;
        }
    });
    while (panelOf(window)->isChecking()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const QList<double> after = type(keys, [] {});
    printTimes("no_check_before", before);
    printTimes("checking", checking);
    printTimes("no_check_after", after);
    std::printf("checks=%d\n", runs);
    return 0;
}

int all(const QString &dir)
{
    for (const char *page : { "page-100kb.html", "page-1mb.html", "page-10mb.html" }) {
        const QString file = dir + u'/' + QLatin1String(page);
        // The corpus has no 100 KB page; one made by hand (the head of the 1 MB one) is measured too.
        if (!QFile::exists(file)) {
            std::printf("%s: not in the corpus\n", page);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            std::printf("%s: %s\n", page, qPrintable(child({ QStringLiteral("results"), file })));
        }
    }
    std::printf("page-10mb.html key to repaint: %s\n",
        qPrintable(child({ QStringLiteral("latency"), dir + QStringLiteral("/page-10mb.html") })));
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setToolFolders({ QStringLiteral("/nonexistent") });
    const QStringList args = QApplication::arguments();
    const QString mode = args.value(1);
    const QString arg = args.value(2);
    if (mode == QLatin1String("results")) {
        return results(arg);
    }
    if (mode == QLatin1String("latency")) {
        return latency(arg, args.value(3, QStringLiteral("200")).toInt());
    }
    if (mode == QLatin1String("all")) {
        return all(arg);
    }
    std::fprintf(stderr, "usage: bench_validation all CORPUSDIR | results FILE | latency FILE [KEYS]\n");
    return 2;
}
