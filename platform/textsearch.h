#pragma once

#include "platform/foldedsearch.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

class DocumentEditor;

// What to look for in a document, and how.
struct SearchPattern {
    QByteArray text;
    bool matchCase = false;
    // Only matches that are whole words, as the editor tells words.
    bool wholeWord = false;
    // The editor component's own regular expressions (their syntax is in the README).
    bool regularExpression = false;
};

// The search engine over an editor's bytes. A literal text is matched as bytes (NUL and bytes
// outside UTF-8 included), starting where a character starts, with letter case ignored in every
// script unless it must match. A regular expression is run by the editor component, one line at a
// time, ignoring the case of ASCII letters only. Nothing matches an empty text.

// The first match lying inside [from, to), or backwards the last one.
std::optional<TextMatch> findMatch(
    DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards);

// Calls `found` for each match lying inside [from, to), without overlaps, from the first onwards
// (backwards: from the last one back), until it returns false. For a regular expression, `found`
// may read the groups of its match (matchGroups).
void forEachMatch(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found);

// The whole match and its groups \1 to \9 (empty where there is none), for the regular-expression
// match found last.
QList<QByteArray> matchGroups(DocumentEditor *editor, const TextMatch &match);

// How far a match found from `origin` may run over it: the longest literal match less one; for a
// regular expression the rest of the origin's line (backwards: the part before it).
qint64 matchReach(DocumentEditor *editor, const SearchPattern &pattern, qint64 origin, bool backwards);
