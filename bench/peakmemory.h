#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The most memory a process has held so far (VmHWM), in MB; -1 when it cannot tell. `process` is
// "self" or a process id.
inline double peakMb(const QString &process = QStringLiteral("self"))
{
    QFile f(QStringLiteral("/proc/%1/status").arg(process));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}
