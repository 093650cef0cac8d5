#include "platform/foldedsearch.h"

#include <QChar>

#include <algorithm>
#include <vector>

namespace
{
// A byte outside valid UTF-8 stands for itself, above every code point.
constexpr char32_t kRawByte = 0x110000;

struct Unit {
    char32_t folded;
    int width;
};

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

std::vector<char32_t> foldedUnits(QByteArrayView pattern)
{
    const auto *p = reinterpret_cast<const unsigned char *>(pattern.data());
    std::vector<char32_t> units;
    for (qint64 i = 0; i < pattern.size();) {
        const Unit u = foldedAt(p, pattern.size(), i);
        units.push_back(u.folded);
        i += u.width;
    }
    return units;
}

// The end of the occurrence that starts at `i`, or -1 when none starts there.
qint64 matchAt(const unsigned char *text, qint64 n, qint64 i, const std::vector<char32_t> &units)
{
    for (const char32_t want : units) {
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
}

bool needsFoldedSearch(QByteArrayView pattern)
{
    for (const char c : pattern) {
        // Non-ASCII letters, and the two ASCII letters that a non-ASCII one folds to (the Kelvin
        // sign to "k", the long s to "s").
        const char lower = static_cast<char>(c | 0x20);
        if (static_cast<unsigned char>(c) >= 0x80 || lower == 'k' || lower == 's') {
            return true;
        }
    }
    return false;
}

QList<TextMatch> findFolded(QByteArrayView text, QByteArrayView pattern, bool backwards)
{
    QList<TextMatch> found;
    const std::vector<char32_t> units = foldedUnits(pattern);
    if (units.empty()) {
        return found;
    }
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const qint64 n = text.size();
    // Backwards, occurrences are taken from the end; character starts can only be told reading
    // forwards, so they are marked first.
    std::vector<bool> starts(backwards ? static_cast<size_t>(n) : 0);
    for (qint64 i = 0; i < n;) {
        const qint64 end = backwards ? -1 : matchAt(t, n, i, units);
        if (end >= 0) {
            found.append({ i, end });
            i = end;
            continue;
        }
        if (backwards) {
            starts[static_cast<size_t>(i)] = true;
        }
        i += foldedAt(t, n, i).width;
    }
    if (backwards) {
        qint64 limit = n;
        for (qint64 i = n - 1; i >= 0; --i) {
            if (!starts[static_cast<size_t>(i)]) {
                continue;
            }
            const qint64 end = matchAt(t, limit, i, units);
            if (end >= 0) {
                found.append({ i, end });
                limit = i;
            }
        }
        std::reverse(found.begin(), found.end());
    }
    return found;
}
