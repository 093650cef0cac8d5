#include "app/appexec.h"

#include "platform/process.h"
#include "platform/prompts.h"

void AppExec(const QString &App, QObject *context)
{
    // Not waited for: without a known desktop session the opener runs the browser itself and
    // ends only when the browser does. Its failure is shown once it ends.
    startProgram(
        QStringLiteral("xdg-open"), { App }, context, [](const QString &message) { prompts().showError(message); });
}
