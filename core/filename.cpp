/*
 * Turns file names from raw bytes to text and back so that bytes which are not UTF-8 survive the
 * trip. Decoding copies runs of valid UTF-8 and stands a lone low surrogate in for each byte
 * outside them. Encoding cuts the text at those surrogates and puts the single bytes back between
 * the runs.
 */
#include "core/filename.h"

#include <QFile>

namespace
{
// Byte 0xE9 becomes U+DCE9. Bytes below 0x80 are valid alone, so no escape lies below U+DC80.
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p (before end), or 0 when there is none: overlong
// forms, UTF-16 surrogates and code points past U+10FFFF are not valid.
qsizetype validSequence(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    qsizetype n = 0;
    char32_t min = 0;
    char32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // Tested before the continuation bytes are read, so a cut sequence is not read past the end.
    if (end - p < n) {
        return 0;
    }
    for (qsizetype i = 1; i < n; ++i) {
        if (!isContinuation(p[i])) {
            return 0;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the minimum of 0x80 for two bytes, and are refused as
    // overlong.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < min || code > 0x10FFFF || surrogate) ? 0 : n;
}
}

QString decodeFileName(QByteArrayView raw)
{
    const auto *p = reinterpret_cast<const unsigned char *>(raw.data());
    const auto *end = p + raw.size();
    QString name;
    name.reserve(raw.size());
    const unsigned char *validFrom = p;
    while (p < end) {
        const qsizetype n = validSequence(p, end);
        if (n > 0) {
            p += n;
            continue;
        }
        // The valid run before the bad byte goes out first to keep the order. Only one byte is
        // escaped, so the scan resumes at the very next one.
        name += QString::fromUtf8(reinterpret_cast<const char *>(validFrom), p - validFrom);
        name += QChar(static_cast<char16_t>(kEscapeBase + *p));
        validFrom = ++p;
    }
    name += QString::fromUtf8(reinterpret_cast<const char *>(validFrom), p - validFrom);
    return name;
}

QByteArray encodeFileName(const QString &name)
{
    QByteArray raw;
    qsizetype textFrom = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A low surrogate right after a high one is half of a real character, not an escape.
        if (!isEscape(c) || (i > 0 && name.at(i - 1).isHighSurrogate())) {
            continue;
        }
        raw += QFile::encodeName(name.mid(textFrom, i - textFrom));
        raw += static_cast<char>(c - kEscapeBase);
        textFrom = i + 1;
    }
    // Still 0 only when no escape was found, as one at index 0 sets it to 1.
    if (textFrom == 0) {
        return QFile::encodeName(name);
    }
    raw += QFile::encodeName(name.mid(textFrom));
    return raw;
}
