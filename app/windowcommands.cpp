// The main window's commands beyond its toolbar and FormKeyDown's keys: the find bar and the
// go-to-line field below the tabs, the keys that reach them, closing a document with Ctrl+W or a
// middle click on its tab, moving between tabs with Ctrl+Tab, and files dropped on the window.
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/unit1.h"
#include "core/windowkeys.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/keycommand.h"

#include <QAction>
#include <QDropEvent>
#include <QLayout>
#include <QShortcut>
#include <QTimer>

#include <functional>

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

// Each key is a shortcut of the window with exactly the modifiers given. The editor claims no key
// its keystroke table leaves free, so these work wherever the focus is in the window. The bars'
// commands are named actions, which the command palette lists and runs.
void TForm1::buildWindowKeys()
{
    struct Named {
        const char *name;
        QKeySequence key;
        std::function<void()> run;
    };
    const Named commands[] = {
        { "actionFind", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openFindBar(false); } },
        { "actionFindReplace", QKeySequence(Qt::CTRL | Qt::Key_H), [this] { openFindBar(true); } },
        { "actionFindNext", QKeySequence(Qt::Key_F3), [this] { findAgain(false); } },
        { "actionFindPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findAgain(true); } },
        { "actionGoToLine", QKeySequence(Qt::CTRL | Qt::Key_G), [this] { openGoToLine(); } },
    };
    for (const Named &command : commands) {
        QAction *action = addKeyCommand(this, QLatin1String(command.name), command.key);
        connect(action, &QAction::triggered, this, [run = command.run] { runCommand(run); });
    }

    const auto stepTabs = [this](int step) {
        return [this, step] {
            PageControl1->setCurrentIndex(stepTab(PageControl1->currentIndex(), PageControl1->count(), step));
        };
    };
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_W), [] { CloseDocument(-1, false); } },
        { QKeySequence(Qt::CTRL | Qt::Key_Tab), stepTabs(1) },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), stepTabs(-1) },
        // X11 sends Ctrl+Shift+Tab as Backtab.
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), stepTabs(-1) },
    };
    for (const auto &[sequence, action] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [action = action] { runCommand(action); });
    }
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
