/*
 * Draws search matches and the search scope as Scintilla indicators. Matches are marked only for
 * the text in view and marked again when the view or the text changes, within a time limit. The
 * scope is not kept in a variable: its indicator in the document is the record, which Scintilla
 * moves along with edits, and reading the scope means looking for the marked range.
 */
#include "platform/matchmarks.h"

#include "platform/documenteditor.h"

namespace
{
using S = QsciScintillaBase;

// Indicator numbers of our own (the word marks of Alt+M use 8).
constexpr unsigned long kMatchIndicator = 9;
// This must differ from the match indicator: clearing the match marks would otherwise wipe the
// scope.
constexpr unsigned long kScopeIndicator = 10;
// Past this many bytes in view (very long lines), only the part around the visible columns is
// searched.
constexpr qint64 kWideView = 1 << 20;
// In bytes: 4096 are added on either side of the visible columns, so matches that begin or end a
// little outside are still found.
constexpr qint64 kWideMargin = 1 << 12;
// The time marking may take; a costly regular expression leaves the rest of the view unmarked.
constexpr int kMarkingMs = 30;

long sci(DocumentEditor *editor, unsigned int message, qint64 w = 0, qint64 l = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l));
}

// Clears the whole document, since marks made for earlier views stay behind when the text is
// scrolled.
void clearIndicator(DocumentEditor *editor, unsigned long indicator)
{
    sci(editor, S::SCI_SETINDICATORCURRENT, static_cast<qint64>(indicator));
    sci(editor, S::SCI_INDICATORCLEARRANGE, 0, editor->length());
}

// The text in view: the lines shown, narrowed to the visible columns where lines are very long.
TextMatch viewRange(DocumentEditor *editor)
{
    const long first = sci(editor, S::SCI_DOCLINEFROMVISIBLE, sci(editor, S::SCI_GETFIRSTVISIBLELINE));
    const long last = std::min(first + sci(editor, S::SCI_LINESONSCREEN) + 1, sci(editor, S::SCI_GETLINECOUNT) - 1);
    TextMatch view { sci(editor, S::SCI_POSITIONFROMLINE, first), sci(editor, S::SCI_GETLINEENDPOSITION, last) };
    if (view.end - view.start > kWideView) {
        const QRect r = editor->viewport()->rect();
        const qint64 left = sci(editor, S::SCI_POSITIONFROMPOINT, r.left(), r.top());
        const qint64 right = sci(editor, S::SCI_POSITIONFROMPOINT, r.right(), r.bottom());
        // The margin may reach past the lines in view, so both ends are held inside the range
        // found above.
        view = { std::max(view.start, left - kWideMargin), std::min(view.end, right + kWideMargin) };
    }
    return view;
}
}

MatchMarks::MatchMarks(QObject *parent)
    : QObject(parent)
{
}

MatchMarks::~MatchMarks()
{
    unmark();
}

// Connections go first, so that clearing the marks cannot set off a refresh.
void MatchMarks::unmark()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections)) {
        disconnect(c);
    }
    m_connections.clear();
    if (m_editor) {
        clearIndicator(m_editor, kMatchIndicator);
    }
    m_editor = nullptr;
}

void MatchMarks::show(DocumentEditor *editor, const SearchPattern &pattern)
{
    // This also drops the old connections; without it, showing a second pattern would refresh
    // twice for each change.
    unmark();
    m_pattern = pattern;
    if (!editor || pattern.text.isEmpty()) {
        return;
    }
    m_editor = editor;
    sci(editor, S::SCI_INDICSETSTYLE, kMatchIndicator, S::INDIC_ROUNDBOX);
    editor->SendScintilla(S::SCI_INDICSETFORE, kMatchIndicator, QColor(0xE0, 0x9A, 0x00));
    sci(editor, S::SCI_INDICSETALPHA, kMatchIndicator, 90);
    sci(editor, S::SCI_INDICSETUNDER, kMatchIndicator, 1);
    m_connections << connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // Changes of the selection alone are ignored, as they move no match.
        if (updated & (S::SC_UPDATE_CONTENT | S::SC_UPDATE_V_SCROLL | S::SC_UPDATE_H_SCROLL)) {
            refresh(false);
        }
    });
    m_connections << connect(editor, &DocumentEditor::edited, this, [this] { refresh(true); });
    // Forced, because m_marked may still describe this same view from an earlier pattern.
    refresh(true);
}

