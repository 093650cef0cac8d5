#include "platform/commandregistry.h"

#include "platform/clicklabel.h"
#include "platform/errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace
{
QKeySequence sequenceOf(const CommandKey &key)
{
    return QKeySequence::fromString(key.key, QKeySequence::PortableText);
}
}

CommandRegistry::CommandRegistry(QWidget *window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler))
{
    setObjectName(QStringLiteral("CommandRegistry"));
    for (const Command &c : commandRegistry()) {
        for (const CommandKey &key : c.keys) {
            if (key.route == KeyRoute::Window) {
                m_windowKeys.insert(sequenceOf(key)[0].key(), &c);
            }
        }
    }
}

CommandRegistry *CommandRegistry::of(const QWidget *window)
{
    return window ? window->findChild<CommandRegistry *>(QStringLiteral("CommandRegistry"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

const Command &CommandRegistry::rowOf(CommandId command, int arg) const
{
    const Command *c = findCommand(command, arg);
    Q_ASSERT(c);
    return *c;
}

// The window's shortcuts are the row's keys of that route; the others are acted on by the window
// (triggerWindowKey) or the editor.
QAction *CommandRegistry::make(const Command &command, QObject *parent, bool named)
{
    auto *a = new QAction(parent);
    if (named) {
        a->setObjectName(command.id);
    }
    a->setText(command.caption);
    QList<QKeySequence> shortcuts;
    for (const CommandKey &key : command.keys) {
        if (key.route == KeyRoute::Shortcut) {
            shortcuts << sequenceOf(key);
        }
    }
    if (!shortcuts.isEmpty()) {
        a->setShortcuts(shortcuts);
        a->setShortcutContext(Qt::WindowShortcut);
        m_window->addAction(a);
    }
    const Command *row = &command;
    connect(a, &QAction::triggered, this, [this, row] { runCommand([this, row] { m_handler(*row); }); });
    m_actions.insert(row, a);
    m_rows.insert(a, row);
    return a;
}

QAction *CommandRegistry::action(const Command &command)
{
    if (QAction *a = m_actions.value(&command)) {
        return a;
    }
    return make(command, m_window, true);
}

QAction *CommandRegistry::action(CommandId command, int arg)
{
    return action(rowOf(command, arg));
}

const Command *CommandRegistry::commandOf(const QAction *action) const
{
    return m_rows.value(action);
}

void CommandRegistry::bind(QAbstractButton *button, CommandId command, int arg)
{
    const Command &row = rowOf(command, arg);
    QAction *a = m_actions.value(&row);
    if (!a) {
        a = make(row, m_window, false);
    }
    connect(button, &QAbstractButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::enabledChanged, button, &QWidget::setEnabled);
}

void CommandRegistry::bind(ClickLabel *link, CommandId command, int arg)
{
    const Command &row = rowOf(command, arg);
    QAction *a = m_actions.value(&row);
    if (!a) {
        a = make(row, m_window, false);
    }
    connect(link, &ClickLabel::clicked, a, &QAction::trigger);
    connect(a, &QAction::enabledChanged, link, &QWidget::setEnabled);
}

QAction *CommandRegistry::addToMenu(QMenu *menu, CommandId command, int arg)
{
    const Command &row = rowOf(command, arg);
    QAction *a = make(row, menu, true);
    QStringList keys;
    for (const CommandKey &key : row.keys) {
        keys << sequenceOf(key).toString(QKeySequence::NativeText);
    }
    if (!keys.isEmpty()) {
        a->setText(row.caption + u'\t' + keys.join(QLatin1String(", ")));
    }
    menu->addAction(a);
    return a;
}

void CommandRegistry::finish()
{
    for (const Command &c : commandRegistry()) {
        action(c);
    }
}

bool CommandRegistry::triggerWindowKey(int key)
{
    const Command *row = m_windowKeys.value(key);
    if (!row) {
        return false;
    }
    action(*row)->trigger();
    return true;
}
