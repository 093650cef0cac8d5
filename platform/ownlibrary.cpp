/*
 * Finds one of the program's own plugins beside the program or in the build folder, loads it, and
 * keeps its loader in a locked list that a post routine empties as the application object goes.
 */
#include "platform/ownlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QPluginLoader>

namespace
{
QMutex loadedLock;
QList<QPluginLoader *> loaded;

// As the application ends: each library's plugin object goes (with the engines it holds), then the
// library.
void unloadAll()
{
    const QMutexLocker locked(&loadedLock);
    for (QPluginLoader *loader : std::as_const(loaded)) {
        loader->unload();
        delete loader;
    }
    loaded.clear();
}
}

QObject *ownLibraryInstance(const QString &built, const QString &installed, QString *error, LibraryLife life)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(installed);
    auto *loader = new QPluginLoader(QFileInfo::exists(beside) ? beside : built);
    QObject *instance = loader->instance();
    if (!instance) {
        *error = loader->errorString();
        delete loader;
        return nullptr;
    }
    if (life == LibraryLife::KeptLoaded) {
        // Deleting a loader does not unload its library, so the instance stays usable.
        delete loader;
        return instance;
    }
    const QMutexLocker locked(&loadedLock);
    // An empty list means unloadAll is not registered yet; later loaders join the same run.
    if (loaded.isEmpty()) {
        qAddPostRoutine(unloadAll);
    }
    loaded << loader;
    return instance;
}
