/*
 * Searches and copies ranges of a text stored as two pieces, m_first followed by m_second, under
 * one offset that runs across both. Single-byte searches scan each piece on its own and shift hits
 * in the second by the size of the first. String searches look for the first byte that way and
 * then let hasAt() compare through at(), so a match may straddle the split. Ranges are half-open,
 * and -1 means not found.
 */
#include "core/textpieces.h"

#include <algorithm>

namespace
{
// Folds ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The last `c` in p[0, n), or -1; memrchr's speed over a long run without it.
qint64 lastIn(const char *p, qint64 n, char c)
{
    // A negative length would turn into a huge size_t in the call below.
    if (n <= 0) {
        return -1;
    }
    const void *hit = memrchr(p, c, static_cast<size_t>(n));
    return hit ? static_cast<const char *>(hit) - p : -1;
}
}

QByteArray TextPieces::mid(qint64 from, qint64 to) const
{
    from = std::clamp<qint64>(from, 0, size());
    // Uses the already clamped from as lower bound, so a reversed range gives an empty result.
    to = std::clamp<qint64>(to, from, size());
    QByteArray out;
    out.reserve(to - from);
    const qint64 split = m_first.size();
    if (from < split) {
        out.append(m_first.sliced(from, std::min(to, split) - from));
    }
    if (to > split) {
        // With split 10, from 4 and to 13, the first piece gave 6 bytes; here start is 0 and 3
        // bytes follow.
        const qint64 start = std::max(from, split) - split;
        out.append(m_second.sliced(start, to - split - start));
    }
    return out;
}

bool TextPieces::hasAt(qint64 pos, const char *s, bool caseless) const
{
    const qint64 n = static_cast<qint64>(std::strlen(s));
    if (pos < 0 || pos + n > size()) {
        return false;
    }
    for (qint64 i = 0; i < n; ++i) {
        const char c = at(pos + i);
        if (caseless ? lower(c) != lower(s[i]) : c != s[i]) {
            return false;
        }
    }
    return true;
}

qint64 TextPieces::lastIndexOf(char c, qint64 before, qint64 from) const
{
    before = std::min(before, size());
    from = std::max<qint64>(from, 0);
    if (before <= from) {
        return -1;
    }
    const qint64 split = m_first.size();
    // The later piece goes first, since its hits lie nearer to the end.
    if (before > split) {
        const qint64 start = std::max(from, split);
        const qint64 hit = lastIn(m_second.data() + (start - split), before - start, c);
        if (hit >= 0) {
            return start + hit;
        }
        before = split;
    }
    if (before <= from) {
        return -1;
    }
    const qint64 hit = lastIn(m_first.data() + from, before - from, c);
    return hit >= 0 ? from + hit : -1;
}

// Only the first byte of a match must lie before the limit; the rest may reach past it.
qint64 TextPieces::lastIndexOf(const char *s, qint64 before, qint64 from) const
{
    qint64 end = before;
    while (true) {
        const qint64 hit = lastIndexOf(s[0], end, from);
        if (hit < 0) {
            return -1;
        }
        if (hasAt(hit, s)) {
            return hit;
        }
        end = hit;
    }
}

qint64 TextPieces::indexOf(char c, qint64 from, qint64 to) const
{
    to = std::min(to, size());
    from = std::max<qint64>(from, 0);
    const qint64 split = m_first.size();
    if (from < split) {
        const qint64 end = std::min(to, split);
        if (const void *hit
            = end > from ? std::memchr(m_first.data() + from, c, static_cast<size_t>(end - from)) : nullptr) {
            return static_cast<const char *>(hit) - m_first.data();
        }
        from = split;
    }
    if (to <= from) {
        return -1;
    }
    const char *base = m_second.data();
    const void *hit = std::memchr(base + (from - split), c, static_cast<size_t>(to - from));
    return hit ? split + (static_cast<const char *>(hit) - base) : -1;
}

qint64 TextPieces::indexOf(const char *s, qint64 from, qint64 to, bool caseless) const
{
    const char first = s[0];
    const bool both = caseless && first >= 'a' && first <= 'z';
    while (from < to) {
        qint64 hit = indexOf(first, from, to);
        if (both) {
            // Searching only up to the lower-case hit makes the earlier of the two win.
            const qint64 upper = indexOf(static_cast<char>(first - 32), from, hit < 0 ? to : hit);
            if (upper >= 0) {
                hit = upper;
            }
        }
        if (hit < 0) {
            return -1;
        }
        if (hasAt(hit, s, caseless)) {
            return hit;
        }
        // Advancing one byte keeps overlapping candidates: "-->" in "--->" fails at 0 and matches
        // at 1.
        from = hit + 1;
    }
    return -1;
}
