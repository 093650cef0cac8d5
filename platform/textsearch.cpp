#include "platform/textsearch.h"

#include "platform/documenteditor.h"
#include "platform/lineregex.h"

#include <QPointer>

namespace
{
using S = QsciScintillaBase;

// Characters that may begin before a range are told from up to three bytes before it.
constexpr qint64 kLookBehind = 3;

long sci(DocumentEditor *editor, unsigned int message, qint64 w = 0, qint64 l = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l));
}

// The document's bytes [from, to) in place, with up to kLookBehind bytes before them.
struct Window {
    QByteArrayView text;
    qint64 base = 0; // document position of text[0]
    qint64 skip = 0; // text[skip] is the document position `from`
};

Window windowOf(DocumentEditor *editor, qint64 from, qint64 to)
{
    const qint64 skip = std::min(from, kLookBehind);
    const qint64 base = from - skip;
    const auto *p = reinterpret_cast<const char *>(sci(editor, S::SCI_GETRANGEPOINTER, base, to - base));
    return { QByteArrayView(p, to - base), base, skip };
}

bool acceptable(DocumentEditor *editor, const SearchPattern &pattern, qint64 start, qint64 end)
{
    return !pattern.wholeWord || sci(editor, S::SCI_ISRANGEWORD, start, end) != 0;
}

// Literal texts: every match in text order, or from the last one back.
void forEachLiteral(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found)
{
    const Window w = windowOf(editor, from, to);
    const FoldedPattern folded(pattern.matchCase ? QByteArrayView() : QByteArrayView(pattern.text));
    auto first = [&](qint64 at) {
        return pattern.matchCase ? findExactFirst(w.text, pattern.text, at) : folded.findFirst(w.text, at);
    };
    auto last = [&](QByteArrayView text, qint64 startLimit) {
        return pattern.matchCase ? findExactLast(text, pattern.text, w.skip, startLimit)
                                 : folded.findLast(text, w.skip, startLimit);
    };
    qint64 at = w.skip;
    qint64 end = w.text.size();
    qint64 startLimit = end;
    for (;;) {
        const std::optional<TextMatch> m = backwards ? last(w.text.first(end), startLimit) : first(at);
        if (!m) {
            return;
        }
        const TextMatch hit { m->start + w.base, m->end + w.base };
        if (!acceptable(editor, pattern, hit.start, hit.end)) {
            at = m->start + 1;
            startLimit = m->start;
            continue;
        }
        if (!found(hit)) {
            return;
        }
        at = m->end;
        end = startLimit = m->start;
    }
}

constexpr qint64 kMatchesPerClockReading = 256;

// The groups of the regular-expression match met last, for matchGroups.
struct LastGroups {
    QPointer<DocumentEditor> editor;
    TextMatch match { -1, -1 };
    QList<TextMatch> groups;
};
LastGroups lastGroups;

struct RegexHit {
    TextMatch match;
    QList<TextMatch> groups; // in the document
};

// The match `m` that `regex` found last in the line starting at `lineStart`, with its groups when
// the expression has any.
RegexHit hitOf(const LineRegex &regex, TextMatch m, qint64 lineStart)
{
    RegexHit hit { { lineStart + m.start, lineStart + m.end }, {} };
    if (regex.groupCount() > 0) {
        hit.groups = regex.groups();
        for (TextMatch &g : hit.groups) {
            g = g.start < 0 ? g : TextMatch { lineStart + g.start, lineStart + g.end };
        }
    }
    return hit;
}

// The matches of one line lying inside [from, to), each search going on where the match before
// ended (past an empty match, a character further on). Stops early when `take` returns false.
SearchEnd lineMatches(DocumentEditor *editor, LineRegex &regex, long line, qint64 from, qint64 to,
    QDeadlineTimer deadline, SearchBudget *budget, const std::function<bool(const RegexHit &)> &take)
{
    const qint64 lineStart = sci(editor, S::SCI_POSITIONFROMLINE, line);
    const qint64 lineEnd = sci(editor, S::SCI_GETLINEENDPOSITION, line);
    const auto *p = reinterpret_cast<const char *>(sci(editor, S::SCI_GETRANGEPOINTER, lineStart, lineEnd - lineStart));
    const QByteArrayView text(p, lineEnd - lineStart);
    const qint64 lastEnd = std::min(to, lineEnd) - lineStart;
    qint64 met = 0;
    for (qint64 start = std::max(from, lineStart) - lineStart; start <= lastEnd;) {
        // The library looks at the deadline between the places it tries; where every place is a
        // match, it is looked at here.
        if (++met % kMatchesPerClockReading == 0 && deadline.hasExpired()) {
            budget->resumeAt = lineStart + start;
            return SearchEnd::OutOfTime;
        }
        TextMatch m;
        qint64 resume = 0;
        switch (regex.find(text, start, lastEnd, deadline, &m, &resume)) {
        case LineRegex::Outcome::NoMatch:
            return SearchEnd::Complete;
        case LineRegex::Outcome::TooCostly:
            return SearchEnd::TooCostly;
        case LineRegex::Outcome::OutOfTime:
            budget->resumeAt = lineStart + resume;
            return SearchEnd::OutOfTime;
        case LineRegex::Outcome::Match:
            break;
        }
        if (m.end > lastEnd) {
            return SearchEnd::Complete;
        }
        if (!take(hitOf(regex, m, lineStart))) {
            return SearchEnd::Complete;
        }
        start = m.end > m.start ? m.end : nextCharacter(text, m.start);
    }
    return SearchEnd::Complete;
}

