#include "app/startup.h"

#include "platform/windowlook.h"

#include <QApplication>
#include <QIcon>

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("vellumark"));
    QApplication::setWindowIcon(resourceIcon(QStringLiteral(":/icons/vellumark.svg")));
}
