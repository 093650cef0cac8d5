#include "platform/ownlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QObject *ownLibraryInstance(const QString &built, const QString &installed, QString *error)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(installed);
    QPluginLoader loader(QFileInfo::exists(beside) ? beside : built);
    QObject *instance = loader.instance();
    if (!instance) {
        *error = loader.errorString();
    }
    return instance;
}
