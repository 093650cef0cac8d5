#include "app/appexec.h"

#include "platform/process.h"

void AppExec(const QString &App)
{
    runAndWait(QStringLiteral("xdg-open"), { App });
}
