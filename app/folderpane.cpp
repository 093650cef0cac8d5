/*
 * Walks a folder on disk, keeps the entries found and shows them as a tree whose files open when
 * activated. Opening a folder and a settled change on disk both go through reread, which walks the
 * disk and then calls rebuild; typing in the filter calls rebuild alone. Since rebuild throws the
 * old rows away, whatever must outlive it is carried over as paths, not as indexes or items. An
 * empty m_folder means closed, and rebuild then returns at once.
 */
#include "app/folderpane.h"

#include "app/unit1.h"
#include "platform/errors.h"
#include "platform/sitewalk.h"
#include "platform/windowlook.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include <map>

namespace
{
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;
constexpr int kSettleMs = 150;

// The rows of a tree just read: each folder's (the top's is the model's root) and the one that
// was current before, if it is there still.
struct TreeItems {
    std::map<QString, QStandardItem *> folders;
    QStandardItem *current = nullptr;
};

// Fills the model with the entries of the tree of `top` (in the tree's order), keeping only the
// files whose name holds `fragment`.
TreeItems fillModel(QStandardItemModel *model, const QString &top, const std::vector<SiteEntry> &entries,
    const QString &fragment, const QString &current, const QStyle *style)
{
    // Deletes the old items, so the root is asked for after it and pointers from an earlier fill
    // are dead.
    model->clear();
    TreeItems items { { { top, model->invisibleRootItem() } }, nullptr };
    const QIcon folderIcon = style->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style->standardIcon(QStyle::SP_FileIcon);
    for (const SiteEntry &entry : entries) {
        // Folders pass whatever their name, as files further down may fit: with the fragment
        // "ind", css goes in even if it holds only a.css, and dropEmptyFolders takes it out later.
        if (!entry.isFolder && !fragment.isEmpty() && !entry.name.contains(fragment, Qt::CaseInsensitive)) {
            continue;
        }
        auto *item = new QStandardItem(entry.isFolder ? folderIcon : fileIcon, entry.name);
        item->setData(entry.path, kPathRole);
        item->setData(entry.isFolder, kFolderRole);
        // Needs each folder to come before what it holds: /site/css/a.css looks up /site/css, and
        // at() throws if that is not in the map yet.
        items.folders.at(QFileInfo(entry.path).path())->appendRow(item);
        if (entry.isFolder) {
            items.folders[entry.path] = item;
        }
        if (entry.path == current) {
            items.current = item;
        }
    }
    return items;
}

// Removes the folders left without rows, the deepest first, so that a folder holding only such
// folders goes too.
void dropEmptyFolders(QStandardItemModel *model, TreeItems *items)
{
    // A path sorts after the paths it begins with, so going backwards meets /s/a/b before /s/a,
    // which may be empty by then. The map keeps the pointers of deleted items; after this call
    // only its keys may be used.
    for (auto it = items->folders.rbegin(); it != items->folders.rend(); ++it) {
        QStandardItem *item = it->second;
        if (item != model->invisibleRootItem() && !item->hasChildren()) {
            // removeRow deletes the item, so it must not stay as the current one.
            if (item == items->current) {
                items->current = nullptr;
            }
            (item->parent() ? item->parent() : model->invisibleRootItem())->removeRow(item->row());
        }
    }
}

// Opens folders and files from the keyboard: Enter on a folder opens or closes it.
class FolderTree : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const QModelIndex current = currentIndex();
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && current.data(kFolderRole).toBool()) {
            setExpanded(current, !isExpanded(current));
            return;
        }
        QTreeView::keyPressEvent(e);
    }
};
}

