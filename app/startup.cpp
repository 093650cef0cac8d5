#include "app/startup.h"

#include "platform/windowlook.h"

#include <QApplication>
#include <QIcon>

#include <csignal>

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("vellumark"));
    QApplication::setWindowIcon(resourceIcon(QStringLiteral(":/icons/vellumark.svg")));
    // A save that meets the file-size limit fails with its error rather than ending the program
    // with every document in it.
    std::signal(SIGXFSZ, SIG_IGN);
}
