#pragma once

// Shared by the benchmarks that run each measurement in a fresh process of their own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Bench
{
// Runs `program` with `args` and returns what it printed; `wallMs`, when given, gets its whole run
// time (start-up included) in milliseconds.
inline QString runProgram(const QString &program, const QStringList &args, double *wallMs = nullptr)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    if (wallMs) {
        *wallMs = t.nsecsElapsed() / 1e6;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Runs this benchmark again with `args` (see runProgram).
inline QString child(const QStringList &args, double *wallMs = nullptr)
{
    return runProgram(QCoreApplication::applicationFilePath(), args, wallMs);
}

// The number after "name=" in a line a child printed; -1 when there is none.
inline double field(const QString &line, const QString &name)
{
    const auto m = QRegularExpression(name + QStringLiteral("=(-?[0-9.]+)")).match(line);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}
} // namespace Bench
