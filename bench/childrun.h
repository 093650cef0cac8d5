#pragma once

// Shared by the benchmarks that run each measurement in a fresh process of their own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Bench
{
// Runs this benchmark again with `args` and returns what it printed; `wallMs`, when given, gets
// the child's whole run time (start-up included) in milliseconds.
inline QString child(const QStringList &args, double *wallMs = nullptr)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    if (wallMs) {
        *wallMs = t.nsecsElapsed() / 1e6;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace Bench
