// What each command of the registry does (core/commands.h): one case for each, whichever control,
// key or palette row ran it.
#include "app/about/unit2.h"
#include "app/colortool.h"
#include "app/commandpalette.h"
#include "app/elementdialogs.h"
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/inserteditor.h"
#include "app/livepreview.h"
#include "app/replace/frmreplace.h"
#include "app/sitecommands.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "app/validationpanel.h"
#include "core/commands.h"
#include "core/snippets.h"
#include "core/templates.h"
#include "core/windowkeys.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/statusnote.h"
#include "platform/typinghelp.h"

namespace
{
const QString kHtml = QStringLiteral("html");

// Takes the action as a pointer to a DocumentEditor method, so one helper serves all the plain
// editing commands. With no active editor the command does nothing.
void onActiveEditor(void (DocumentEditor::*edit)())
{
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        (editor->*edit)();
        // Called after the edit, on the same editor, so an action added through this helper needs
        // no settle() of its own.
        editor->settle();
    }
}

// The caret to the active document's next or previous problem in the validation panel; the
// status bar says when it lists none.
void stepProblems(QWidget *panel2, bool backwards)
{
    // Only looks the panel up among the direct children and does not make one. If there is none
    // yet, the user gets the same note as for an empty list.
    auto *panel = panel2->findChild<ValidationPanel *>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel || !panel->goToProblem(backwards)) {
        showStatusNote(ValidationPanel::tr("No problems listed: F7 validates the document"));
    }
}

// A typing-help command at the active document's caret; `none` is said when it finds nothing to
// act on.
void onTypingHelp(bool (TypingHelp::*act)(), const char *none)
{
    // The order of the tests matters: the action runs before `none` is looked at. Testing `none`
    // first would keep a command that passes null, such as ExpandAbbreviation, from running at
    // all.
    if (TypingHelp *help = TypingHelp::of(DocumentTabs::activeEditor()); help && !(help->*act)() && none) {
        showStatusNote(QString::fromUtf8(none));
    }
}

// A snippet either opens its dialog or puts its tags into the editor at once, never both.
void runSnippet(const Snippet &snippet)
{
    if (snippet.opensDialog()) {
        openElementDialog(snippet.dialog);
    } else {
        InsertEditor(snippet.tags());
    }
}
}

// The switch has no default, so a compiler can warn when a new CommandId has no case here. The
// row's arg is read by three commands alone, NewTemplate, Snippet and ShowTab; for the others it
// has no effect.
void TForm1::runCommandRow(const Command &c)
{
    switch (c.command) {
    case CommandId::Open:
        return OpenDocument();
    case CommandId::Save:
        // Save and Save As differ only in the second argument. Whatever the call returns is
        // dropped here.
        SaveDocument(-1, false);
        return;
    case CommandId::SaveAs:
        SaveDocument(-1, true);
        return;
    case CommandId::SaveAll:
        return SaveAll();
    case CommandId::Close:
        return CloseDocument(-1, false);
    case CommandId::CloseAll:
        return CloseAll(false);
    case CommandId::SelectAll:
        return onActiveEditor(&DocumentEditor::selectAllText);
    case CommandId::Cut:
        return onActiveEditor(&DocumentEditor::cut);
    case CommandId::Copy:
        return onActiveEditor(&DocumentEditor::copy);
    case CommandId::Paste:
        return onActiveEditor(&DocumentEditor::paste);
    case CommandId::Preview:
        return PreviewDocument();
    case CommandId::Replace:
        return ToolButton1Click();
    case CommandId::About:
        (new TForm2())->show();
        return;
    case CommandId::Find:
        return openFindBar(false);
    case CommandId::FindReplace:
        return openFindBar(true);
    case CommandId::FindNext:
        return findAgain(false);
    case CommandId::FindPrevious:
        return findAgain(true);
    case CommandId::GoToLine:
        return openGoToLine();
    case CommandId::Validate:
        // The same parent widget goes to stepProblems below, which searches its direct children
        // for the panel. The two must stay in agreement, or the problem commands would not find
        // it.
        return validationPanel(PageControl1->parentWidget())->Validate();
    case CommandId::NextProblem:
        return stepProblems(PageControl1->parentWidget(), false);
    case CommandId::PreviousProblem:
        return stepProblems(PageControl1->parentWidget(), true);
    case CommandId::LivePreview:
        return toggleLivePreview(this);
    case CommandId::OpenFolder:
        return OpenFolder();
    case CommandId::FindInFiles:
        return openFindInFiles(false);
    case CommandId::ReplaceInFiles:
        return openFindInFiles(true);
    case CommandId::ShowCompletions:
        return onTypingHelp(&TypingHelp::showCompletions, "No completions here");
    case CommandId::ExpandAbbreviation:
        // Passes null for the note, so nothing is said when there is no abbreviation to expand.
        return onTypingHelp(&TypingHelp::expandAbbreviation, nullptr);
    case CommandId::ToggleComment:
        return onTypingHelp(&TypingHelp::toggleComment, "Plain text has no comments");
    case CommandId::GoToMatchingTag:
        return onTypingHelp(&TypingHelp::goToMatchingTag, "No tag with a partner at the caret");
    case CommandId::SelectElement:
        return onTypingHelp(&TypingHelp::selectElement, "No element around the caret");
    case CommandId::NewEmpty:
        // The commands for new documents share one call and differ in the starting text and in the
        // last argument, "html", "css" or "php".
        return NewDocument(QByteArray(), QString(), kHtml);
    case CommandId::NewDefault:
        // The default template is chosen by its name, so its position in the list of templates
        // does not matter.
        return NewDocument(templateText(QStringLiteral("XHTML 1.0 Transitional")), QString(), kHtml);
    case CommandId::NewTemplate:
        // Here arg is a position in documentTemplates(), so the command table and the template
        // list must agree on order and length.
        return NewDocument(templateText(documentTemplates().at(c.arg).name), QString(), kHtml);
    case CommandId::NewCss:
        return NewDocument(QByteArray(), QString(), QStringLiteral("css"));
    case CommandId::NewPhp:
        return NewDocument(QByteArray(), QString(), QStringLiteral("php"));
    case CommandId::Snippet:
        // As with the templates, arg must be a valid position in snippetTable().
        return runSnippet(snippetTable().at(c.arg));
    case CommandId::ChooseColor:
        // The three colour commands call the colour tool's own methods, so a shortcut or palette
        // row acts on the same colour the panel shows.
        return ToolPanel->Panel4->ColorButton1Click();
    case CommandId::CopyColor:
        return ToolPanel->Panel4->Label5Click();
    case CommandId::SendColor:
        return ToolPanel->Panel4->Label6Click();
    case CommandId::CommandPalette:
        return commandPalette()->open();
    case CommandId::NextTab:
        // stepTab gets the current index, the number of tabs and a direction of 1 or -1; its
        // result becomes the current tab.
        return PageControl1->setCurrentIndex(stepTab(PageControl1->currentIndex(), PageControl1->count(), 1));
    case CommandId::PreviousTab:
        return PageControl1->setCurrentIndex(stepTab(PageControl1->currentIndex(), PageControl1->count(), -1));
    case CommandId::ShowTab:
        // Tabs are counted from 1 in arg and from 0 in the control. With five tabs an arg of 3
        // shows index 2; with two tabs it does nothing.
        if (c.arg <= PageControl1->count()) {
            PageControl1->setCurrentIndex(c.arg - 1);
        }
        return;
    }
}
