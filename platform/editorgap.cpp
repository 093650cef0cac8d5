// The editor on documents of many megabytes: the component keeps the text, and a style byte for
// each character, in buffers with one gap, which every edit first moves to its place. The first
// key typed after a far caret move (or after opening) would move tens of megabytes there; the
// gap is moved to the caret while the program is idle instead.
#include "platform/documenteditor.h"

#include <QTimer>

#include <cstdlib>

namespace
{
// Below this, moving the gap costs well under a millisecond.
constexpr qint64 kLargeDocument = 8 << 20;
// The gap is moved again once the caret is this far from it.
constexpr qint64 kGapSlack = 1 << 16;
// Any edit lays out the whole of its line again: on a long line that costs more than it saves.
constexpr long kShortLine = 1 << 16;
}

// Whether the gaps need moving to the caret: a large document, the caret far from either gap. The
// text's gap also moves when a range across it is read (a search, a check, a save), so the component
// is asked where it is; the style bytes' gap moves with edits alone, which are followed.
bool DocumentEditor::gapFarFromCaret() const
{
    if (length() < kLargeDocument) {
        return false;
    }
    const qint64 caret = SendScintilla(SCI_GETCURRENTPOS);
    const qint64 textGap = SendScintilla(SCI_GETGAPPOSITION);
    return std::abs(caret - textGap) >= kGapSlack || m_gapAt < 0 || std::abs(caret - m_gapAt) >= kGapSlack;
}

// The caret moved: most often by typing, which has just put the gap there, so the timer is only
// started when the gap is far.
void DocumentEditor::queueGapToCaret()
{
    if (m_gapQueued || !gapFarFromCaret()) {
        return;
    }
    m_gapQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_gapQueued = false;
        moveGapToCaret();
    });
}

// Moves the gap by an edit that changes nothing: a character put in at the caret and taken out
// again, unrecorded for undo and unannounced, so the text, the caret, the undo history and the
// modified state stay as they were. Only where that holds: one empty selection, no virtual space,
// a document that can be edited.
void DocumentEditor::moveGapToCaret()
{
    // The caret may have moved again since the move was queued.
    if (!gapFarFromCaret()) {
        return;
    }
    const qint64 caret = SendScintilla(SCI_GETCURRENTPOS);
    if (SendScintilla(SCI_GETREADONLY) || SendScintilla(SCI_GETSELECTIONS) != 1 || !SendScintilla(SCI_GETSELECTIONEMPTY)
        || SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) > 0
        || SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0UL) > 0) {
        return;
    }
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    if (SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line)) > kShortLine) {
        return;
    }
    flushPending();
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(caret), "x");
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(caret), 1L);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    m_gapAt = caret;
}
