// Find in Files over a whole site, run by hand, against ripgrep on the same folder:
//
//   python3 bench/make-site.py /work/shared/bench/gen-corpus.py /tmp/site-bench
//   QT_QPA_PLATFORM=offscreen build/bench/bench_sitesearch /tmp/site-bench/site
//
// (10,000 files, about 100 MB, in a git work tree: the script runs `git init` there.) Each search
// runs once to warm the cache, then five times; the median is printed beside ripgrep's for the
// same search (`rg -F --count-matches` for the literal texts, `rg --count-matches` for the
// expressions, with -i where case is ignored), and the ratio. Goals: a literal within 1.5 times
// ripgrep, an expression within 2 times. The program's patterns are the file patterns Find in
// Files starts with; ripgrep is given the same ones as globs. Also printed: how long the event
// loop waited at most between two of its 1 ms ticks while the search ran (it must not wait on it);
// the same from the Find in Files panel, which also lists the results as they come; and how long a
// walk of the tree takes, as the folder pane reads it.
#include "app/sitesearchpanel.h"
#include "core/sitefiles.h"
#include "platform/sitesearch.h"
#include "platform/sitewalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace
{
struct Timing {
    double ms = 0;
    qint64 matches = 0;
    double longestWaitMs = 0;
};

// Measures how long the event loop waits at most between two of its 1 ms ticks while `run`
// starts a search, until `done` says it is over.
template <typename F, typename D> Timing timeWithTicks(F run, D done)
{
    QEventLoop loop;
    QElapsedTimer beat;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, beat.nsecsElapsed() / 1e6);
        beat.restart();
        if (done()) {
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    beat.start();
    ticker.start();
    run();
    loop.exec();
    return { clock.nsecsElapsed() / 1e6, 0, longest };
}

// One search through the engine alone.
Timing runEngine(const SiteQuery &query)
{
    SiteSearch search;
    Timing t = timeWithTicks([&] { search.start(query); }, [&] { return !search.isRunning(); });
    t.matches = search.matchCount();
    return t;
}

// The same search from the Find in Files panel, its results shown in its list as they come.
Timing runPanel(const SiteQuery &query)
{
    SiteSearchPanel panel;
    panel.FindText->setText(QString::fromUtf8(query.pattern.text));
    panel.MatchCase->setChecked(query.pattern.matchCase);
    panel.RegularExpression->setChecked(query.pattern.regularExpression);
    panel.FolderText->setText(query.folder);
    panel.show();
    return timeWithTicks([&] { panel.find(); }, [&] { return !panel.isSearching(); });
}

Timing runRipgrep(const SiteQuery &query)
{
    QStringList args { QStringLiteral("--count-matches"), QStringLiteral("--no-messages") };
    if (!query.pattern.regularExpression) {
        args << QStringLiteral("-F");
    }
    if (!query.pattern.matchCase) {
        args << QStringLiteral("-i");
    }
    for (const QByteArray &glob : parseFilePatterns(query.filePatterns)) {
        args << QStringLiteral("-g") << QString::fromUtf8(glob);
    }
    args << QStringLiteral("-e") << QString::fromUtf8(query.pattern.text) << query.folder;
    QProcess rg;
    QElapsedTimer clock;
    clock.start();
    rg.start(QStringLiteral("rg"), args);
    rg.waitForFinished(-1);
    const double ms = clock.nsecsElapsed() / 1e6;
    qint64 lines = 0;
    for (const QByteArray &line : rg.readAllStandardOutput().split('\n')) {
        lines += line.mid(line.lastIndexOf(':') + 1).toLongLong();
    }
    return { ms, lines, 0 };
}

template <typename F> Timing median(F run)
{
    run();
    std::vector<Timing> runs;
    for (int i = 0; i < 5; ++i) {
        runs.push_back(run());
    }
    std::sort(runs.begin(), runs.end(), [](const Timing &a, const Timing &b) { return a.ms < b.ms; });
    return runs[2];
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sitesearch SITEFOLDER\n");
        return 2;
    }
    struct Case {
        const char *label;
        SearchPattern pattern;
        double goal;
    };
    const Case cases[] = {
        { "literal, match case", { "invoice", true, false, false }, 1.5 },
        { "literal, any case", { "Invoice", false, false, false }, 1.5 },
        { "regex, match case", { "col-[a-z]+-[0-9]+", true, false, true }, 2.0 },
        { "regex, any case", { "btn\\s+btn-[a-z]+", false, false, true }, 2.0 },
    };
    std::printf("%-22s %10s %10s %8s %6s %12s %12s %14s %12s %14s\n", "search", "ours ms", "rg ms", "ratio", "goal",
        "our matches", "rg matches", "longest wait", "panel ms", "panel wait");
    for (const Case &c : cases) {
        SiteQuery query;
        query.folder = QString::fromLocal8Bit(argv[1]);
        query.filePatterns = defaultFilePatterns();
        query.pattern = c.pattern;
        const Timing ours = median([&] { return runEngine(query); });
        const Timing rg = median([&] { return runRipgrep(query); });
        const Timing shown = median([&] { return runPanel(query); });
        std::printf("%-22s %10.1f %10.1f %8.2f %6.1f %12lld %12lld %11.1f ms %12.1f %11.1f ms\n", c.label, ours.ms,
            rg.ms, ours.ms / rg.ms, c.goal, static_cast<long long>(ours.matches), static_cast<long long>(rg.matches),
            ours.longestWaitMs, shown.ms, shown.longestWaitMs);
    }
    // The folder pane reads the tree on the user-interface thread when it opens and after changes.
    const Timing walk = median([&] {
        QElapsedTimer clock;
        clock.start();
        qint64 entries = 0;
        walkSite(QString::fromLocal8Bit(argv[1]), [&entries](const SiteEntry &) { ++entries; });
        return Timing { clock.nsecsElapsed() / 1e6, entries, 0 };
    });
    std::printf(
        "walk of the tree (folder pane): %.1f ms for %lld entries\n", walk.ms, static_cast<long long>(walk.matches));
    return 0;
}
