/*
 * Makes an action owned by the window; adding it to the window is what makes its key work without
 * a menu.
 */
#include "platform/keycommand.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

QAction *addKeyCommand(QWidget *window, const QString &name, const QKeySequence &key)
{
    auto *action = new QAction(window);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}
