// Validate (F7) with the Nu Html Checker, run by hand:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_nuchecker [ROUNDS]
//
// writes HTML5 pages of about 10 KB, 100 KB and 1 MB (paragraphs, tables, a few problems) to a
// scratch folder and prints, for each, in a process of its own: the first F7 (the service's start
// included) and the median of ROUNDS later ones (default 5), from the key to the results listed;
// then the same page through the checker's own command line, `java -jar vnu.jar --format gnu`.
// Single mode: rounds FILE ROUNDS.
#include "app/unit1.h"
#include "app/validationpanel.h"
#include "bench/childrun.h"
#include "bench/keyrepaint.h"
#include "platform/checkertools.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace
{
// An HTML5 page of about `size` bytes.
QByteArray page(qsizetype size)
{
    const QByteArray head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n"
                            "<style>p { color: #333; margin: 0 1em }</style>\n</head>\n<body>\n";
    const QByteArray block = "<h2 id=\"s\">Section</h2>\n<p>Lorem <b>ipsum</b> dolor sit <a href=\"#s\">amet</a>, "
                             "consectetur adipiscing elit.</p>\n<table>\n<tr><th>a</th><th>b</th></tr>\n"
                             "<tr><td>1</td><td style=\"text-align: right\">2</td></tr>\n</table>\n"
                             "<ul>\n<li>one</li>\n<li>two</li>\n</ul>\n<img src=\"a.png\">\n<center>c</center>\n";
    QByteArray bytes = head;
    while (bytes.size() < size) {
        bytes += block;
    }
    return bytes + "</body>\n</html>\n";
}

double validateOnce(TForm1 &window)
{
    QElapsedTimer t;
    t.start();
    window.findChild<QAction *>(QStringLiteral("ValidateAction"))->trigger();
    auto *panel = window.findChild<ValidationPanel *>();
    while (panel->isChecking()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return Bench::ms(t);
}

int rounds(const QString &file, int count)
{
    TForm1 window({ QStringLiteral("bench") });
    Bench::openInWindow(window, file);
    const double first = validateOnce(window);
    QList<double> later;
    for (int i = 0; i < count; ++i) {
        later << validateOnce(window);
    }
    std::sort(later.begin(), later.end());
    auto *panel = window.findChild<ValidationPanel *>();
    std::printf("first_ms=%.0f later_median_ms=%.0f later_max_ms=%.0f problems=%d\n", first, later.at(later.size() / 2),
        later.constLast(), panel->Problems->topLevelItemCount());
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("rounds")) {
        return rounds(args.at(2), args.at(3).toInt());
    }
    const int count = args.size() > 1 ? args.at(1).toInt() : 5;
    QTemporaryDir dir;
    for (const auto &[name, size] :
        { std::pair { "10kb", 10 * 1024 }, { "100kb", 100 * 1024 }, { "1mb", 1024 * 1024 } }) {
        const QString file = dir.filePath(QStringLiteral("page-%1.html").arg(QLatin1String(name)));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(page(size)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        out.close();
        const QString f7 = Bench::child({ QStringLiteral("rounds"), file, QString::number(count) });
        double cliMs = 0;
        Bench::runProgram(findTool(QStringLiteral("java")),
            { QStringLiteral("-jar"), nuJar(), QStringLiteral("--format"), QStringLiteral("gnu"), file }, &cliMs);
        std::printf("%s: F7 %s; command line ms=%.0f\n", name, qPrintable(f7), cliMs);
    }
    return 0;
}