FolderPane::FolderPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FolderPane"));
    Heading = new QLabel(this);
    Heading->setObjectName(QStringLiteral("FolderHeading"));
    Heading->setTextFormat(Qt::PlainText);
    Heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    CloseButton
        = createBarCloseButton(this, this, "CloseFolderPane", tr("Close the folder pane"), [this] { closePane(); });
    Filter = new QLineEdit(this);
    Filter->setObjectName(QStringLiteral("FolderFilter"));
    Filter->setPlaceholderText(tr("Filter by name"));
    Filter->setAccessibleName(tr("Filter the folder by name"));
    Filter->setClearButtonEnabled(true);
    Tree = new FolderTree(this);
    Tree->setObjectName(QStringLiteral("FolderTree"));
    Tree->setAccessibleName(tr("Folder"));
    Tree->setModel(&m_model);
    Tree->setHeaderHidden(true);
    Tree->setUniformRowHeights(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *top = new QHBoxLayout;
    top->addWidget(Heading, 1);
    top->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 5, 2, 5);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(Filter);
    layout->addWidget(Tree);

    // start() on a running timer begins the wait again: changes at 0, 100 and 200 ms give one
    // reread, at 350 ms.
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(kSettleMs);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &FolderPane::reread);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_rebuildTimer, qOverload<>(&QTimer::start));
    connect(Filter, &QLineEdit::textChanged, this, &FolderPane::rebuild);
    connect(Tree, &QTreeView::activated, this, &FolderPane::activate);
    hide();
}

void FolderPane::openFolder(const QString &folder)
{
    m_folder = QDir(folder).absolutePath();
    // The root of a file system has no file name, so its whole path is the heading.
    Heading->setText(QFileInfo(m_folder).fileName().isEmpty() ? m_folder : QFileInfo(m_folder).fileName());
    Heading->setToolTip(m_folder);
    Filter->clear();
    reread();
    show();
}

QString FolderPane::pathOf(const QModelIndex &index) const
{
    return index.data(kPathRole).toString();
}

QStringList FolderPane::expandedPaths() const
{
    QStringList paths;
    std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model.rowCount(parent); ++row) {
            const QModelIndex index = m_model.index(row, 0, parent);
            // Goes down only into open rows, so a folder left open inside a closed one is not
            // listed.
            if (Tree->isExpanded(index)) {
                paths << pathOf(index);
                visit(index);
            }
        }
    };
    visit(QModelIndex());
    return paths;
}

void FolderPane::reread()
{
    m_entries.clear();
    // A timer started before closePane can still fire after it; with no folder there is nothing to
    // walk.
    if (!m_folder.isEmpty()) {
        walkSite(m_folder, [this](const SiteEntry &entry) { m_entries.push_back(entry); });
    }
    rebuild();
}

// Shows the tree read last, as the filter has it, keeping the folders that were open and the row
// that was current.
void FolderPane::rebuild()
{
    if (m_folder.isEmpty()) {
        return;
    }
    // Read before fillModel clears the model, as the current path is too: it is an argument,
    // worked out before the call.
    const QStringList expanded = expandedPaths();
    const QString fragment = Filter->text();
    TreeItems items = fillModel(&m_model, m_folder, m_entries, fragment, pathOf(Tree->currentIndex()), style());
    // While filtering, folders holding no file that fits are left out, and the rest are open.
    if (!fragment.isEmpty()) {
        dropEmptyFolders(&m_model, &items);
        Tree->expandAll();
    } else {
        for (const QString &path : expanded) {
            // Folders gone from the disk are not in the map and are passed over. The top's item is
            // the invisible root, which has no row to open.
            if (const auto it = items.folders.find(path); it != items.folders.end() && it->first != m_folder) {
                Tree->expand(it->second->index());
            }
        }
    }
    if (!m_watcher.directories().isEmpty()) {
        m_watcher.removePaths(m_watcher.directories());
    }
    QStringList watched;
    // The watcher does not look into subfolders, so each folder is added by itself. Those the
    // filter dropped are still keys here, so a file added to one is noticed.
    for (const auto &folder : items.folders) {
        watched << folder.first;
    }
    m_watcher.addPaths(watched);
    if (items.current) {
        Tree->setCurrentIndex(items.current->index());
    }
}

void FolderPane::activate(const QModelIndex &index)
{
    // A double click activates folders too, and the tree view opens or closes them itself.
    if (index.data(kFolderRole).toBool()) {
        return;
    }
    const QString path = pathOf(index);
    runCommand([&path] { NewDocument(QByteArray(), path, QStringLiteral("html")); });
}

void FolderPane::closePane()
{
    hide();
    m_watcher.removePaths(m_watcher.directories());
    m_model.clear();
    m_folder.clear();
    m_entries.clear();
}
