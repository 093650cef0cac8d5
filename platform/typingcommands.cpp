/*
 * Gives the main window five editing shortcuts, from a local table that pairs an action's name and
 * key with the function to run. A loop turns each row into an action through addKeyCommand and
 * connects its trigger. The active editor is looked up only when the action fires, so the same
 * actions serve whichever document is active at that moment, and nothing runs when there is no
 * editor with typing help.
 */
#include "platform/typingcommands.h"

#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/keycommand.h"
#include "platform/typinghelp.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>

#include <functional>

void installTypingCommands(QMainWindow *window)
{
    struct Named {
        const char *name;
        QKeySequence key;
        std::function<void(TypingHelp *)> run;
    };
    const Named commands[] = {
        { "actionShowCompletions", QKeySequence(Qt::CTRL | Qt::Key_Space),
            [](TypingHelp *help) {
                if (!help->showCompletions()) {
                    help->say(QStringLiteral("No completions here"));
                }
            } },
        { "actionExpandAbbreviation", QKeySequence(Qt::CTRL | Qt::Key_E),
            [](TypingHelp *help) { help->expandAbbreviation(); } },
        { "actionToggleComment", QKeySequence(Qt::CTRL | Qt::Key_Slash), &TypingHelp::toggleComment },
        { "actionGoToMatchingTag", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
            [](TypingHelp *help) {
                if (!help->goToMatchingTag()) {
                    help->say(QStringLiteral("No tag with a partner at the caret"));
                }
            } },
        { "actionSelectElement", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
            [](TypingHelp *help) {
                if (!help->selectElement()) {
                    help->say(QStringLiteral("No element around the caret"));
                }
            } },
    };
    for (const Named &command : commands) {
        QAction *action = addKeyCommand(window, QLatin1String(command.name), command.key);
        // The function is copied into the slot, since the table is a local that is gone once
        // installTypingCommands returns.
        QObject::connect(action, &QAction::triggered, window, [run = command.run] {
            runCommand([&run] {
                if (TypingHelp *help = TypingHelp::of(DocumentTabs::activeEditor())) {
                    run(help);
                }
            });
        });
    }
}
