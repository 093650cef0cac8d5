// What the find bar does: open and close, find as the user types, step through the matches,
// replace; the marks and the count follow every change.
#include "app/findbar.h"
#include "core/regexsyntax.h"
#include "core/searchtext.h"
#include "platform/delayedprogress.h"
#include "platform/documenteditor.h"
#include "platform/matchcounter.h"
#include "platform/matchmarks.h"
#include "platform/replace.h"
#include "platform/windowlook.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace
{
TextMatch wordAtCaret(DocumentEditor *editor)
{
    const qint64 caret = editor->caretPosition();
    return { editor->wordStartAt(caret), editor->wordEndAt(caret) };
}
}

// The field is filled from the document only as the bar opens: Ctrl+F or Ctrl+H on an open bar
// keeps what the user typed there.
void FindBar::openBar(bool withReplace)
{
    if (!isVisible()) {
        m_undoesDocument = false;
        if (DocumentEditor *e = editor()) {
            fillFromDocument(e);
        }
    }
    replaceRow->setVisible(withReplace);
    show();
    if (m_editor) {
        showSearchScope(m_editor, true);
    }
    noteLabel->clear();
    findText->setFocus();
    findText->selectAll();
    searchAsTyped();
}

// The find field takes the selection or the word at the caret; the search starts there.
void FindBar::fillFromDocument(DocumentEditor *e)
{
    const TextMatch selection = selectionOf(e);
    const TextMatch word = selection.start == selection.end ? wordAtCaret(e) : TextMatch { 0, 0 };
    const QByteArray selected = e->bytesRange(selection.start, selection.end);
    if (const std::optional<QByteArray> prefill = findPrefill(selected, e->bytesRange(word.start, word.end))) {
        m_prefillBytes = *prefill;
        findText->setText(QString::fromUtf8(*prefill));
        m_prefillText = findText->text();
    }
    // A selection over several lines is what "In selection" searches.
    if (inSelection->isChecked() && (selected.contains('\n') || selected.contains('\r'))) {
        setSearchScope(e, selection.start, selection.end);
    }
    m_origin = word.start < word.end ? word.start : selection.start;
    m_selected = selection;
}

void FindBar::findAgain(bool backwards)
{
    if (pattern().text.isEmpty()) {
        openBar(false);
        return;
    }
    if (!isVisible()) {
        show();
        if (DocumentEditor *e = editor()) {
            showSearchScope(e, true);
        }
    }
    step(backwards);
}

void FindBar::closeBar()
{
    m_finder->stop();
    m_counter->stop();
    m_marks->clear();
    hide();
    if (DocumentEditor *e = editor()) {
        showSearchScope(e, false);
        e->setFocus();
    }
}

void FindBar::followActiveEditor()
{
    m_finder->stop();
    if (!isVisible()) {
        return;
    }
    editor();
    setNotFound(false);
    noteLabel->clear();
    refreshMarksAndCount();
}

// Finds from where the search started, so each letter typed narrows the same search; a selection
// the user moved in the meantime starts it afresh.
void FindBar::searchAsTyped()
{
    DocumentEditor *e = editor();
    if (!e) {
        return;
    }
    m_finder->stop();
    if (pattern().text.isEmpty()) {
        setNotFound(false);
        noteLabel->clear();
        refreshMarksAndCount();
        return;
    }
    if (showInvalid()) {
        return;
    }
    const TextMatch selection = selectionOf(e);
    if (!(selection == m_selected)) {
        m_origin = selection.start;
    }
    startSearch(e, m_origin, false, false);
}

// The next match after the selection, or the previous one before it.
void FindBar::step(bool backwards)
{
    DocumentEditor *e = editor();
    if (!e || pattern().text.isEmpty() || showInvalid()) {
        return;
    }
    const TextMatch selection = selectionOf(e);
    startSearch(e, backwards ? selection.start : selection.end, backwards, true);
}

// A step passes over an empty match at the selection (a regular expression such as ^). Until a
// long search has its answer, the bar says it is searching.
void FindBar::startSearch(DocumentEditor *editor, qint64 origin, bool backwards, bool stepping)
{
    m_stepping = stepping;
    m_searchBackwards = backwards;
    const TextMatch skip = stepping ? selectionOf(editor) : TextMatch { -1, -1 };
    m_finder->start(editor, pattern(), scopeOf(editor), origin, backwards, skip);
    if (m_finder->isSearching()) {
        noteLabel->setText(QStringLiteral("Searching…"));
    }
}

void FindBar::showResult(const MatchFinder::Result &result)
{
    DocumentEditor *e = editor();
    if (!e) {
        return;
    }
    if (result.match) {
        select(e, *result.match);
        if (m_stepping) {
            m_origin = result.match->start;
        }
    }
    if (result.end != SearchEnd::Complete) {
        showTooCostly();
        return;
    }
    showFound(result.match.has_value(), result.wrapped, m_searchBackwards);
    refreshMarksAndCount();
}

