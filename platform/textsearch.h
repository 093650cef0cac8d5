#pragma once

#include "platform/foldedsearch.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DocumentEditor;

// What to look for in a document, and how.
struct SearchPattern {
    QByteArray text;
    bool matchCase = false;
    // Only matches that are whole words, as the editor tells words.
    bool wholeWord = false;
    // A regular expression in the syntax the README lists (platform/lineregex.h).
    bool regularExpression = false;
};

// The search engine over an editor's bytes. A literal text is matched as bytes (NUL and bytes
// outside UTF-8 included), starting where a character starts, with letter case ignored in every
// script unless it must match. A regular expression (platform/lineregex.h) is matched one line at
// a time, the whole line read for ^, \< and \>, ignoring the case of ASCII letters only; a match
// starts where a character starts and ends where one ends. Nothing matches an empty text.
//
// The matches of a range are found from its start on, each search going on where the match before
// ended, or a character further on past an empty match (an empty match after a longer one
// included). The count, the steps from match to match and Replace All all meet these same matches.

// How a run over the matches ended.
enum class SearchEnd {
    Complete, // every match was met, or `found` asked to stop
    TooCostly, // the regular expression is too costly on a line: the run stopped there
    OutOfTime, // the budget's deadline passed: the run can go on from its `resumeAt`
    Invalid, // the regular expression is invalid
};

// A time limit for a run over the matches of a regular expression (literal texts are not timed).
struct SearchBudget {
    QDeadlineTimer deadline { QDeadlineTimer::Forever };
    // After OutOfTime: forwards, where the run goes on (every match before it was met); backwards,
    // where the range of the rest of the run ends. Backwards, the deadline is looked at between
    // lines only.
    qint64 resumeAt = -1;
};

// The first match lying inside [from, to), or backwards the last one; `end`, when given, tells how
// the search ended.
std::optional<TextMatch> findMatch(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to,
    bool backwards, SearchEnd *end = nullptr, SearchBudget *budget = nullptr);

// Calls `found` for each match lying inside [from, to), from the first onwards (backwards: from
// the last one back), until it returns false. For a regular expression, `found` may read the groups
// of its match (matchGroups).
SearchEnd forEachMatch(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found, SearchBudget *budget = nullptr);

// The whole match and its groups \1 to \9 (empty where there is none), for the regular-expression
// match met last.
QList<QByteArray> matchGroups(DocumentEditor *editor, const TextMatch &match);

// Why the pattern's regular expression is invalid; empty when it is valid or no expression.
QString regexError(const SearchPattern &pattern);

// How far a match found from `origin` may run over it: the longest literal match less one; for a
// regular expression the rest of the origin's line (backwards: the part before it).
qint64 matchReach(DocumentEditor *editor, const SearchPattern &pattern, qint64 origin, bool backwards);
