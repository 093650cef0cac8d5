#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>

// Watches files for changes made by any program. A file is watched through its own name and
// through its folder: a file replaced by a rename keeps the old file's watch on the file that
// went, so the name is watched afresh after every change, and a file made again under a name
// shows through its folder. A name may be watched several times (two documents of one file).
class FileWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FileWatcher(QObject *parent = nullptr);

    void watch(const QString &path);
    void unwatch(const QString &path);
    // Whether changes of the file at `path` are being reported (false while the file is missing,
    // and when the system refused to watch it or its folder).
    bool watching(const QString &path) const;

Q_SIGNALS:
    // The file at `path` may have changed, been made or gone.
    void changed(const QString &path);

private:
    void onFileChanged(const QString &path);
    void onFolderChanged(const QString &folder);
    void rewatch(const QString &path);
    static QString folderOf(const QString &path);

    QFileSystemWatcher m_system;
    QHash<QString, int> m_files;
    QHash<QString, int> m_folders;
};
