#pragma once

#include <QByteArrayView>
#include <QList>

// A found occurrence: bytes [start, end) of the searched text.
struct TextMatch {
    qint64 start = 0;
    qint64 end = 0;
};

// Finds `pattern` in `text` with letter case ignored in every script: both are read as UTF-8 and
// compared code point by code point after Unicode case folding, so "É" finds "é" and "K" finds the
// Kelvin sign. A byte that is not part of valid UTF-8 (and NUL) matches only the same byte. The
// occurrences do not overlap and are returned in text order; searching backwards takes them from
// the end of the text, which differs only for patterns that can overlap themselves ("aa" in "aaa").
// A match may differ in length from the pattern (the Kelvin sign is three bytes, "k" one).
QList<TextMatch> findFolded(QByteArrayView text, QByteArrayView pattern, bool backwards);

// True when a search for `pattern` with letter case ignored needs findFolded: ASCII-only case
// folding (the editor component's own) gives the same answer for every other pattern.
bool needsFoldedSearch(QByteArrayView pattern);