// Regular expressions, matched by the library one line at a time, the whole line read for ^,
// \< and \>. Backwards, each line's matches are found forwards and met from the last one back;
// the deadline is then looked at between lines only.
SearchEnd forEachRegex(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found, SearchBudget *budget)
{
    LineRegex regex(pattern.text, pattern.matchCase);
    if (!regex.isValid()) {
        return SearchEnd::Invalid;
    }
    const QDeadlineTimer deadline = budget ? budget->deadline : QDeadlineTimer(QDeadlineTimer::Forever);
    const long first = sci(editor, S::SCI_LINEFROMPOSITION, from);
    const long last = sci(editor, S::SCI_LINEFROMPOSITION, to);
    bool going = true;
    auto meet = [&](const RegexHit &hit) {
        if (!acceptable(editor, pattern, hit.match.start, hit.match.end)) {
            return true;
        }
        lastGroups = { editor, hit.match, hit.groups };
        going = found(hit.match);
        return going;
    };
    for (long i = 0; going && i <= last - first; ++i) {
        const long line = backwards ? last - i : first + i;
        if (i > 0 && deadline.hasExpired()) {
            budget->resumeAt = backwards ? std::min<qint64>(to, sci(editor, S::SCI_GETLINEENDPOSITION, line))
                                         : sci(editor, S::SCI_POSITIONFROMLINE, line);
            return SearchEnd::OutOfTime;
        }
        SearchEnd end = SearchEnd::Complete;
        if (!backwards) {
            end = lineMatches(editor, regex, line, from, to, deadline, budget, meet);
        } else {
            QList<RegexHit> hits;
            end = lineMatches(editor, regex, line, from, to, QDeadlineTimer(QDeadlineTimer::Forever), budget,
                [&hits](const RegexHit &hit) {
                    hits.append(hit);
                    return true;
                });
            qsizetype k = hits.size();
            while (end == SearchEnd::Complete && k > 0 && meet(hits.at(--k))) { }
        }
        if (end != SearchEnd::Complete) {
            return end;
        }
    }
    return SearchEnd::Complete;
}
}

SearchEnd forEachMatch(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found, SearchBudget *budget)
{
    from = std::clamp<qint64>(from, 0, editor->length());
    to = std::clamp<qint64>(to, from, editor->length());
    if (pattern.text.isEmpty()) {
        return SearchEnd::Complete;
    }
    if (pattern.regularExpression) {
        return forEachRegex(editor, pattern, from, to, backwards, found, budget);
    }
    forEachLiteral(editor, pattern, from, to, backwards, found);
    return SearchEnd::Complete;
}

std::optional<TextMatch> findMatch(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to,
    bool backwards, SearchEnd *end, SearchBudget *budget)
{
    std::optional<TextMatch> first;
    const SearchEnd how = forEachMatch(
        editor, pattern, from, to, backwards,
        [&first](const TextMatch &m) {
            first = m;
            return false;
        },
        budget);
    if (end) {
        *end = how;
    }
    return first;
}

QList<QByteArray> matchGroups(DocumentEditor *editor, const TextMatch &match)
{
    QList<QByteArray> groups { editor->bytesRange(match.start, match.end) };
    const bool known = lastGroups.editor == editor && lastGroups.match == match;
    for (int i = 0; i < 9; ++i) {
        const TextMatch g = known ? lastGroups.groups.value(i, TextMatch { -1, -1 }) : TextMatch { -1, -1 };
        groups.append(g.start < 0 ? QByteArray() : editor->bytesRange(g.start, g.end));
    }
    return groups;
}

QString regexError(const SearchPattern &pattern)
{
    return pattern.regularExpression ? LineRegex(pattern.text, pattern.matchCase).error() : QString();
}

qint64 matchReach(DocumentEditor *editor, const SearchPattern &pattern, qint64 origin, bool backwards)
{
    if (!pattern.regularExpression) {
        const qint64 longest = pattern.matchCase ? pattern.text.size() : FoldedPattern(pattern.text).longestMatch();
        return std::max<qint64>(longest - 1, 0);
    }
    const qint64 line = sci(editor, S::SCI_LINEFROMPOSITION, origin);
    return backwards ? origin - sci(editor, S::SCI_POSITIONFROMLINE, line)
                     : sci(editor, S::SCI_GETLINEENDPOSITION, line) - origin;
}
