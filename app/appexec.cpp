#include "app/appexec.h"

#include "app/unit1.h"
#include "platform/process.h"
#include "platform/prompts.h"

#include <QCoreApplication>

void AppExec(const QString &App)
{
    // Not waited for: without a known desktop session the opener runs the browser itself and
    // ends only when the browser does. Its failure is shown once it ends.
    QObject *context = Form1 ? static_cast<QObject *>(Form1) : QCoreApplication::instance();
    startProgram(
        QStringLiteral("xdg-open"), { App }, context, [](const QString &message) { prompts().showError(message); });
}
