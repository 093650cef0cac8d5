// Colouring in the background: the component colours text only when it is first shown, so the first
// jump to the end of a large document would colour all of it while the user waits. Instead the
// document is coloured from where its colouring stops (the end of the view after opening, the line
// of an edit) to its end, a slice of a few milliseconds at a time between events.
#include "platform/documenteditor.h"

#include <QElapsedTimer>

#include <algorithm>

namespace
{
// The work of one slice, and of one call to the lexer within it (a line longer than that is
// coloured where it is shown).
constexpr qint64 kSliceNs = 4'000'000;
constexpr qint64 kCallNs = 1'000'000;
// The most bytes a call colours: a longer line is coloured a piece at a time where the lexer can
// start again within it, and otherwise waits until it is shown.
constexpr qint64 kMaxCallBytes = 64 << 10;
// Beyond this much text not yet coloured, the view is coloured provisionally (see colourView).
constexpr qint64 kNearBytes = 256 << 10;
// How far above the view a provisional colouring may start.
constexpr qint64 kSafeSearchBytes = 64 << 10;
}

// Whether a line may start a provisional colouring: it begins (after blanks) with a tag, a closing
// tag or a comment, where HTML is most likely in its plain state.
bool DocumentEditor::startsWithTag(long line) const
{
    const qint64 start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const qint64 end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const qint64 n = std::min<qint64>(end - start, 256);
    const char *p = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), static_cast<long>(n)));
    qint64 i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t')) {
        ++i;
    }
    if (i + 1 >= n || p[i] != '<') {
        return false;
    }
    const char c = p[i + 1];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!';
}

// Before a paint: when the lines in view lie far beyond where the colouring has got to, they are
// coloured provisionally, from the nearest line above them that starts with a tag, and the paint is
// told they are coloured, so that it does not colour everything before them first. Returns where
// the colouring had got to, to be put back after the paint (the background colouring then reaches
// the view in its turn and corrects what differs, in place), or -1.
qint64 DocumentEditor::colourView()
{
    const qint64 styled = SendScintilla(SCI_GETENDSTYLED);
    const qint64 end = length();
    if (!m_lexer || styled >= end) {
        return -1;
    }
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long first = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top));
    const long last
        = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top + SendScintilla(SCI_LINESONSCREEN) + 1));
    const qint64 viewEnd
        = last + 2 < lines ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last + 2)) : end;
    const qint64 viewStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    if (viewEnd <= styled) {
        return -1;
    }
    const long styledLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    const qint64 styledFrom = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(styledLine));
    qint64 safe = styledFrom;
    // Near enough to colour for good (the component would colour only a part of it now), or no
    // line to start from above the view but where the colouring has got to.
    if (viewEnd - styled > kNearBytes) {
        long from = first;
        while (from > 0 && !startsWithTag(from)
            && viewStart - SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(from - 1))
                <= kSafeSearchBytes) {
            --from;
        }
        safe = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(from));
    }
    if (safe <= styledFrom) {
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(styledFrom), static_cast<long>(viewEnd));
        return -1;
    }
    if (m_provisionalFrom < 0 || safe < m_provisionalFrom || viewEnd > m_provisionalTo) {
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(safe), static_cast<long>(viewEnd));
        m_provisionalFrom = safe;
        m_provisionalTo = viewEnd;
    }
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(viewEnd), 0L);
    return styled;
}

// Where the lexer starts again when asked to colour a line from `from` (its start) while the
// colouring has got to `styled` within it: the last place it recorded before that (the HTML lexer
// records them on long lines, see the component's patch), the line's start when none is needed,
// or -1 when it records none there.
qint64 DocumentEditor::restartWithin(qint64 from, qint64 styled) const
{
    // The component's private call that asks the lexer for such a place, and the room it leaves
    // before where the styles stop holding.
    constexpr unsigned long kSafePointCall = 0x5afe;
    constexpr qint64 kLookAhead = 1024;
    qint64 at = styled - kLookAhead;
    if (at <= from) {
        return from;
    }
    if (!SendScintilla(SCI_PRIVATELEXERCALL, kSafePointCall, &at) || at <= from) {
        return -1;
    }
    return at;
}

// Starts colouring the rest of the document in the background, if there is any left to colour.
void DocumentEditor::queueBackgroundStyling()
{
    if (!m_lexer || m_styleTimer.isActive()) {
        return;
    }
    const qint64 styled = SendScintilla(SCI_GETENDSTYLED);
    if (styled == m_styleBlockedAt || styled >= length()) {
        return;
    }
    m_styleTimer.start(0);
}

// One slice: calls to the lexer, each from the start of the first line not coloured to the end of
// a line, until the slice's time is used up.
void DocumentEditor::styleSlice()
{
    const qint64 end = length();
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < kSliceNs) {
        const qint64 styled = SendScintilla(SCI_GETENDSTYLED);
        if (!m_lexer || styled >= end) {
            m_styleTimer.stop();
            return;
        }
        const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
        const qint64 from = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const qint64 want = std::max<qint64>(m_styleBytesPerMs * kCallNs / 1'000'000, 1);
        const long lines = SendScintilla(SCI_GETLINECOUNT);
        const long last = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::min(from + want, end)));
        qint64 to = last + 1 < lines ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last + 1)) : end;
        qint64 lexedFrom = from;
        if (to - from > std::max(want, kMaxCallBytes)) {
            if (last > line) {
                // Up to the start of the long line.
                to = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last));
            } else {
                // A long line: a piece of it, where the lexer starts again near where the colouring
                // stopped; otherwise it is left for the paint that shows it.
                lexedFrom = restartWithin(from, styled);
                if (lexedFrom < 0 || styled - lexedFrom > kMaxCallBytes) {
                    m_styleBlockedAt = styled;
                    m_styleTimer.stop();
                    return;
                }
                to = std::min(to, styled + want);
            }
        }
        const qint64 t0 = clock.nsecsElapsed();
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(from), static_cast<long>(to));
        const qint64 took = std::max<qint64>(clock.nsecsElapsed() - t0, 1000);
        // What the lexer colours in a millisecond, smoothed.
        const qint64 rate = (to - lexedFrom) * 1'000'000 / took;
        m_styleBytesPerMs = std::clamp<qint64>((m_styleBytesPerMs * 3 + rate) / 4, 1 << 10, 1 << 20);
    }
}
