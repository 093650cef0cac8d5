#include "platform/commandregistry.h"

#include "platform/clicklabel.h"
#include "platform/errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <algorithm>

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
    , m_actions(commandRegistry().size(), nullptr)
{
    setObjectName(QStringLiteral("CommandRegistry"));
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

// A row may come from a copy of the registry (the palette's list): it is known by its command.
qsizetype CommandRegistry::indexOf(const Command &command)
{
    const QList<Command> &rows = commandRegistry();
    const Command *row = &command;
    if (row < rows.constData() || row >= rows.constData() + rows.size()) {
        row = findCommand(command.command, command.arg);
    }
    return row - rows.constData();
}

// The window's shortcuts are the row's keys of that route; the others are acted on by the window
// (triggerWindowKey) or the editor. The action bears the row's name unless a bound control does.
QAction *CommandRegistry::make(const Command &command, QObject *parent)
{
    auto *a = new QAction(parent);
    bool bound = false;
    for (const auto &[row, control] : std::as_const(m_controls)) {
        if (row == &command) {
            bound = true;
            connect(a, &QAction::enabledChanged, control, &QWidget::setEnabled);
        }
    }
    if (qobject_cast<QMenu *>(parent) || !bound) {
        a->setObjectName(command.id);
    }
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
    m_actions[indexOf(command)] = a;
    return a;
}

// Made when first needed (a click, a key, the palette), but for the window's shortcuts, which
// finish() makes: a start-up need not make the actions of the many buttons.
QAction *CommandRegistry::action(const Command &command)
{
    const qsizetype index = indexOf(command);
    if (QAction *a = m_actions.at(index)) {
        return a;
    }
    return make(commandRegistry().at(index), m_window);
}

QAction *CommandRegistry::action(CommandId command, int arg)
{
    return action(rowOf(command, arg));
}

const Command *CommandRegistry::commandOf(const QAction *action) const
{
    const qsizetype index = m_actions.indexOf(action);
    return index < 0 ? nullptr : &commandRegistry().at(index);
}

void CommandRegistry::bind(QAbstractButton *button, const Command &row)
{
    Q_ASSERT(!m_actions.at(indexOf(row)));
    m_controls.append({ &row, button });
    connect(button, &QAbstractButton::clicked, this, [this, &row] { action(row)->trigger(); });
}

void CommandRegistry::bind(QAbstractButton *button, CommandId command, int arg)
{
    bind(button, rowOf(command, arg));
}

void CommandRegistry::bind(ClickLabel *link, CommandId command, int arg)
{
    const Command &row = rowOf(command, arg);
    Q_ASSERT(!m_actions.at(indexOf(row)));
    m_controls.append({ &row, link });
    connect(link, &ClickLabel::clicked, this, [this, &row] { action(row)->trigger(); });
}

QAction *CommandRegistry::addToMenu(QMenu *menu, CommandId command, int arg)
{
    const Command &row = rowOf(command, arg);
    Q_ASSERT(!m_actions.at(indexOf(row)));
    QAction *a = make(row, menu);
    QStringList keys;
    for (const CommandKey &key : row.keys) {
        keys << sequenceOf(key).toString(QKeySequence::NativeText);
    }
    a->setText(keys.isEmpty() ? row.caption : row.caption + u'\t' + keys.join(QLatin1String(", ")));
    menu->addAction(a);
    return a;
}

// The palette's commands that have no control of their own and the window's shortcuts need their
// actions from the start; the others are made when first used.
void CommandRegistry::finish()
{
    QList<bool> bound(commandRegistry().size(), false);
    for (const auto &[row, control] : std::as_const(m_controls)) {
        bound[indexOf(*row)] = true;
    }
    for (const Command &c : commandRegistry()) {
        const bool hasShortcut = std::any_of(
            c.keys.begin(), c.keys.end(), [](const CommandKey &k) { return k.route == KeyRoute::Shortcut; });
        if (hasShortcut || (c.listed && !bound.at(indexOf(c)))) {
            action(c);
        }
    }
}

bool CommandRegistry::triggerWindowKey(int key)
{
    if (m_windowKeys.isEmpty()) {
        for (const Command &c : commandRegistry()) {
            for (const CommandKey &k : c.keys) {
                if (k.route == KeyRoute::Window) {
                    m_windowKeys.insert(sequenceOf(k)[0].key(), &c);
                }
            }
        }
    }
    const Command *row = m_windowKeys.value(key);
    if (!row) {
        return false;
    }
    action(*row)->trigger();
    return true;
}
