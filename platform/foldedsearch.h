#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>
#include <vector>

// A found occurrence: bytes [start, end) of the searched text.
struct TextMatch {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const TextMatch &o) const { return start == o.start && end == o.end; }
};

// Matching over the bytes of a text read as UTF-8, as the editor shows it: a byte that is not part
// of valid UTF-8 (and NUL) is a character of its own, and an occurrence starts only where a
// character starts. Every search below looks for occurrences that start at or after `from` and end
// by the end of `text`; bytes before `from` are read only to tell where characters start.

// True when a character starts at text[i] (and not inside a character begun before it).
bool isCharacterStart(QByteArrayView text, qint64 i);
// Where the character after the one at text[i] starts (past the end: text.size() + 1).
qint64 nextCharacter(QByteArrayView text, qint64 i);

// The bytes of `pattern` exactly, letter case included.
std::optional<TextMatch> findExactFirst(QByteArrayView text, QByteArrayView pattern, qint64 from);
// The occurrence that starts last, before `startLimit`.
std::optional<TextMatch> findExactLast(QByteArrayView text, QByteArrayView pattern, qint64 from, qint64 startLimit);

// A search text matched with letter case ignored in every script: text and pattern are compared
// code point by code point after Unicode case folding, so "É" finds "é" and "K" finds the Kelvin
// sign. A match may differ in length from the pattern (the Kelvin sign is three bytes, "k" one).
class FoldedPattern
{
public:
    explicit FoldedPattern(QByteArrayView pattern);

    bool isEmpty() const { return m_units.empty(); }
    // The most bytes an occurrence can take.
    qint64 longestMatch() const { return 4 * static_cast<qint64>(m_units.size()); }
    std::optional<TextMatch> findFirst(QByteArrayView text, qint64 from) const;
    // The occurrence that starts last, before `startLimit`.
    std::optional<TextMatch> findLast(QByteArrayView text, qint64 from, qint64 startLimit) const;

private:
    qint64 matchAt(const unsigned char *text, qint64 n, qint64 i) const;
    std::optional<TextMatch> matchStartingAt(QByteArrayView text, qint64 i) const;

    std::vector<char32_t> m_units;
    // The bytes an occurrence can start with.
    bool m_firstBytes[256] = {};
};
