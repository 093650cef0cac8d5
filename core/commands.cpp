/*
 * Builds the program's table of commands and answers lookups in it. The add functions append rows
 * to one list, each for its own area, and the order of those calls is the order of the rows. When
 * all rows are in, buildRegistry derives each row's shortcut text from its keys. commandRegistry
 * keeps the finished list, commandTable keeps a second list of the rows marked as listed, and
 * findCommand searches the full registry, so a command that has only a key is found too.
 */
#include "core/commands.h"

#include "core/snippets.h"
#include "core/templates.h"

using namespace Qt::StringLiterals;

namespace
{
// A blank stands on each side of the mark. It joins both the levels inside a group and the group
// to its caption, so the default HTML document is labelled "New › HTML › Default". It is
// initialised at program start, so the registry must not be built from another file's static
// initialiser, where this may still be empty.
const QString kSeparator = u" \u203A "_s;
const QChar kEllipsis(0x2026);

// The snippet table's names and captions are ASCII.
QString text(const char *s)
{
    // Latin-1 reads one byte as one character. A caption written with UTF-8 characters beyond
    // ASCII would come out as several wrong ones, which is why the ellipsis is added separately
    // from kEllipsis.
    return QString::fromLatin1(s);
}

// The three key helpers differ only in the route they set. The key text is stored as written,
// without a check that it is a valid key sequence.
CommandKey editorKey(const QString &key)
{
    return { key, KeyRoute::Editor };
}

CommandKey windowKey(const QString &key)
{
    return { key, KeyRoute::Window };
}

CommandKey shortcut(const QString &key)
{
    return { key, KeyRoute::Shortcut };
}

// A row; its shortcut text is made from its keys once the table is complete.
// A command that asks for more before it acts shows an ellipsis after its caption.
Command row(CommandId command, const QString &id, const QString &group, const QString &caption,
    QList<CommandKey> keys = {}, const QString &buttonText = {}, const QString &tip = {})
{
    // The values follow the order of Command's members: the 0 is arg, the two empty braces are
    // shortcut and alias, and the final true is listed. Many members are strings, so reordering
    // the struct without changing this line would still compile and put texts in the wrong fields.
    return { command, 0, id, group, caption, {}, {}, buttonText, tip, std::move(keys), true };
}

void addToolbarCommands(QList<Command> &table)
{
    // The tip spells the key out by hand, while the shortcut text is made from the key list. A
    // changed key therefore has to be changed in both places.
    table << row(CommandId::Open, u"ToolButton11"_s, {}, u"Open\u2026"_s, { windowKey(u"Ctrl+O"_s) }, u"Open"_s,
        u"Open (CTRL + O)"_s);
    table << row(
        CommandId::Save, u"ToolButton8"_s, {}, u"Save"_s, { windowKey(u"Ctrl+S"_s) }, u"Save"_s, u"Save (CTRL + S)"_s);
    table << row(CommandId::SaveAs, u"ToolButton9"_s, {}, u"Save As\u2026"_s, {}, u"Save As"_s);
    table << row(CommandId::SaveAll, u"ToolButton10"_s, {}, u"Save All"_s, {}, u"Save All"_s);
    // The Close button beside the tabs.
    table << row(CommandId::Close, u"SpeedButton1"_s, {}, u"Close"_s,
        { windowKey(u"Ctrl+F4"_s), windowKey(u"Ctrl+0"_s), shortcut(u"Ctrl+W"_s) }, u" Close"_s);
    table << row(CommandId::CloseAll, u"ToolButton6"_s, {}, u"Close All"_s, {}, u"Close All"_s);
    table << row(CommandId::SelectAll, u"ToolButton19"_s, {}, u"Select All"_s, { editorKey(u"Ctrl+A"_s) }, {},
        u"Select All (CTRL + A)"_s);
    table << row(CommandId::Cut, u"ToolButton16"_s, {}, u"Cut"_s, { editorKey(u"Ctrl+X"_s), editorKey(u"Shift+Del"_s) },
        {}, u"Cut (CTRL + X)"_s);
    table << row(CommandId::Copy, u"ToolButton17"_s, {}, u"Copy"_s,
        { editorKey(u"Ctrl+C"_s), editorKey(u"Ctrl+Ins"_s) }, {}, u"Copy (CTRL + C)"_s);
    table << row(CommandId::Paste, u"ToolButton18"_s, {}, u"Paste"_s,
        { editorKey(u"Ctrl+V"_s), editorKey(u"Shift+Ins"_s) }, {}, u"Paste (CTRL + V)"_s);
    table << row(CommandId::Preview, u"ToolButton20"_s, {}, u"Preview in Default Application"_s, {}, {},
        u"Preview in Default Application"_s);
    table << row(CommandId::Replace, u"ToolButton1"_s, {}, u"Replace\u2026"_s, { windowKey(u"Ctrl+R"_s) }, {},
        u"Replace (CTRL + R)"_s);
    table << row(CommandId::About, u"ToolButton14"_s, {}, u"About"_s, {}, {}, u"About"_s);
}

// Commands with a key and no button of their own.
void addKeyCommands(QList<Command> &table)
{
    table << row(CommandId::Find, u"actionFind"_s, {}, u"Find\u2026"_s, { shortcut(u"Ctrl+F"_s) });
    table << row(
        CommandId::FindReplace, u"actionFindReplace"_s, {}, u"Find and Replace\u2026"_s, { shortcut(u"Ctrl+H"_s) });
    table << row(CommandId::FindNext, u"actionFindNext"_s, {}, u"Find Next"_s, { shortcut(u"F3"_s) });
    table << row(CommandId::FindPrevious, u"actionFindPrevious"_s, {}, u"Find Previous"_s, { shortcut(u"Shift+F3"_s) });
    table << row(CommandId::GoToLine, u"actionGoToLine"_s, {}, u"Go to Line\u2026"_s, { shortcut(u"Ctrl+G"_s) });
    table << row(CommandId::Validate, u"ValidateAction"_s, {}, u"Validate"_s, { shortcut(u"F7"_s) });
    table << row(CommandId::LivePreview, u"actionLivePreview"_s, {}, u"Live Preview"_s, { shortcut(u"F12"_s) });
    table << row(CommandId::NextProblem, u"actionNextProblem"_s, {}, u"Next Problem"_s, { shortcut(u"F8"_s) });
    table << row(
        CommandId::PreviousProblem, u"actionPreviousProblem"_s, {}, u"Previous Problem"_s, { shortcut(u"Shift+F8"_s) });
}

// A whole site: the folder pane and the search through the files of a folder.
void addSiteCommands(QList<Command> &table)
{
    table << row(CommandId::OpenFolder, u"actionOpenFolder"_s, {}, u"Open Folder\u2026"_s);
    table << row(
        CommandId::FindInFiles, u"actionFindInFiles"_s, {}, u"Find in Files\u2026"_s, { shortcut(u"Ctrl+Shift+F"_s) });
    table << row(CommandId::ReplaceInFiles, u"actionReplaceInFiles"_s, {}, u"Replace in Files\u2026"_s);
}

// The typing help's commands, at the caret of the active document.
void addTypingCommands(QList<Command> &table)
{
    table << row(CommandId::ShowCompletions, u"actionShowCompletions"_s, {}, u"Show Completions"_s,
        { shortcut(u"Ctrl+Space"_s) });
    table << row(CommandId::ExpandAbbreviation, u"actionExpandAbbreviation"_s, {}, u"Expand Abbreviation"_s,
        { shortcut(u"Ctrl+E"_s) });
    table << row(
        CommandId::ToggleComment, u"actionToggleComment"_s, {}, u"Toggle Comment"_s, { shortcut(u"Ctrl+/"_s) });
    table << row(CommandId::GoToMatchingTag, u"actionGoToMatchingTag"_s, {}, u"Go to Matching Tag"_s,
        { shortcut(u"Ctrl+Shift+M"_s) });
    table << row(
        CommandId::SelectElement, u"actionSelectElement"_s, {}, u"Select Element"_s, { shortcut(u"Ctrl+Shift+E"_s) });
}

// The New menu, in its order and under its item names; the New button runs "Empty File".
void addNewMenu(QList<Command> &table)
{
    const QString New = u"New"_s;
    const QString NewHtml = New + kSeparator + u"HTML"_s;
    // One row serves two controls. The id names the menu item and the alias set below names the
    // button, and it is the button that uses the text "New".
    Command empty
        = row(CommandId::NewEmpty, u"MenuItem29"_s, New, u"Empty File"_s, { windowKey(u"Ctrl+N"_s) }, u"New"_s);
    empty.alias = u"ToolButton7"_s;
    table << std::move(empty);
    table << row(CommandId::NewDefault, u"MenuItem30"_s, NewHtml, u"Default"_s);
    // The templates' items are MenuItem32 to MenuItem37 for the six, then MenuItem38 for HTML5.
    const QList<DocumentTemplate> &templates = documentTemplates();
    // The index goes into arg and also decides the id: template 0 becomes MenuItem32 and template
    // 6 becomes MenuItem38. Inserting a template anywhere but at the end shifts the ids and
    // arguments of those after it.
    for (int i = 0; i < templates.size(); ++i) {
        Command c = row(CommandId::NewTemplate, {}, NewHtml, templates.at(i).name);
        c.arg = i;
        c.id = u"MenuItem"_s + QString::number(32 + i);
        table << std::move(c);
    }
    table << row(CommandId::NewCss, u"MenuItem8"_s, New, u"CSS"_s);
    table << row(CommandId::NewPhp, u"MenuItem9"_s, New, u"PHP"_s);
}

// The tool panel's buttons, group by group in their order on the panel, then the colour tool.
void addToolPanel(QList<Command> &table)
{
    const QList<Snippet> &snippets = snippetTable();
    // This list decides the order of the groups; the inner loop keeps the snippet table's order
    // within each group. A snippet whose panel is not named here gets no row, and a name added
    // here also needs a caption in toolGroupCaption.
    for (const char *panel : { "tool2", "tool3", "tool1", "tool5" }) {
        const QString group = toolGroupCaption(panel);
        for (int i = 0; i < snippets.size(); ++i) {
            const Snippet &s = snippets.at(i);
            if (qstrcmp(s.panel, panel) == 0) {
                const QString caption = text(s.caption);
                // Only the palette's caption gets the ellipsis. The plain caption is passed as the
                // button text.
                Command c = row(CommandId::Snippet, text(s.button), group,
                    s.opensDialog() ? caption + kEllipsis : caption, {}, caption);
                // The argument is the index in the whole snippet table, not the position on the
                // panel. If the first snippet of "tool3" stood at index 20, its argument would be
                // 20.
                c.arg = i;
                table << std::move(c);
            }
        }
    }
    // "tool4" is left out of the loop above because its rows have commands of their own and do not
    // come from the snippet table.
    const QString colorTool = toolGroupCaption("tool4");
    table << row(
        CommandId::ChooseColor, u"ColorButton1"_s, colorTool, u"Choose a color\u2026"_s, {}, {}, u"Choose a color"_s);
    table << row(CommandId::CopyColor, u"Label5"_s, colorTool, u"Copy to clipboard"_s, {}, u"Copy to clipboard"_s);
    table << row(CommandId::SendColor, u"Label6"_s, colorTool, u"Send to editor"_s, {}, u"Send to editor"_s);
}

// Keys the palette does not list: its own, and the tab keys, which depend on the tabs open.
void addKeysOnly(QList<Command> &table)
{
    // The rows are gathered in a list of their own so that one loop can mark them all as unlisted
    // before they join the table.
    QList<Command> keys;
    keys << row(CommandId::CommandPalette, u"actionCommandPalette"_s, {}, u"Command Palette"_s,
        { shortcut(u"Ctrl+Shift+P"_s) });
    keys << row(CommandId::NextTab, u"actionNextTab"_s, {}, u"Next Tab"_s, { shortcut(u"Ctrl+Tab"_s) });
    // X11 sends Ctrl+Shift+Tab as Backtab.
    keys << row(CommandId::PreviousTab, u"actionPreviousTab"_s, {}, u"Previous Tab"_s,
        { shortcut(u"Ctrl+Shift+Tab"_s), shortcut(u"Ctrl+Shift+Backtab"_s) });
    for (int tab = 1; tab <= 9; ++tab) {
        // Adding the number to the character '0' gives the digit, so 3 becomes '3'. This works for
        // one digit only; 10 would give ':'.
        const QChar digit(u'0' + tab);
        Command c = row(CommandId::ShowTab, {}, {}, u"Tab "_s + digit);
        // Arguments start at 1 here, so findCommand for ShowTab with its default argument of 0
        // finds nothing.
        c.arg = tab;
        c.id = u"actionShowTab"_s + digit;
        c.keys = { { u"Ctrl+"_s + digit, KeyRoute::Window } };
        keys << c;
    }
    // row() marks each command as listed, so the mark has to be cleared here.
    for (Command &c : keys) {
        c.listed = false;
    }
    table << keys;
}

QList<Command> buildRegistry()
{
    QList<Command> table;
    // Only saves reallocations while the rows are added; the list may grow past this size.
    table.reserve(128);
    addToolbarCommands(table);
    addKeyCommands(table);
    addSiteCommands(table);
    addTypingCommands(table);
    addNewMenu(table);
    addToolPanel(table);
    addKeysOnly(table);
    // This has to run after all rows are added, as some rows get their keys only after row() has
    // returned. The separator goes in front of every key but the first, so Close ends up with
    // "Ctrl+F4; Ctrl+0; Ctrl+W".
    for (Command &c : table) {
        // The const view keeps the loop from detaching the key list, which would copy it if it
        // were shared.
        for (const CommandKey &k : std::as_const(c.keys)) {
            c.shortcut += (c.shortcut.isEmpty() ? QString() : u"; "_s) + k.key;
        }
    }
    return table;
}
}

