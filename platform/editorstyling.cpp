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
// The most bytes a call colours: a longer line waits until it is shown.
constexpr qint64 kMaxCallBytes = 64 << 10;
}

// Starts colouring the rest of the document in the background, if there is any left to colour.
void DocumentEditor::queueBackgroundStyling()
{
    if (!m_lexer || m_styleTimer.isActive() || m_styleBlockedAt == SendScintilla(SCI_GETENDSTYLED)
        || SendScintilla(SCI_GETENDSTYLED) >= length()) {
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
        if (to - from > std::max(want, kMaxCallBytes)) {
            if (last == line) {
                // A long line: left for the paint that shows it.
                m_styleBlockedAt = styled;
                m_styleTimer.stop();
                return;
            }
            // Up to the start of the long line.
            to = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last));
        }
        const qint64 t0 = clock.nsecsElapsed();
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(from), static_cast<long>(to));
        const qint64 took = std::max<qint64>(clock.nsecsElapsed() - t0, 1000);
        // What the lexer colours in a millisecond, smoothed.
        const qint64 rate = (to - from) * 1'000'000 / took;
        m_styleBytesPerMs = std::clamp<qint64>((m_styleBytesPerMs * 3 + rate) / 4, 1 << 10, 1 << 20);
    }
}
