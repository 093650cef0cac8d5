/*
 * Counts how often each file and folder is asked for and shares one system watch among the
 * requests, so several watch() calls need as many unwatch() calls before the watch goes. Notices
 * from a file or from its folder both end in changed(), after the name has been watched afresh.
 */
#include "platform/filewatcher.h"

#include <QFileInfo>

FileWatcher::FileWatcher(QObject *parent)
    : QObject(parent)
{
    connect(&m_system, &QFileSystemWatcher::fileChanged, this, &FileWatcher::onFileChanged);
    connect(&m_system, &QFileSystemWatcher::directoryChanged, this, &FileWatcher::onFolderChanged);
}

QString FileWatcher::folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

void FileWatcher::watch(const QString &path)
{
    if (m_files[path]++ == 0) {
        rewatch(path);
    }
    const QString folder = folderOf(path);
    if (m_folders[folder]++ == 0) {
        m_system.addPath(folder);
    }
}

void FileWatcher::unwatch(const QString &path)
{
    const auto file = m_files.find(path);
    if (file == m_files.end()) {
        return;
    }
    if (--*file == 0) {
        m_files.erase(file);
        m_system.removePath(path);
    }
    const auto folder = m_folders.find(folderOf(path));
    if (folder != m_folders.end() && --*folder == 0) {
        // Removed before the erase, which ends the iterator that key() reads from.
        m_system.removePath(folder.key());
        m_folders.erase(folder);
    }
}

bool FileWatcher::watching(const QString &path) const
{
    return m_files.contains(path) && m_system.files().contains(path) && m_system.directories().contains(folderOf(path));
}

void FileWatcher::rewatch(const QString &path)
{
    if (!m_system.files().contains(path) && QFileInfo::exists(path)) {
        m_system.addPath(path);
    }
}

void FileWatcher::onFileChanged(const QString &path)
{
    if (!m_files.contains(path)) {
        return;
    }
    // Still watched, or replaced by a new file under the same name: watch that one.
    m_system.removePath(path);
    // rewatch() skips a name the system still lists, so the removal has to come first.
    rewatch(path);
    Q_EMIT changed(path);
}

void FileWatcher::onFolderChanged(const QString &folder)
{
    // The notice names just the folder, so each watched file in it is reported, changed or not.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (folderOf(it.key()) == folder) {
            rewatch(it.key());
            Q_EMIT changed(it.key());
        }
    }
}