// Marks the matches in view, unless the view and the text are as they were when last marked.
void MatchMarks::refresh(bool force)
{
    if (!m_editor) {
        return;
    }
    DocumentEditor *editor = m_editor;
    const TextMatch view = viewRange(editor);
    const qint64 length = editor->length();
    // An edit that keeps the length, such as one letter typed over another, passes this test
    // unseen; the edited signal covers it by forcing.
    if (!force && view == m_marked && length == m_markedLength) {
        return;
    }
    m_marked = view;
    m_markedLength = length;
    // The target and search flags belong to whoever searches next; leave them as they were.
    const long targetStart = sci(editor, S::SCI_GETTARGETSTART);
    const long targetEnd = sci(editor, S::SCI_GETTARGETEND);
    const long flags = sci(editor, S::SCI_GETSEARCHFLAGS);
    sci(editor, S::SCI_SETINDICATORCURRENT, static_cast<qint64>(kMatchIndicator));
    // Only the view is cleared, so old marks elsewhere last until they come into view or unmark
    // runs.
    sci(editor, S::SCI_INDICATORCLEARRANGE, view.start, view.end - view.start);
    SearchBudget budget { QDeadlineTimer(kMarkingMs) };
    forEachMatch(
        editor, m_pattern, view.start, view.end, false,
        [editor](const TextMatch &m) {
            // An empty match has length 0 and so shows no mark.
            sci(editor, S::SCI_INDICATORFILLRANGE, m.start, m.end - m.start);
            return true;
        },
        &budget);
    sci(editor, S::SCI_SETSEARCHFLAGS, flags);
    sci(editor, S::SCI_SETTARGETRANGE, targetStart, targetEnd);
}

void setSearchScope(DocumentEditor *editor, qint64 from, qint64 to)
{
    clearIndicator(editor, kScopeIndicator);
    sci(editor, S::SCI_INDICATORFILLRANGE, from, to - from);
}

// Hiding changes only the style: the range stays marked, and searchScope still finds it.
void showSearchScope(DocumentEditor *editor, bool visible)
{
    sci(editor, S::SCI_INDICSETSTYLE, kScopeIndicator, visible ? S::INDIC_STRAIGHTBOX : S::INDIC_HIDDEN);
    editor->SendScintilla(S::SCI_INDICSETFORE, kScopeIndicator, QColor(0x40, 0x80, 0xC0));
    sci(editor, S::SCI_INDICSETALPHA, kScopeIndicator, 30);
    sci(editor, S::SCI_INDICSETUNDER, kScopeIndicator, 1);
}

void clearSearchScope(DocumentEditor *editor)
{
    clearIndicator(editor, kScopeIndicator);
}

std::optional<TextMatch> searchScope(DocumentEditor *editor)
{
    const qint64 length = editor->length();
    auto marked = [editor](qint64 pos) { return sci(editor, S::SCI_INDICATORVALUEAT, kScopeIndicator, pos) != 0; };
    // The end of an unmarked run is where the marked one starts. With bytes 20 to 50 marked,
    // position 0 is unmarked and its run ends at 20; the run at 20 then ends at 50.
    const qint64 start = marked(0) ? 0 : sci(editor, S::SCI_INDICATOREND, kScopeIndicator, 0);
    // With nothing marked, start is either the end of the text or an unmarked position; both mean
    // no scope.
    if (start >= length || !marked(start)) {
        return std::nullopt;
    }
    return TextMatch { start, sci(editor, S::SCI_INDICATOREND, kScopeIndicator, start) };
}
