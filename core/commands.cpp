#include "core/commands.h"

#include "core/snippets.h"
#include "core/templates.h"

namespace
{
const QString kSeparator = QStringLiteral(" \u203A ");
const QChar kEllipsis(0x2026);

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

CommandKey editorKey(const char *key)
{
    return { text(key), KeyRoute::Editor };
}

CommandKey windowKey(const char *key)
{
    return { text(key), KeyRoute::Window };
}

CommandKey shortcut(const char *key)
{
    return { text(key), KeyRoute::Shortcut };
}

// A row; its shortcut text is made from its keys once the table is complete.
Command row(CommandId command, const char *id, const QString &group, const QString &caption,
    QList<CommandKey> keys = {}, const QString &buttonText = {}, const QString &tip = {})
{
    Command c { command, 0, text(id), group, caption, {}, {}, buttonText, tip, std::move(keys), true };
    return c;
}

// A command that asks for more before it acts shows an ellipsis after its caption.
QString asking(const char *caption)
{
    return text(caption) + kEllipsis;
}

void addToolbarCommands(QList<Command> &table)
{
    table << row(CommandId::Open, "ToolButton11", {}, asking("Open"), { windowKey("Ctrl+O") }, QStringLiteral("Open"),
        QStringLiteral("Open (CTRL + O)"));
    table << row(CommandId::Save, "ToolButton8", {}, QStringLiteral("Save"), { windowKey("Ctrl+S") },
        QStringLiteral("Save"), QStringLiteral("Save (CTRL + S)"));
    table << row(CommandId::SaveAs, "ToolButton9", {}, asking("Save As"), {}, QStringLiteral("Save As"));
    table << row(CommandId::SaveAll, "ToolButton10", {}, QStringLiteral("Save All"), {}, QStringLiteral("Save All"));
    // The Close button beside the tabs.
    table << row(CommandId::Close, "SpeedButton1", {}, QStringLiteral("Close"),
        { windowKey("Ctrl+F4"), windowKey("Ctrl+0"), shortcut("Ctrl+W") }, QStringLiteral(" Close"));
    table << row(CommandId::CloseAll, "ToolButton6", {}, QStringLiteral("Close All"), {}, QStringLiteral("Close All"));
    table << row(CommandId::SelectAll, "ToolButton19", {}, QStringLiteral("Select All"), { editorKey("Ctrl+A") }, {},
        QStringLiteral("Select All (CTRL + A)"));
    table << row(CommandId::Cut, "ToolButton16", {}, QStringLiteral("Cut"),
        { editorKey("Ctrl+X"), editorKey("Shift+Del") }, {}, QStringLiteral("Cut (CTRL + X)"));
    table << row(CommandId::Copy, "ToolButton17", {}, QStringLiteral("Copy"),
        { editorKey("Ctrl+C"), editorKey("Ctrl+Ins") }, {}, QStringLiteral("Copy (CTRL + C)"));
    table << row(CommandId::Paste, "ToolButton18", {}, QStringLiteral("Paste"),
        { editorKey("Ctrl+V"), editorKey("Shift+Ins") }, {}, QStringLiteral("Paste (CTRL + V)"));
    table << row(CommandId::Preview, "ToolButton20", {}, QStringLiteral("Preview in Default Application"), {}, {},
        QStringLiteral("Preview in Default Application"));
    table << row(CommandId::Replace, "ToolButton1", {}, asking("Replace"), { windowKey("Ctrl+R") }, {},
        QStringLiteral("Replace (CTRL + R)"));
    table << row(CommandId::About, "ToolButton14", {}, QStringLiteral("About"), {}, {}, QStringLiteral("About"));
}

// Commands with a key and no button of their own.
void addKeyCommands(QList<Command> &table)
{
    table << row(CommandId::Find, "actionFind", {}, asking("Find"), { shortcut("Ctrl+F") });
    table << row(CommandId::FindReplace, "actionFindReplace", {}, asking("Find and Replace"), { shortcut("Ctrl+H") });
    table << row(CommandId::FindNext, "actionFindNext", {}, QStringLiteral("Find Next"), { shortcut("F3") });
    table << row(
        CommandId::FindPrevious, "actionFindPrevious", {}, QStringLiteral("Find Previous"), { shortcut("Shift+F3") });
    table << row(CommandId::GoToLine, "actionGoToLine", {}, asking("Go to Line"), { shortcut("Ctrl+G") });
    table << row(CommandId::Validate, "ValidateAction", {}, QStringLiteral("Validate"), { shortcut("F7") });
}

// The New menu, in its order and under its item names; the New button runs "Empty File".
void addNewMenu(QList<Command> &table)
{
    const QString New = QStringLiteral("New");
    const QString NewHtml = New + kSeparator + QStringLiteral("HTML");
    Command empty = row(CommandId::NewEmpty, "MenuItem29", New, QStringLiteral("Empty File"), { windowKey("Ctrl+N") },
        QStringLiteral("New"));
    empty.alias = QStringLiteral("ToolButton7");
    table << empty;
    table << row(CommandId::NewDefault, "MenuItem30", NewHtml, QStringLiteral("Default"));
    // The templates' items are MenuItem32 to MenuItem37 for the six, then MenuItem38 for HTML5.
    const QList<DocumentTemplate> &templates = documentTemplates();
    for (int i = 0; i < templates.size(); ++i) {
        Command c = row(CommandId::NewTemplate, "", NewHtml, templates.at(i).name);
        c.arg = i;
        c.id = QStringLiteral("MenuItem%1").arg(32 + i);
        table << c;
    }
    table << row(CommandId::NewCss, "MenuItem8", New, QStringLiteral("CSS"));
    table << row(CommandId::NewPhp, "MenuItem9", New, QStringLiteral("PHP"));
}

// The tool panel's buttons, group by group in their order on the panel, then the colour tool.
void addToolPanel(QList<Command> &table)
{
    const QList<Snippet> &snippets = snippetTable();
    for (const char *panel : { "tool2", "tool3", "tool1", "tool5" }) {
        for (int i = 0; i < snippets.size(); ++i) {
            const Snippet &s = snippets.at(i);
            if (qstrcmp(s.panel, panel) == 0) {
                Command c = row(CommandId::Snippet, s.button, toolGroupCaption(panel),
                    s.opensDialog() ? asking(s.caption) : text(s.caption), {}, text(s.caption));
                c.arg = i;
                table << c;
            }
        }
    }
    const QString colorTool = toolGroupCaption("tool4");
    table << row(CommandId::ChooseColor, "ColorButton1", colorTool, asking("Choose a color"), {}, {},
        QStringLiteral("Choose a color"));
    table << row(CommandId::CopyColor, "Label5", colorTool, QStringLiteral("Copy to clipboard"), {},
        QStringLiteral("Copy to clipboard"));
    table << row(CommandId::SendColor, "Label6", colorTool, QStringLiteral("Send to editor"), {},
        QStringLiteral("Send to editor"));
}

// Keys the palette does not list: its own, and the tab keys, which depend on the tabs open.
void addKeysOnly(QList<Command> &table)
{
    QList<Command> keys;
    keys << row(CommandId::CommandPalette, "actionCommandPalette", {}, QStringLiteral("Command Palette"),
        { shortcut("Ctrl+Shift+P") });
    keys << row(CommandId::NextTab, "actionNextTab", {}, QStringLiteral("Next Tab"), { shortcut("Ctrl+Tab") });
    // X11 sends Ctrl+Shift+Tab as Backtab.
    keys << row(CommandId::PreviousTab, "actionPreviousTab", {}, QStringLiteral("Previous Tab"),
        { shortcut("Ctrl+Shift+Tab"), shortcut("Ctrl+Shift+Backtab") });
    for (int tab = 1; tab <= 9; ++tab) {
        Command c = row(CommandId::ShowTab, "", {}, QStringLiteral("Tab %1").arg(tab));
        c.arg = tab;
        c.id = QStringLiteral("actionShowTab%1").arg(tab);
        c.keys = { { QStringLiteral("Ctrl+%1").arg(tab), KeyRoute::Window } };
        keys << c;
    }
    for (Command &c : keys) {
        c.listed = false;
    }
    table << keys;
}

QList<Command> buildRegistry()
{
    QList<Command> table;
    addToolbarCommands(table);
    addKeyCommands(table);
    addNewMenu(table);
    addToolPanel(table);
    addKeysOnly(table);
    for (Command &c : table) {
        QStringList keys;
        for (const CommandKey &k : std::as_const(c.keys)) {
            keys << k.key;
        }
        c.shortcut = keys.join(QLatin1String("; "));
    }
    return table;
}
}

QString Command::label() const
{
    return group.isEmpty() ? caption : group + kSeparator + caption;
}

const QList<Command> &commandRegistry()
{
    static const QList<Command> table = buildRegistry();
    return table;
}

const QList<Command> &commandTable()
{
    static const QList<Command> listed = [] {
        QList<Command> rows;
        for (const Command &c : commandRegistry()) {
            if (c.listed) {
                rows << c;
            }
        }
        return rows;
    }();
    return listed;
}

const Command *findCommand(CommandId command, int arg)
{
    for (const Command &c : commandRegistry()) {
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
    return QString();
}
