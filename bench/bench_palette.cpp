// Command palette benchmark, run by hand:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_palette [FILE]
//   xvfb-run -a build/bench/bench_palette [FILE]          (a real window system)
//
// In the real main window (with FILE open when given), prints the median and worst time from the
// key press to the painted list: Ctrl+Shift+P to the palette's list on the screen, each letter
// typed into its filter to the list repainted, and, as the floor every key pays, a letter typed
// into a bare line edit of the same window until it is repainted; then the ranking alone per key.
#include "app/commandpalette.h"
#include "app/unit1.h"
#include "core/commandmatch.h"
#include "core/commands.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{
constexpr int kRuns = 41;

struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        painted = painted || e->type() == QEvent::Paint;
        return false;
    }
};

// Milliseconds from `press` until `target` has been painted and the event loop is idle again.
double untilPainted(QWidget *target, const std::function<void()> &press)
{
    PaintWatch watch;
    target->installEventFilter(&watch);
    QElapsedTimer t;
    t.start();
    press();
    while (!watch.painted && t.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const double elapsed = t.nsecsElapsed() / 1e6;
    target->removeEventFilter(&watch);
    return elapsed;
}

void report(const char *what, QList<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %6.2f ms   worst %6.2f ms   (%lld runs)\n", what, times.at(times.size() / 2),
        times.last(), static_cast<long long>(times.size()));
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TForm1 window({ QStringLiteral("bench"), argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString() });
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fputs("the window did not appear\n", stderr);
        return 1;
    }
    QTest::qWait(200);
    CommandPalette *palette = window.Palette;
    QWidget *list = palette->list()->viewport();

    QList<double> opening;
    QList<double> filtering;
    const QString typed = QStringLiteral("html paragraph");
    for (int run = 0; run < kRuns; ++run) {
        DocumentTabs::activeEditor()->setFocus();
        QCoreApplication::processEvents();
        opening << untilPainted(list,
            [] { QTest::keyClick(DocumentTabs::activeEditor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); });
        for (const QChar c : typed) {
            filtering << untilPainted(list, [&] { QTest::keyClick(palette->filter(), c.toLatin1()); });
        }
        QTest::keyClick(palette->filter(), Qt::Key_Escape);
    }

    auto *bare = new QLineEdit(&window);
    bare->setGeometry(300, 300, 200, 24);
    bare->show();
    bare->setFocus();
    QList<double> floor;
    for (int run = 0; run < kRuns; ++run) {
        for (const QChar c : typed) {
            floor << untilPainted(bare, [&] { QTest::keyClick(bare, c.toLatin1()); });
        }
        bare->clear();
    }

    QStringList labels;
    for (const Command &c : commandTable()) {
        labels << c.label();
    }
    QList<double> ranking;
    for (int run = 0; run < kRuns; ++run) {
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            QElapsedTimer t;
            t.start();
            const QList<int> order = rankCommands(labels, typed.left(n), {});
            ranking << t.nsecsElapsed() / 1e6;
            if (order.isEmpty()) {
                std::fputs("nothing matched\n", stderr);
            }
        }
    }

    std::printf("%lld commands, platform %s\n", static_cast<long long>(labels.size()),
        qPrintable(QGuiApplication::platformName()));
    report("Ctrl+Shift+P to painted list", opening);
    report("letter to filtered list painted", filtering);
    report("letter to bare line edit painted", floor);
    report("ranking alone, per letter", ranking);
    return 0;
}
