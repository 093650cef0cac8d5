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

// A button that opens a dialog shows an ellipsis after its caption, as commands that ask for more
// before they act do.
Command snippetCommand(const Snippet &snippet)
{
    QString caption = text(snippet.caption);
    if (snippet.dialog) {
        caption += kEllipsis;
    }
    return { text(snippet.button), toolGroupCaption(snippet.panel), caption, QString(), QString() };
}

QList<Command> buildTable()
{
    const QString New = QStringLiteral("New");
    const QString NewHtml = New + kSeparator + QStringLiteral("HTML");
    QList<Command> table = {
        { QStringLiteral("ToolButton11"), {}, QStringLiteral("Open") + kEllipsis, QStringLiteral("Ctrl+O"), {} },
        { QStringLiteral("ToolButton8"), {}, QStringLiteral("Save"), QStringLiteral("Ctrl+S"), {} },
        { QStringLiteral("ToolButton9"), {}, QStringLiteral("Save As") + kEllipsis, {}, {} },
        { QStringLiteral("ToolButton10"), {}, QStringLiteral("Save All"), {}, {} },
        { QStringLiteral("SpeedButton1"), {}, QStringLiteral("Close"), QStringLiteral("Ctrl+F4; Ctrl+0; Ctrl+W"), {} },
        { QStringLiteral("ToolButton6"), {}, QStringLiteral("Close All"), {}, {} },
        { QStringLiteral("ToolButton19"), {}, QStringLiteral("Select All"), QStringLiteral("Ctrl+A"), {} },
        { QStringLiteral("ToolButton16"), {}, QStringLiteral("Cut"), QStringLiteral("Ctrl+X; Shift+Del"), {} },
        { QStringLiteral("ToolButton17"), {}, QStringLiteral("Copy"), QStringLiteral("Ctrl+C; Ctrl+Ins"), {} },
        { QStringLiteral("ToolButton18"), {}, QStringLiteral("Paste"), QStringLiteral("Ctrl+V; Shift+Ins"), {} },
        { QStringLiteral("ToolButton20"), {}, QStringLiteral("Preview in Default Application"), {}, {} },
        { QStringLiteral("ToolButton1"), {}, QStringLiteral("Replace") + kEllipsis, QStringLiteral("Ctrl+R"), {} },
        { QStringLiteral("ToolButton14"), {}, QStringLiteral("About"), {}, {} },
        { QStringLiteral("actionFind"), {}, QStringLiteral("Find") + kEllipsis, QStringLiteral("Ctrl+F"), {} },
        { QStringLiteral("actionFindReplace"), {}, QStringLiteral("Find and Replace") + kEllipsis,
            QStringLiteral("Ctrl+H"), {} },
        { QStringLiteral("actionFindNext"), {}, QStringLiteral("Find Next"), QStringLiteral("F3"), {} },
        { QStringLiteral("actionFindPrevious"), {}, QStringLiteral("Find Previous"), QStringLiteral("Shift+F3"), {} },
        { QStringLiteral("actionGoToLine"), {}, QStringLiteral("Go to Line") + kEllipsis, QStringLiteral("Ctrl+G"), {} },
        { QStringLiteral("ValidateAction"), {}, QStringLiteral("Validate"), QStringLiteral("F7"), {} },
        { QStringLiteral("actionLivePreview"), {}, QStringLiteral("Live Preview"), QStringLiteral("F12"), {} },
        { QStringLiteral("MenuItem29"), New, QStringLiteral("Empty File"), QStringLiteral("Ctrl+N"),
            QStringLiteral("ToolButton7") },
        { QStringLiteral("MenuItem30"), NewHtml, QStringLiteral("Default"), {}, {} },
    };
    // The New menu's templates, in the menu's order and under its item names.
    const QList<DocumentTemplate> &templates = documentTemplates();
    for (int i = 0; i < templates.size(); ++i) {
        table.append({ QStringLiteral("MenuItem%1").arg(32 + i), NewHtml, templates.at(i).name, {}, {} });
    }
    table.append({ QStringLiteral("MenuItem8"), New, QStringLiteral("CSS"), {}, {} });
    table.append({ QStringLiteral("MenuItem9"), New, QStringLiteral("PHP"), {}, {} });
    for (const char *panel : { "tool2", "tool3", "tool1", "tool5" }) {
        for (const Snippet &snippet : snippetTable()) {
            if (qstrcmp(snippet.panel, panel) == 0) {
                table.append(snippetCommand(snippet));
            }
        }
    }
    const QString colorTool = toolGroupCaption("tool4");
    table.append({ QStringLiteral("ColorButton1"), colorTool, QStringLiteral("Choose a color") + kEllipsis, {}, {} });
    table.append({ QStringLiteral("Label5"), colorTool, QStringLiteral("Copy to clipboard"), {}, {} });
    table.append({ QStringLiteral("Label6"), colorTool, QStringLiteral("Send to editor"), {}, {} });
    return table;
}
}

QString Command::label() const
{
    return group.isEmpty() ? caption : group + kSeparator + caption;
}

const QList<Command> &commandTable()
{
    static const QList<Command> table = buildTable();
    return table;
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
