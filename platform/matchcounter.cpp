#include "platform/matchcounter.h"

#include "platform/documenteditor.h"

MatchCounter::MatchCounter(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &MatchCounter::slice);
}

void MatchCounter::start(
    DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, TextMatch current)
{
    stop();
    m_editor = editor;
    m_pattern = pattern;
    m_pos = from;
    m_to = to;
    m_wanted = current;
    m_total = 0;
    m_current = 0;
    const qint64 sliceBytes = pattern.regularExpression ? kRegexSlice : kLiteralSlice;
    if (to - from <= sliceBytes) {
        slice();
        return;
    }
    m_timer.start(kPauseMs);
}

void MatchCounter::stop()
{
    m_timer.stop();
}

// Counts the matches that start in the next slice (a regular expression: those met before the
// slice's time is up). A literal search runs on as far as a match starting in the slice can
// reach, so a slice boundary never splits or hides a match.
void MatchCounter::slice()
{
    if (!m_editor) {
        stop();
        return;
    }
    m_timer.setInterval(0);
    if (m_pattern.regularExpression) {
        regexSlice();
        return;
    }
    const qint64 sliceEnd = std::min(m_to, m_pos + kLiteralSlice);
    const qint64 searchEnd = std::min(m_to, sliceEnd + matchReach(m_editor, m_pattern, sliceEnd, false));
    qint64 next = sliceEnd;
    qint64 found = 0;
    forEachMatch(m_editor, m_pattern, m_pos, searchEnd, false, [&](const TextMatch &m) {
        if (m.start >= sliceEnd && sliceEnd < m_to) {
            return false;
        }
        ++m_total;
        if (m == m_wanted) {
            m_current = m_total;
        }
        // The next search starts where this one would have gone on.
        const qint64 after = m.end > m.start
            ? m.end
            : m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(m.start));
        if (++found == kSliceMatches && after < sliceEnd) {
            next = after;
            return false;
        }
        next = std::max(sliceEnd, after);
        return true;
    });
    m_pos = next;
    if (m_pos < m_to) {
        goOn();
        return;
    }
    stop();
    Q_EMIT counted(m_current, m_total);
}

void MatchCounter::goOn()
{
    if (!m_timer.isActive()) {
        m_timer.start(0);
    }
}

// Counts the matches met until the slice's time is up; the next slice goes on where this one
// stopped.
void MatchCounter::regexSlice()
{
    SearchBudget budget { QDeadlineTimer(kRegexSliceMs) };
    const SearchEnd end = forEachMatch(
        m_editor, m_pattern, m_pos, m_to, false,
        [this](const TextMatch &m) {
            ++m_total;
            if (m == m_wanted) {
                m_current = m_total;
            }
            return true;
        },
        &budget);
    if (end == SearchEnd::OutOfTime) {
        m_pos = budget.resumeAt;
        goOn();
        return;
    }
    stop();
    if (end == SearchEnd::Complete) {
        Q_EMIT counted(m_current, m_total);
    } else {
        Q_EMIT tooCostly();
    }
}
