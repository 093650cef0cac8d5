#include "app/sitecommands.h"

#include "app/folderpane.h"
#include "app/sitesearchpanel.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/keycommand.h"
#include "platform/prompts.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QTreeView>

namespace
{
FolderPane *folderPane()
{
    return Form1 ? Form1->findChild<FolderPane *>(QStringLiteral("FolderPane")) : nullptr;
}

// The folder a site search starts in: the folder pane's, else the active document's folder.
QString defaultSearchFolder()
{
    if (FolderPane *pane = folderPane(); pane && pane->isVisible() && !pane->folder().isEmpty()) {
        return pane->folder();
    }
    if (DocumentEditor *editor = DocumentTabs::activeEditor(); editor && !editor->filePath().isEmpty()) {
        return QFileInfo(editor->filePath()).absolutePath();
    }
    return QString();
}

void OpenFolder()
{
    FileRequest request;
    request.title = QStringLiteral("Open Folder");
    request.folder = true;
    const QString folder = prompts().openFileName(Form1, request);
    if (!folder.isEmpty()) {
        openSiteFolder(folder);
    }
}
}

bool openSiteFolder(const QString &folder)
{
    FolderPane *pane = folderPane();
    if (!pane || folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    const bool wasHidden = pane->isHidden();
    pane->openFolder(folder);
    if (wasHidden) {
        QList<int> sizes = Form1->Splitter1->sizes();
        const int index = Form1->Splitter1->indexOf(pane);
        const int width = 200;
        sizes[index] = width;
        sizes.last() = std::max(100, sizes.last() - width);
        Form1->Splitter1->setSizes(sizes);
    }
    pane->Tree->setFocus();
    return true;
}

void installSiteCommands(TForm1 *window)
{
    auto *pane = new FolderPane(window->Splitter1);
    window->Splitter1->insertWidget(1, pane);
    QWidget *panel2 = window->PageControl1->parentWidget();
    auto *panel = new SiteSearchPanel(panel2);
    auto *layout = qobject_cast<QBoxLayout *>(panel2->layout());
    layout->insertWidget(layout->indexOf(window->PageControl1) + 1, panel);

    const struct {
        const char *name;
        QString caption;
        QKeySequence key;
        std::function<void()> run;
    } commands[] = {
        { "actionOpenFolder", QStringLiteral("Open Folder\u2026"), QKeySequence(), OpenFolder },
        { "actionFindInFiles", QStringLiteral("Find in Files\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
            [panel] { panel->openPanel(defaultSearchFolder(), false); } },
        { "actionReplaceInFiles", QStringLiteral("Replace in Files\u2026"), QKeySequence(),
            [panel] { panel->openPanel(defaultSearchFolder(), true); } },
    };
    for (const auto &command : commands) {
        QAction *action = addKeyCommand(window, QLatin1String(command.name), command.key);
        action->setText(command.caption);
        QObject::connect(action, &QAction::triggered, window, [run = command.run] { runCommand(run); });
    }
}
