#pragma once

#include "core/commands.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class ClickLabel;
class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

// The window's actions, one for each row of the command registry (core/commands.h). Every way to
// run a command ends in its action: its button or link, its menu item, its keys and the command
// palette. Triggering an action runs the handler given for every row, through the command runner.
//
// An action is the command's control itself when the command has none of its own (the key
// commands: named after the row's id, added to the window so its keys act there) or when it is a
// menu item (made in that menu, under the row's id); a button or link bound to a command keeps
// the name and the action goes without one.
class CommandRegistry : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const Command &)>;

    CommandRegistry(QWidget *window, Handler handler);

    // The registry of the window, or nullptr.
    static CommandRegistry *of(const QWidget *window);

    QAction *action(const Command &command);
    QAction *action(CommandId command, int arg = 0);
    // The row an action of this registry runs, or nullptr.
    const Command *commandOf(const QAction *action) const;

    // The button or link runs the command when clicked and is enabled with it. Bind a command's
    // controls before its action is first asked for.
    void bind(QAbstractButton *button, CommandId command, int arg = 0);
    void bind(QAbstractButton *button, const Command &row);
    void bind(ClickLabel *link, CommandId command, int arg = 0);
    // The command as an item of the menu: its caption, and its keys after a tab.
    QAction *addToMenu(QMenu *menu, CommandId command, int arg = 0);
    // Makes the actions the window needs from the start (its shortcuts, and the palette's commands
    // that have no control of their own), once the window's controls are made and bound.
    void finish();

    // A key the window acts on while Ctrl is held, whatever Shift and Alt do: runs the command
    // that has it and returns true, or returns false when no command has it.
    bool triggerWindowKey(int key);

private:
    QAction *make(const Command &command, QObject *parent);
    const Command &rowOf(CommandId command, int arg) const;
    static qsizetype indexOf(const Command &command);

    QWidget *m_window;
    Handler m_handler;
    // By the row's index in the registry; nullptr until made.
    QList<QAction *> m_actions;
    QList<std::pair<const Command *, QWidget *>> m_controls;
    // The rows of the window's keys, by key code (made at the first key).
    QHash<int, const Command *> m_windowKeys;
};
