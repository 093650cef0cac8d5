// The main window's bars below the tabs (the find bar and the go-to-line field) and what opens
// them, and files dropped on the window.
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/unit1.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <QDropEvent>
#include <QLayout>
#include <QTimer>

// At the bottom of the tabs' column, the find bar above the go-to-line field.
void TForm1::buildBars()
{
    QWidget *panel = PageControl1->parentWidget();
    FindBar1 = new FindBar(panel);
    GoToLine1 = new GoToLineBar(panel);
    panel->layout()->addWidget(FindBar1);
    panel->layout()->addWidget(GoToLine1);
    connect(PageControl1, &QTabWidget::currentChanged, FindBar1, &FindBar::followActiveEditor);
}

FindBar *TForm1::findBar()
{
    if (!FindBar1) {
        buildBars();
    }
    return FindBar1;
}

GoToLineBar *TForm1::goToLineBar()
{
    if (!GoToLine1) {
        buildBars();
    }
    return GoToLine1;
}

void TForm1::openFindBar(bool withReplace)
{
    goToLineBar()->hide();
    findBar()->openBar(withReplace);
}

void TForm1::findAgain(bool backwards)
{
    goToLineBar()->hide();
    findBar()->findAgain(backwards);
}

void TForm1::openGoToLine()
{
    findBar()->closeBar();
    goToLineBar()->openBar();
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
