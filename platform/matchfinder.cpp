/*
 * Runs a search as a list of legs, each a range of the text, and reports one result through a
 * signal. The current leg and its narrowed range are kept between slices, so a search out of time
 * goes on from the timer where it stopped. Because the first slice runs inside the start call, the
 * signal may come before that call returns.
 */
#include "platform/matchfinder.h"

#include "platform/documenteditor.h"

MatchFinder::MatchFinder(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &MatchFinder::slice);
}

void MatchFinder::start(DocumentEditor *editor, const SearchPattern &pattern, TextMatch scope, qint64 origin,
    bool backwards, TextMatch skip)
{
    stop();
    m_editor = editor;
    m_pattern = pattern;
    m_backwards = backwards;
    // Only an empty match is skipped; {-1, -1} equals no real match, so it turns skipping off.
    m_skip = skip.start == skip.end ? skip : TextMatch { -1, -1 };
    m_legs = searchLegs(origin, scope.start, scope.end, backwards, matchReach(editor, pattern, origin, backwards));
    m_leg = 0;
    slice();
}

void MatchFinder::stop()
{
    m_timer.stop();
}

// Searches the legs in turn until a match, the end of the last leg or the slice's deadline.
void MatchFinder::slice()
{
    if (!m_editor) {
        stop();
        return;
    }
    SearchBudget budget { QDeadlineTimer(kSliceMs) };
    for (; m_leg < m_legs.size(); ++m_leg) {
        SearchLeg &leg = m_legs[m_leg];
        std::optional<TextMatch> found;
        const SearchEnd end = forEachMatch(
            m_editor, m_pattern, leg.from, leg.to, m_backwards,
            [&](const TextMatch &m) {
                if (m == m_skip) {
                    return true;
                }
                found = m;
                return false;
            },
            &budget);
        if (found) {
            finish({ found, leg.wrapped, SearchEnd::Complete });
            return;
        }
        // A backwards search shrinks its leg from the end, a forwards one from the start.
        if (end == SearchEnd::OutOfTime) {
            (m_backwards ? leg.to : leg.from) = budget.resumeAt;
            m_timer.start();
            return;
        }
        if (end != SearchEnd::Complete) {
            finish({ std::nullopt, false, end });
            return;
        }
    }
    finish({});
}

void MatchFinder::finish(const Result &result)
{
    // Stopping comes before the signal, so a receiver may start a new search without its timer
    // being stopped afterwards.
    stop();
    Q_EMIT finished(result);
}
