// Command palette benchmark, run by hand:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_palette [FILE]
//   xvfb-run -a build/bench/bench_palette [FILE]          (a real window system)
//
// In the real main window (with FILE open when given), prints the median and worst time from the
// key press to the painted list: Ctrl+Shift+P to the palette's list on the screen, each letter
// typed into its filter to the list repainted, and, as floors, a letter typed into a bare line
// edit of the same window until it is repainted and a bare frame with a field and a list of the
// same rows shown in the palette's place until painted (without and with the focus moving from
// the editor to its field); then the ranking alone per key.
#include "app/commandpalette.h"
#include "app/unit1.h"
#include "core/commandmatch.h"
#include "core/commands.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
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

// Milliseconds from `press` until `target` has been painted and the event loop is idle again;
// `handled` gets the part until the key's handlers have run (the rest is layout and painting).
double untilPainted(QWidget *target, const std::function<void()> &press, QList<double> *handled = nullptr)
{
    PaintWatch watch;
    target->installEventFilter(&watch);
    QElapsedTimer t;
    t.start();
    press();
    if (handled) {
        *handled << t.nsecsElapsed() / 1e6;
    }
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
    CommandPalette *palette = window.commandPalette();
    QWidget *list = palette->list()->viewport();

    QList<double> opening;
    QList<double> openingHandled;
    QList<double> filtering;
    QList<double> filteringHandled;
    const QString typed = QStringLiteral("html paragraph");
    for (int run = 0; run < kRuns; ++run) {
        DocumentTabs::activeEditor()->setFocus();
        QCoreApplication::processEvents();
        const auto openKey
            = [] { QTest::keyClick(DocumentTabs::activeEditor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); };
        opening << untilPainted(list, openKey, &openingHandled);
        for (const QChar c : typed) {
            const auto letter = [&] { QTest::keyClick(palette->filter(), c.toLatin1()); };
            filtering << untilPainted(list, letter, &filteringHandled);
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

    // The same area shown as a bare frame holding a list of the same rows: the floor of any popup.
    auto *frame = new QFrame(&window);
    frame->setAutoFillBackground(true);
    frame->setGeometry(palette->geometry());
    auto *field = new QLineEdit(frame);
    field->setGeometry(4, 4, frame->width() - 8, 22);
    auto *rows = new QListWidget(frame);
    rows->setGeometry(frame->rect().adjusted(4, 30, -4, -4));
    for (const Command &c : commandTable()) {
        rows->addItem(c.label());
    }
    frame->hide();
    QList<double> bareFrame;
    QList<double> bareFocused;
    for (int run = 0; run < kRuns; ++run) {
        bareFrame << untilPainted(rows->viewport(), [&] { frame->show(); });
        frame->hide();
        QCoreApplication::processEvents();
        // The same, taking the focus from the editor as any popup with a field does.
        DocumentTabs::activeEditor()->setFocus();
        QCoreApplication::processEvents();
        bareFocused << untilPainted(rows->viewport(), [&] {
            frame->show();
            field->setFocus();
        });
        frame->hide();
        QCoreApplication::processEvents();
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
    report("  of which the key's handlers", openingHandled);
    report("letter to filtered list painted", filtering);
    report("  of which the key's handlers", filteringHandled);
    report("letter to bare line edit painted", floor);
    report("bare frame and list shown, painted", bareFrame);
    report("  the same taking the focus", bareFocused);
    report("ranking alone, per letter", ranking);
    return 0;
}
