#pragma once

// Measuring helpers shared by the long-line benchmark and the bare editor it compares against.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace longline
{
// CPU time of the whole process (every thread), in milliseconds.
inline double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Notes whether a busy cursor is up whenever the watched widget paints.
class BusyProbe : public QObject
{
public:
    explicit BusyProbe(QWidget *view) { view->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && QApplication::overrideCursor()) {
            seen = true;
        }
        return false;
    }
};

struct Cost {
    double cpuMs; // work of the process until it was quiet
    double wallMs; // time until it was quiet (to within one 20 ms slice)
    bool busy; // a busy cursor was up while the editor painted
};

// Runs `action`, then the event loop until the process is quiet: the first moment from which it
// uses under 15 ms of CPU in the next 300 ms (a caret blink costs a few).
inline Cost measure(QWidget *view, const std::function<void()> &action)
{
    BusyProbe probe(view);
    struct Sample {
        qint64 ns;
        double cpu;
    };
    const double cpu0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    action();
    QList<Sample> samples { { wall.nsecsElapsed(), cpuMs() } };
    for (qsizetype from = 0;;) {
        spin(20);
        samples.append({ wall.nsecsElapsed(), cpuMs() });
        while (samples.last().ns - samples.at(from).ns >= 300'000'000) {
            const auto later = std::find_if(samples.begin() + from, samples.end(),
                [&](const Sample &s) { return s.ns - samples.at(from).ns >= 300'000'000; });
            if (later->cpu - samples.at(from).cpu < 15) {
                return { samples.at(from).cpu - cpu0, samples.at(from).ns / 1e6, probe.seen };
            }
            ++from;
        }
    }
}

// A key as the window system delivers it to the focused editor: press and release.
inline void pressKey(
    QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

inline void print(const char *what, const Cost &c)
{
    std::printf("%s cpu_ms=%.0f wall_ms=%.0f busy=%d\n", what, c.cpuMs, c.wallMs, c.busy ? 1 : 0);
    std::fflush(stdout);
}

// Twenty keys typed at ten a second, as a typist's keys reach a busy program: each is queued at its
// time, however long the program takes for the ones before. The cost is the CPU used from the
// first key until quiet, and the time from the last key until quiet.
inline Cost typeBurst(QWidget *view, QWidget *keys)
{
    constexpr int kKeys = 20;
    constexpr int kIntervalMs = 100;
    QElapsedTimer clock;
    clock.start();
    int posted = 0;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        for (; posted < kKeys && clock.elapsed() >= posted * kIntervalMs; ++posted) {
            QApplication::postEvent(
                keys, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")));
            QApplication::postEvent(
                keys, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")));
        }
        if (posted == kKeys) {
            typist.stop();
        }
    });
    const Cost c = measure(view, [&] {
        typist.start(5);
        while (posted < kKeys) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    });
    return { c.cpuMs, c.wallMs - (kKeys - 1) * kIntervalMs, c.busy };
}

// The steps timed on a long line, the same for every editor: `view` paints the text, `keys` takes
// the keys, `goTo` puts the caret at a byte position. Three keys at each place, and a burst of
// twenty in the middle.
inline void runSteps(QWidget *view, QWidget *keys, qint64 length, const std::function<void(qint64)> &goTo)
{
    print("caret-to-end", measure(view, [&] { pressKey(keys, Qt::Key_End, Qt::ControlModifier); }));
    for (int i = 0; i < 3; ++i) {
        print("key-at-end", measure(view, [&] { pressKey(keys, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")); }));
    }
    print("caret-to-start", measure(view, [&] { pressKey(keys, Qt::Key_Home, Qt::ControlModifier); }));
    print("caret-to-middle", measure(view, [&] { goTo(length / 2); }));
    for (int i = 0; i < 3; ++i) {
        print("key-in-middle", measure(view, [&] { pressKey(keys, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")); }));
    }
    print("burst-in-middle", typeBurst(view, keys));
    goTo(0);
    for (int i = 0; i < 3; ++i) {
        print("key-at-start", measure(view, [&] { pressKey(keys, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")); }));
    }
}
}
