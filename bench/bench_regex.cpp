// Regular expressions on one line of a megabyte, run by hand: the first megabyte of the minified
// corpus page as it is, and the same megabyte with every "b" and "x" taken out but for one of each
// at its start (where a backtracking matcher tries hardest):
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_regex all CORPUSDIR
//
// For each expression, in a process of its own: the find bar opened with "Regular expression"
// ticked, the expression typed a key at a time; prints how long the keys took to return, how long
// until the bar had its answer (the match selected or the note, and the count), and the longest
// time the window waited between two of its events meanwhile (goal: no more than for "class",
// plain text, which shows what the window itself costs on such a line: laying out and painting
// it). A child still busy after two minutes is stopped and reported as such.
// Single mode: type FILE EXPRESSION.
#include "app/findbar.h"
#include "app/unit1.h"
#include "bench/keyrepaint.h"
#include "platform/documenteditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace
{
constexpr int kChildLimitMs = 120000;

void typeKey(QWidget *target, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// The bar has its answer when the count is no longer under way.
bool answered(FindBar *bar)
{
    const QString count = bar->countLabel->text();
    return count != QStringLiteral("…") && !bar->noteLabel->text().startsWith(QStringLiteral("Searching"));
}

int typeExpression(const QString &file, const QString &expression)
{
    TForm1 window({ QStringLiteral("bench") });
    Bench::openInWindow(window, file);
    FindBar *bar = window.findBar();
    bar->openBar(false);
    bar->regularExpression->setChecked(true);
    bar->findText->clear();
    QElapsedTimer heartbeat;
    double longestWait = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, heartbeat.nsecsElapsed() / 1e6);
        heartbeat.restart();
    });
    QElapsedTimer total;
    total.start();
    heartbeat.start();
    beat.start();
    double longestKey = 0;
    for (const QChar c : expression) {
        QElapsedTimer key;
        key.start();
        typeKey(bar->findText, c);
        longestKey = std::max(longestKey, key.nsecsElapsed() / 1e6);
        longestWait = std::max(longestWait, heartbeat.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    while (!answered(bar)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf("\"%s\": answer after %.0f ms, longest key %.1f ms, longest wait of the window %.1f ms; count \"%s\", "
                "note \"%s\"\n",
        qPrintable(expression), total.nsecsElapsed() / 1e6, longestKey, longestWait,
        qPrintable(bar->countLabel->text()), qPrintable(bar->noteLabel->text()));
    return 0;
}

int all(const QString &corpus)
{
    QFile source(corpus + QStringLiteral("/page-10mb-min.html"));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source.fileName()));
        return 1;
    }
    const QByteArray page = source.read(1 << 20);
    QByteArray sparse = page;
    sparse.replace('b', '_').replace('x', '_');
    sparse.replace(0, 2, "bx");
    const std::pair<const char *, QByteArray> lines[]
        = { { "the page's first megabyte", page }, { "with one b and x", sparse } };
    for (const auto &[name, text] : lines) {
        const QString line = QDir::temp().filePath(QStringLiteral("bench-regex-1mb-line.html"));
        QFile out(line);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(line));
            return 1;
        }
        out.close();
        std::printf("%s:\n", name);
        std::fflush(stdout);
        for (const char *expression : { "class", "a*b", ".*.*x", "\\<class", "[0-9]+px" }) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QElapsedTimer t;
            t.start();
            child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("type"), line, QString::fromLatin1(expression) });
            if (!child.waitForFinished(kChildLimitMs)) {
                child.kill();
                child.waitForFinished();
                std::printf("\"%s\": still busy after %.0f s, stopped\n", expression, t.elapsed() / 1000.0);
            }
            std::fflush(stdout);
        }
        QFile::remove(line);
    }
    return 0;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("type")) {
        return typeExpression(args.at(2), args.at(3));
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("all")) {
        return all(args.at(2));
    }
    std::fprintf(stderr, "usage: bench_regex all CORPUSDIR | type FILE EXPRESSION\n");
    return 2;
}