// The test for an empty group keeps a toolbar command's label from starting with a separator.
QString Command::label() const
{
    return group.isEmpty() ? caption : group + kSeparator + caption;
}

// Made once and kept until the program ends (not destroyed at exit, which would only cost time).
const QList<Command> &commandRegistry()
{
    // The list is built by the first call, and C++ guarantees that this happens once even if
    // several threads call at the same time. As it is never freed, row pointers from findCommand
    // stay valid until the program ends.
    static const QList<Command> *table = new QList<Command>(buildRegistry());
    return *table;
}

const QList<Command> &commandTable()
{
    // The rows are copies, so their addresses differ from those findCommand returns. Indices agree
    // with the registry only because the unlisted rows come last there; an unlisted row further up
    // would shift all that follow it.
    static const QList<Command> *listed = [] {
        auto *rows = new QList<Command>;
        for (const Command &c : commandRegistry()) {
            if (c.listed) {
                *rows << c;
            }
        }
        return rows;
    }();
    return *listed;
}

const Command *findCommand(CommandId command, int arg)
{
    for (const Command &c : commandRegistry()) {
        // Both parts must match: NewTemplate with argument 2 gives the third template. With the
        // default argument, Snippet gives the row of the first snippet in the table. The pointer
        // leads into the registry, so the caller must not delete it.
        if (c.command == command && c.arg == arg) {
            return &c;
        }
    }
    return nullptr;
}

QString toolGroupCaption(const char *panel)
{
    static const std::pair<const char *, const char *> groups[] = { { "tool2", "HTML" }, { "tool3", "Forms" },
        { "tool1", "Header" }, { "tool5", "CSS" }, { "tool4", "Color Tool" } };
    for (const auto &[name, caption] : groups) {
        if (qstrcmp(name, panel) == 0) {
            return text(caption);
        }
    }
    // With an empty caption as its group, a command's label is its caption alone.
    return QString();
}