// An invalid regular expression: the bar says why, and searches nothing.
bool FindBar::showInvalid()
{
    const QString error = regexError(pattern());
    if (error.isEmpty()) {
        return false;
    }
    m_finder->stop();
    m_counter->stop();
    m_marks->clear();
    countLabel->clear();
    setNotFound(true);
    noteLabel->setText(invalidRegexText(error));
    return true;
}

void FindBar::showTooCostly()
{
    m_finder->stop();
    m_counter->stop();
    countLabel->clear();
    setNotFound(false);
    noteLabel->setText(tooCostlyText());
}

void FindBar::select(DocumentEditor *editor, const TextMatch &match)
{
    editor->selectRange(match.start, match.end);
    m_selected = match;
    editor->settle();
}

void FindBar::showFound(bool found, bool wrapped, bool backwards)
{
    setNotFound(!found);
    if (!found) {
        noteLabel->setText(QStringLiteral("Not found"));
    } else if (wrapped) {
        noteLabel->setText(backwards ? QStringLiteral("Wrapped to the bottom") : QStringLiteral("Wrapped to the top"));
    } else {
        noteLabel->clear();
    }
}

void FindBar::setNotFound(bool notFound)
{
    showFieldRejected(findText, notFound);
}

void FindBar::refreshMarksAndCount()
{
    DocumentEditor *e = editor();
    const SearchPattern p = pattern();
    if (!e || p.text.isEmpty() || !regexError(p).isEmpty()) {
        m_marks->clear();
        m_counter->stop();
        countLabel->clear();
        return;
    }
    m_marks->show(e, p);
    refreshCount();
}

// Counts the matches again; the selection is the one whose number is shown when it is a match.
void FindBar::refreshCount()
{
    DocumentEditor *e = editor();
    const SearchPattern p = pattern();
    if (!e || p.text.isEmpty() || !regexError(p).isEmpty()) {
        return;
    }
    const TextMatch scope = scopeOf(e);
    countLabel->setText(QStringLiteral("…"));
    m_counter->start(e, p, scope.start, scope.end, selectionOf(e));
}

void FindBar::optionsChanged()
{
    if (isVisible()) {
        searchAsTyped();
    }
}

// Ticking "In selection" keeps the selection of that moment as the scope; the matches selected
// afterwards do not change it.
void FindBar::inSelectionToggled(bool on)
{
    if (DocumentEditor *e = editor()) {
        const TextMatch selection = selectionOf(e);
        if (!on) {
            clearSearchScope(e);
        } else if (selection.start < selection.end) {
            setSearchScope(e, selection.start, selection.end);
            showSearchScope(e, isVisible());
            m_origin = selection.start;
            m_selected = selection;
        }
    }
    optionsChanged();
}

// Replaces the selected match, then finds the next one; without a match selected, only finds.
void FindBar::replaceCurrent()
{
    DocumentEditor *e = editor();
    const SearchPattern p = pattern();
    if (!e || p.text.isEmpty() || showInvalid()) {
        return;
    }
    const TextMatch selection = selectionOf(e);
    const TextMatch scope = scopeOf(e);
    const bool scoped = inSelection->isChecked() && searchScope(e).has_value();
    if (const std::optional<qint64> end = replaceMatch(e, p, selection, replacementBytes(e))) {
        m_undoesDocument = true;
        // Text put in at the edge of the scope stays inside it.
        if (scoped && scope.start <= selection.start && selection.end <= scope.end) {
            setSearchScope(e, scope.start, scope.end + (*end - selection.end));
        }
    }
    step(false);
}

void FindBar::replaceEverything()
{
    DocumentEditor *e = editor();
    const SearchPattern p = pattern();
    if (!e || p.text.isEmpty() || showInvalid()) {
        return;
    }
    m_finder->stop();
    const TextMatch scope = scopeOf(e);
    const bool scoped = inSelection->isChecked() && searchScope(e).has_value();
    qint64 newEnd = scope.end;
    // A run that takes long shows its progress, and its Cancel leaves the document as it was.
    DelayedProgress progress(QStringLiteral("Vellumark"), QStringLiteral("Replacing every match..."), m_progressDelay);
    const std::optional<qint64> count = replaceMatches(e, p, replacementBytes(e), scope.start, scope.end, &newEnd,
        [&progress](qint64 done, qint64 total) { return progress.advance(done, total); });
    if (!count) {
        noteLabel->setText(QStringLiteral("Replace All cancelled: nothing replaced"));
        return;
    }
    if (*count == kNotAllFound) {
        showTooCostly();
        return;
    }
    if (scoped) {
        setSearchScope(e, scope.start, newEnd);
    }
    m_undoesDocument = m_undoesDocument || *count > 0;
    m_selected = selectionOf(e);
    m_origin = m_selected.start;
    setNotFound(false);
    noteLabel->setText(replacedCountText(*count));
    refreshMarksAndCount();
}
