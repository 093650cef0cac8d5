#include "platform/foldedsearch.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace
{
// A byte outside valid UTF-8 stands for itself, above every code point.
constexpr char32_t kRawByte = 0x110000;

struct Unit {
    char32_t folded;
    int width;
};

const unsigned char *bytesOf(QByteArrayView text)
{
    return reinterpret_cast<const unsigned char *>(text.data());
}

// Reads the code point at text[i] and folds its case; a malformed, overlong, surrogate or
// truncated sequence yields its first byte alone, as the editor shows it.
Unit foldedAt(const unsigned char *text, qint64 n, qint64 i)
{
    const unsigned lead = text[i];
    if (lead < 0x80) {
        return { (lead >= 'A' && lead <= 'Z') ? lead + 32 : lead, 1 };
    }
    // Sequence length, payload bits of the lead byte and the least code point of that length.
    int width = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        width = 2;
        cp = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        width = 3;
        cp = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        width = 4;
        cp = lead & 0x07;
        least = 0x10000;
    }
    const Unit raw { kRawByte + lead, 1 };
    if (width == 0 || n - i < width) {
        return raw;
    }
    for (int k = 1; k < width; ++k) {
        const unsigned c = text[i + k];
        if ((c & 0xC0) != 0x80) {
            return raw;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return raw;
    }
    return { QChar::toCaseFolded(cp), width };
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}
}

bool isCharacterStart(QByteArrayView text, qint64 i)
{
    const unsigned char *t = bytesOf(text);
    if (!isContinuation(t[i])) {
        return true;
    }
    // The nearest byte before that is no continuation byte starts a character; i is inside it
    // when its sequence is valid and long enough.
    for (qint64 k = 1; k <= 3 && i - k >= 0; ++k) {
        if (!isContinuation(t[i - k])) {
            return foldedAt(t, text.size(), i - k).width <= k;
        }
    }
    return true;
}

qint64 nextCharacter(QByteArrayView text, qint64 i)
{
    if (i >= text.size()) {
        return text.size() + 1;
    }
    ++i;
    while (i < text.size() && !isCharacterStart(text, i)) {
        ++i;
    }
    return i;
}

std::optional<TextMatch> findExactFirst(QByteArrayView text, QByteArrayView pattern, qint64 from)
{
    const qint64 n = text.size();
    const qint64 m = pattern.size();
    if (m == 0) {
        return std::nullopt;
    }
    for (qint64 i = std::max<qint64>(from, 0); i <= n - m;) {
        const void *hit = memmem(text.data() + i, static_cast<size_t>(n - i), pattern.data(), static_cast<size_t>(m));
        if (!hit) {
            break;
        }
        i = static_cast<const char *>(hit) - text.data();
        if (isCharacterStart(text, i)) {
            return TextMatch { i, i + m };
        }
        ++i;
    }
    return std::nullopt;
}

std::optional<TextMatch> findExactLast(QByteArrayView text, QByteArrayView pattern, qint64 from, qint64 startLimit)
{
    const qint64 m = pattern.size();
    if (m == 0) {
        return std::nullopt;
    }
    from = std::max<qint64>(from, 0);
    for (qint64 i = std::min(startLimit - 1, text.size() - m); i >= from; --i) {
        const void *hit = memrchr(text.data() + from, pattern[0], static_cast<size_t>(i - from + 1));
        if (!hit) {
            break;
        }
        i = static_cast<const char *>(hit) - text.data();
        if (std::memcmp(text.data() + i, pattern.data(), static_cast<size_t>(m)) == 0 && isCharacterStart(text, i)) {
            return TextMatch { i, i + m };
        }
    }
    return std::nullopt;
}

FoldedPattern::FoldedPattern(QByteArrayView pattern)
{
    const unsigned char *p = bytesOf(pattern);
    for (qint64 i = 0; i < pattern.size();) {
        const Unit u = foldedAt(p, pattern.size(), i);
        m_units.push_back(u.folded);
        i += u.width;
    }
    if (m_units.empty()) {
        return;
    }
    const char32_t first = m_units.front();
    for (unsigned b = 0; b < 0x80; ++b) {
        const unsigned char c = static_cast<unsigned char>(b);
        m_firstBytes[b] = foldedAt(&c, 1, 0).folded == first;
    }
    // Non-ASCII characters fold to non-ASCII ones, apart from the Kelvin sign ("k") and the long s.
    const bool nonAscii = first >= 0x80 || first == U'k' || first == U's';
    for (unsigned b = 0x80; b < 0x100; ++b) {
        m_firstBytes[b] = first >= kRawByte ? first == kRawByte + b : nonAscii;
    }
}

// The end of the occurrence that starts at `i`, or -1 when none starts there.
qint64 FoldedPattern::matchAt(const unsigned char *text, qint64 n, qint64 i) const
{
    for (const char32_t want : m_units) {
        if (i >= n) {
            return -1;
        }
        const Unit u = foldedAt(text, n, i);
        if (u.folded != want) {
            return -1;
        }
        i += u.width;
    }
    return i;
}

// The occurrence that starts at text[i], if one does.
std::optional<TextMatch> FoldedPattern::matchStartingAt(QByteArrayView text, qint64 i) const
{
    const unsigned char c = bytesOf(text)[i];
    if (!m_firstBytes[c] || (c >= 0x80 && !isCharacterStart(text, i))) {
        return std::nullopt;
    }
    const qint64 end = matchAt(bytesOf(text), text.size(), i);
    return end >= 0 ? std::optional<TextMatch>(TextMatch { i, end }) : std::nullopt;
}

std::optional<TextMatch> FoldedPattern::findFirst(QByteArrayView text, qint64 from) const
{
    for (qint64 i = std::max<qint64>(from, 0); i < text.size() && !isEmpty(); ++i) {
        if (const std::optional<TextMatch> m = matchStartingAt(text, i)) {
            return m;
        }
    }
    return std::nullopt;
}

std::optional<TextMatch> FoldedPattern::findLast(QByteArrayView text, qint64 from, qint64 startLimit) const
{
    for (qint64 i = std::min(startLimit, text.size()) - 1; i >= std::max<qint64>(from, 0) && !isEmpty(); --i) {
        if (const std::optional<TextMatch> m = matchStartingAt(text, i)) {
            return m;
        }
    }
    return std::nullopt;
}
