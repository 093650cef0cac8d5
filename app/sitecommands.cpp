/*
 * Opens a folder in a side pane and brings up the site search, creating either widget inside the
 * main window on first use. Both widgets are looked up by object name on each call, so no pointer
 * to them is kept here. The search takes its starting folder from the pane while that is visible,
 * which is where the two commands meet.
 */
#include "app/sitecommands.h"

#include "app/folderpane.h"
#include "app/sitesearchpanel.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/prompts.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QTreeView>

namespace
{
// The folder pane, between the tool panel and the tabs, made when first asked for (`make`).
FolderPane *folderPane(bool make = false)
{
    auto *pane = Form1 ? Form1->findChild<FolderPane *>(QStringLiteral("FolderPane")) : nullptr;
    if (!pane && make && Form1) {
        pane = new FolderPane(Form1->Splitter1);
        Form1->Splitter1->insertWidget(1, pane);
    }
    return pane;
}

// Find in Files' panel, right below the tabs, made when first asked for.
SiteSearchPanel *searchPanel()
{
    QWidget *panel2 = Form1->PageControl1->parentWidget();
    auto *panel = panel2->findChild<SiteSearchPanel *>(QStringLiteral("SiteSearchPanel"), Qt::FindDirectChildrenOnly);
    if (!panel) {
        panel = new SiteSearchPanel(panel2);
        auto *layout = qobject_cast<QBoxLayout *>(panel2->layout());
        // Placed by the tabs' own index, so it stays right below them whatever else the layout
        // holds; the parent must have a box layout.
        layout->insertWidget(layout->indexOf(Form1->PageControl1) + 1, panel);
    }
    return panel;
}

// The folder a site search starts in: the folder pane's, else the active document's folder.
QString defaultSearchFolder()
{
    if (FolderPane *pane = folderPane(); pane && pane->isVisible() && !pane->folder().isEmpty()) {
        return pane->folder();
    }
    if (DocumentEditor *editor = DocumentTabs::activeEditor(); editor && !editor->document()->filePath().isEmpty()) {
        return QFileInfo(editor->document()->filePath()).absolutePath();
    }
    return QString();
}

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

bool openSiteFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    FolderPane *pane = folderPane(true);
    // Read before openFolder, so it tells how the pane stood before this call; a pane already on
    // screen keeps its width.
    const bool wasHidden = pane->isHidden();
    pane->openFolder(folder);
    if (wasHidden) {
        QList<int> sizes = Form1->Splitter1->sizes();
        const int index = Form1->Splitter1->indexOf(pane);
        const int width = 200;
        sizes[index] = width;
        // The pane's width is taken from the last widget, which keeps at least 100: sizes 150, 0,
        // 800 become 150, 200, 600.
        sizes.last() = std::max(100, sizes.last() - width);
        Form1->Splitter1->setSizes(sizes);
    }
    pane->Tree->setFocus();
    return true;
}

void openFindInFiles(bool withReplace)
{
    searchPanel()->openPanel(defaultSearchFolder(), withReplace);
}
