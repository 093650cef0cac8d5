#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The text the find field starts with when the bar opens: the selection when it lies on one line,
// otherwise the word at the caret when there is no selection. Nothing (the field keeps what it
// holds) for a selection over several lines or a caret outside any word.
std::optional<QByteArray> findPrefill(QByteArrayView selection, QByteArrayView wordAtCaret);

// A stretch [from, to) of the text to search; `wrapped` when the search went round the end of the
// text (or, backwards, round its start) to reach it.
struct SearchLeg {
    qint64 from = 0;
    qint64 to = 0;
    bool wrapped = false;
    bool operator==(const SearchLeg &o) const { return from == o.from && to == o.to && wrapped == o.wrapped; }
};

// The stretches a search for the next match searches in turn, starting at `origin` inside the
// scope [scopeFrom, scopeTo). Forward: from the origin to the end, then from the start round to the
// origin. Backwards (each stretch searched from its end): from the start to the origin, then from
// the origin round from the end. `reach` is how far a match may run over the origin (the longest
// match less one), so the wrapped stretch also finds a match that starts on its side of the origin
// and runs over it.
QList<SearchLeg> searchLegs(qint64 origin, qint64 scopeFrom, qint64 scopeTo, bool backwards, qint64 reach);

// What the bar shows of the matches: "3 of 12" while the third is selected, "12 matches" when the
// selection is none of them, "No matches".
QString matchCountText(qint64 current, qint64 total);
// What the bar shows after replacing every match: "3 replaced", "Nothing replaced".
QString replacedCountText(qint64 count);
// What the bar says when a regular expression is too costly on a line to search it to the end.
QString tooCostlyText();

// The control character \a \b \f \n \r \t \v stand for in a replacement and in a regular
// expression (`letter` is the one after the backslash), or 0.
char controlEscape(char letter);

// The text that replaces a regular-expression match: \0 stands for the whole match, \1 to \9 for
// its groups (empty when there is no such group), \\ for a backslash, \a \b \f \n \r \t \v for
// those control characters; any other backslash stands for itself. `groups` holds the whole match
// first, then the groups.
QByteArray expandReplacement(QByteArrayView replacement, const QList<QByteArray> &groups);
