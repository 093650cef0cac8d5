#pragma once

#include "platform/sitewalk.h"

#include <QFileSystemWatcher>
#include <QStandardItemModel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QStandardItem;
class QToolButton;
class QTreeView;

// The folder pane: a folder's tree beside the tabs, hidden until a folder is opened. Hidden
// entries, .git, node_modules and what the ignore files of a git work tree name are left out
// (platform/sitewalk.h). The filter field keeps the files whose name holds what it says (letter
// case aside) and the folders on their way. Enter or a double click opens a file as the Open
// command does; Enter on a folder opens or closes it. The tree follows files and folders added,
// removed and renamed.
class FolderPane : public QWidget
{
    Q_OBJECT

public:
    explicit FolderPane(QWidget *parent = nullptr);

    // Shows the folder's tree in the pane (and the pane).
    void openFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The path of the entry shown in the row, empty when there is none.
    QString pathOf(const QModelIndex &index) const;

    QLabel *Heading = nullptr;
    QToolButton *CloseButton = nullptr;
    QLineEdit *Filter = nullptr;
    QTreeView *Tree = nullptr;

private:
    // Reads the tree from disk again, then shows it.
    void reread();
    void rebuild();
    void activate(const QModelIndex &index);
    void closePane();
    QStringList expandedPaths() const;

    QString m_folder;
    // The tree as read last, in its order; the filter works on it without reading the disk.
    std::vector<SiteEntry> m_entries;
    QStandardItemModel m_model;
    QFileSystemWatcher m_watcher;
    // Changes come in bursts (a checkout, a build): the tree is read again once they have settled.
    QTimer m_rebuildTimer;
};
