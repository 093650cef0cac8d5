#pragma once

#include <QList>
#include <QString>

// What a command does. A switch over it (the main window's handlers) is checked complete by the
// compiler, so a new command cannot be left without its handler.
enum class CommandId {
    Open,
    Save,
    SaveAs,
    SaveAll,
    Close,
    CloseAll,
    SelectAll,
    Cut,
    Copy,
    Paste,
    Preview,
    Replace,
    About,
    Find,
    FindReplace,
    FindNext,
    FindPrevious,
    GoToLine,
    Validate,
    NextProblem,
    PreviousProblem,
    ShowCompletions,
    ExpandAbbreviation,
    ToggleComment,
    GoToMatchingTag,
    SelectElement,
    OpenFolder,
    FindInFiles,
    ReplaceInFiles,
    LivePreview,
    NewEmpty,
    NewDefault,
    // The New menu's document templates; the row's argument is the template's index.
    NewTemplate,
    NewCss,
    NewPhp,
    // A button of the tool panel; the row's argument is its index in the snippet table.
    Snippet,
    ChooseColor,
    CopyColor,
    SendColor,
    CommandPalette,
    NextTab,
    PreviousTab,
    // The row's argument is the tab's number, 1 to 9.
    ShowTab,
};

// Who acts on a key of a command.
enum class KeyRoute {
    // The editor's keystroke table: the key works while the editor has the focus; the command's
    // row shows it.
    Editor,
    // The window, whenever Ctrl is held, whatever Shift and Alt do; the key then goes on to the
    // focused control.
    Window,
    // A shortcut of the window with exactly the modifiers given, wherever the focus is in it.
    Shortcut,
};

struct CommandKey {
    // In QKeySequence's portable form ("Ctrl+Shift+S").
    QString key;
    KeyRoute route;
};

// One command of the program: a row of the one table that the toolbar, the New menu, the tool
// panel, the colour tool, the window's keys and the command palette are all made from.
struct Command {
    CommandId command;
    // Which template, snippet or tab (see CommandId); 0 otherwise.
    int arg = 0;
    // The object name of the control that runs it (a button, a menu item, a link), or of its
    // action when it has no control of its own.
    QString id;
    // Where the command lives ("HTML", "New › HTML"); empty for the toolbar's commands.
    QString group;
    // As the palette lists it: an ellipsis after commands that ask for more before they act.
    QString caption;
    // Its keys, alternatives separated by "; ", in the portable form; empty when it has none.
    QString shortcut;
    // Another control that runs the same command (the New button runs "Empty File"); may be empty.
    QString alias;
    // The caption and hint of its button (the toolbar's "Open", "Open (CTRL + O)").
    QString buttonText;
    QString tip;
    QList<CommandKey> keys;
    // Listed in the palette; a few keys (the tab keys, the palette's own) are keys only.
    bool listed = true;

    // The text the palette shows: "HTML › Paragraph…", or the caption alone without a group.
    QString label() const;
};

// Every command: the toolbar's, the New menu's, the tool panel's groups in their order on the
// panel, the colour tool's, then the keys-only commands.
const QList<Command> &commandRegistry();
// The commands the palette lists, in the registry's order.
const QList<Command> &commandTable();
// The registry's row of a command; nullptr when there is none.
const Command *findCommand(CommandId command, int arg = 0);

// The caption of the tool group a snippet button sits on ("tool2" -> "HTML"); empty if unknown.
QString toolGroupCaption(const char *panel);
