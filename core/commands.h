#pragma once

#include <QList>
#include <QString>

// One command of the program, as the command palette lists it. The toolbar, the New menu, the
// tool panel and the colour tool are checked against this table, so every command they offer has
// its row here.
//
// A command is run by the control of the main window named `id`: a button is clicked, a menu item
// or other action triggered, a link of the colour tool clicked. Running it from the palette
// therefore does exactly what that control does. A command with no control of its own (a key
// only) is a QAction of the main window with that object name, triggered by its key too.
struct Command {
    QString id;
    // Where the command lives ("HTML", "New › HTML"); empty for the toolbar's commands.
    QString group;
    QString caption;
    // Its keys in QKeySequence's portable form ("Ctrl+Shift+S"), alternatives separated by "; ";
    // empty when it has none.
    QString shortcut;
    // Another control that runs the same command (the New button runs "Empty File"); may be empty.
    QString alias;

    // The text the palette shows: "HTML › Paragraph…", or the caption alone without a group.
    QString label() const;
};

// Every command: the toolbar's, the New menu's, the tool panel's groups in their order on the
// panel, then the colour tool's.
const QList<Command> &commandTable();

// The caption of the tool group a snippet button sits on ("tool2" -> "HTML"); empty if unknown.
QString toolGroupCaption(const char *panel);
