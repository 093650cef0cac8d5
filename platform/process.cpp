#include "platform/process.h"

#include "platform/errors.h"

#include <QProcess>

void runAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        throw OsError(QStringLiteral("Cannot start \"") + program + QStringLiteral("\": ") + process.errorString());
    }
    process.waitForFinished(-1);
}
