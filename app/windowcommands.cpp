// The main window's bars below the tabs (the find bar and the go-to-line field) and what opens
// them, closing a document with a middle click on its tab, and files dropped on the window.
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/unit1.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <QDropEvent>
#include <QLayout>
#include <QTimer>

void TForm1::buildBars(QWidget *panel)
{
    FindBar1 = new FindBar(panel);
    GoToLine1 = new GoToLineBar(panel);
    panel->layout()->addWidget(FindBar1);
    panel->layout()->addWidget(GoToLine1);
    connect(PageControl1, &QTabWidget::currentChanged, FindBar1, &FindBar::followActiveEditor);
    connect(PageControl1, &DocumentTabs::tabMiddleClicked, this,
        [](int index) { runCommand([index] { CloseDocument(index, false); }); });
}

void TForm1::openFindBar(bool withReplace)
{
    GoToLine1->hide();
    FindBar1->openBar(withReplace);
}

void TForm1::findAgain(bool backwards)
{
    GoToLine1->hide();
    FindBar1->findAgain(backwards);
}

void TForm1::openGoToLine()
{
    FindBar1->closeBar();
    GoToLine1->openBar();
}

void TForm1::openDroppedFiles(const QStringList &files)
{
    for (const QString &file : files) {
        runCommand([&file] { NewDocument(QByteArray(), file, QStringLiteral("html")); });
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// The files open once the drop has finished, so a message about one of them does not hold up the
// program the files came from.
void TForm1::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, files] { openDroppedFiles(files); });
}
