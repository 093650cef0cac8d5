#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A field of a process's memory status ("VmHWM:", "VmRSS:"), in MB; -1 when it cannot tell.
// `process` is "self" or a process id.
inline double statusMb(const char *field, const QString &process = QStringLiteral("self"))
{
    QFile f(QStringLiteral("/proc/%1/status").arg(process));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

// The most memory a process has held so far.
inline double peakMb(const QString &process = QStringLiteral("self"))
{
    return statusMb("VmHWM:", process);
}

// The memory a process holds now.
inline double residentMb(const QString &process = QStringLiteral("self"))
{
    return statusMb("VmRSS:", process);
}
