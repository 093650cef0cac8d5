#include "platform/editoraccessible.h"

#include <Qsci/qsciscintillabase.h>

#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstring>

// Reading the text: offsets and byte positions, items around an offset.

namespace
{
using S = QsciScintillaBase;
constexpr long kUtf16 = S::SC_LINECHARACTERINDEX_UTF16;

// Text for bytes as the editor's line character index counts them: a valid UTF-8 sequence is its
// character, every other byte one U+FFFD (Qt's decoder does the same), and a byte-order mark is a
// character like any other. So a whole line's text has exactly the units the index gives it.
QString decodeUtf8(const char *bytes, qsizetype n)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes, n));
}

// The length of the UTF-8 sequence at s as Scintilla steps over it: an invalid byte, and each byte
// of a noncharacter (U+xFFFE, U+xFFFF), is a character of its own.
int sequenceLength(const unsigned char *s, qsizetype available)
{
    const unsigned char c = s[0];
    auto trail = [&](int k) { return k < available && (s[k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) {
        return trail(1) ? 2 : 1;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        const bool bad = !trail(1) || !trail(2) || (c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0)
            || (c == 0xEF && s[1] == 0xBF && s[2] >= 0xBE);
        return bad ? 1 : 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const bool bad = !trail(1) || !trail(2) || !trail(3) || (c == 0xF0 && s[1] < 0x90)
            || (c == 0xF4 && s[1] >= 0x90) || ((s[1] & 0x0F) == 0x0F && s[2] == 0xBF && s[3] >= 0xBE);
        return bad ? 1 : 4;
    }
    return 1;
}

// Walks the characters that start in the first `limit` bytes (the rest is look-ahead), taking
// their UTF-16 units from *units; stops before one that needs more units than are left (the second
// half of a surrogate pair) or, if `whole`, one that ends past `limit`. Returns the bytes walked.
qsizetype walkUnits(const QByteArray &bytes, qsizetype limit, bool whole, long *units)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype i = 0;
    while (*units > 0 && i < limit) {
        // Eight ASCII bytes at a time: most text is ASCII.
        quint64 eight;
        if (*units >= 8 && limit - i >= 8 && (std::memcpy(&eight, s + i, 8), !(eight & 0x8080808080808080ULL))) {
            *units -= 8;
            i += 8;
            continue;
        }
        const int length = s[i] < 0x80 ? 1 : sequenceLength(s + i, bytes.size() - i);
        const int width = length == 4 ? 2 : 1;
        if (width > *units || (whole && i + length > limit)) {
            break;
        }
        *units -= width;
        i += length;
    }
    return i;
}

int clampToInt(long value)
{
    return static_cast<int>(std::min<long>(value, INT_MAX));
}
}

QsciScintillaBase *EditorAccessible::editor() const
{
    return static_cast<QsciScintillaBase *>(widget());
}

// Every query goes through here, so one that comes after the editor is gone gets zeros.
long EditorAccessible::send(unsigned int message, unsigned long wParam, long lParam) const
{
    const QsciScintillaBase *e = editor();
    return e ? e->SendScintilla(message, wParam, lParam) : 0;
}

// Whether offsets go through the line character index: in UTF-8 text they do (elsewhere a byte is
// a character).
bool EditorAccessible::indexed() const
{
    if (send(S::SCI_GETCODEPAGE) != S::SC_CP_UTF8) {
        return false;
    }
    // Built on the first query rather than with the interface; the editor keeps it up to date.
    if (!(send(S::SCI_GETLINECHARACTERINDEX) & kUtf16)) {
        send(S::SCI_ALLOCATELINECHARACTERINDEX, kUtf16);
    }
    return true;
}

// The byte position of the character holding the offset (other code pages: one byte a character).
long EditorAccessible::positionAt(int offset) const
{
    const long length = send(S::SCI_GETLENGTH);
    if (!indexed()) {
        return std::clamp<long>(offset, 0, length);
    }
    const long lines = send(S::SCI_GETLINECOUNT);
    const long total = send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(lines), kUtf16);
    const long clamped = std::clamp<long>(offset, 0, total);
    const long line = send(S::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(clamped), kUtf16);
    const long lineStart = send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    long units = clamped - send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16);
    if (units <= 0) {
        return lineStart;
    }
    const long lineEnd
        = line + 1 < lines ? send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)) : length;
    return walk(lineStart, lineEnd, &units);
}

// Within a line, characters are walked here rather than by Scintilla: its
// SCI_POSITIONRELATIVECODEUNITS, asked for an offset inside a surrogate pair, walks on to the end
// of the document, and its SCI_COUNTCODEUNITS is many times slower on a long line. Stepping is
// Scintilla's: an invalid byte, and each byte of a noncharacter, is a character. The text is read
// in pieces, so a long line is never copied whole; a unit takes at most 3 bytes.
long EditorAccessible::walk(long from, long to, long *units) const
{
    long position = from;
    while (*units > 0 && position < to) {
        const long limit
            = std::min({ to - position, kMaxItemBytes, *units < kMaxItemBytes ? 3 * *units + 3 : kMaxItemBytes });
        const qsizetype walked
            = walkUnits(bytesBetween(position, position + limit + 3), limit, position + limit == to, units);
        position += walked;
        if (walked < limit) {
            break;
        }
    }
    return position;
}

// Scintilla's index counts a noncharacter (U+xFFFE, U+xFFFF) as one character, but steps over
// each of its bytes: on a line holding one, later offsets of that line run ahead.
int EditorAccessible::offsetAt(long position) const
{
    position = std::clamp<long>(position, 0, send(S::SCI_GETLENGTH));
    if (!indexed()) {
        return clampToInt(position);
    }
    const long line = send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    long units = LONG_MAX;
    walk(lineStart, position, &units);
    const long walked = LONG_MAX - units; // units counted from the line start to the position
    return clampToInt(send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16) + walked);
}

QString EditorAccessible::decodeBytes(const char *bytes, qsizetype n) const
{
    return send(S::SCI_GETCODEPAGE) == S::SC_CP_UTF8 ? decodeUtf8(bytes, n) : QString::fromLatin1(bytes, n);
}

// Copied rather than pointed at: a pointer into the text would move the editing gap here.
QByteArray EditorAccessible::bytesBetween(long from, long to) const
{
    from = std::max(0L, from);
    to = std::min(to, send(S::SCI_GETLENGTH));
    if (to <= from || !editor()) {
        return QByteArray();
    }
    QByteArray bytes(to - from + 1, Qt::Uninitialized);
    editor()->SendScintilla(S::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return bytes;
}

QString EditorAccessible::decode(long from, long to) const
{
    const QByteArray bytes = bytesBetween(from, to);
    return decodeBytes(bytes.constData(), bytes.size());
}

// The position itself when a character starts there, else the end of the character holding it.
long EditorAccessible::snapUp(long position) const
{
    const long start = send(S::SCI_POSITIONBEFORE,
        static_cast<unsigned long>(send(S::SCI_POSITIONAFTER, static_cast<unsigned long>(position))));
    return start >= position ? position : send(S::SCI_POSITIONAFTER, static_cast<unsigned long>(start));
}

// The byte range of the item holding a character position. Sentences, paragraphs and "no
// boundary" are lines here; an item longer than kMaxItemBytes is cut into pieces of that size
// counted from its start, so neighbouring queries get neighbouring pieces.
void EditorAccessible::itemAt(long position, QAccessible::TextBoundaryType type, long *from, long *to) const
{
    const long length = send(S::SCI_GETLENGTH);
    if (type == QAccessible::CharBoundary) {
        *from = position;
        *to = position < length ? send(S::SCI_POSITIONAFTER, static_cast<unsigned long>(position)) : position;
        return;
    }
    if (type == QAccessible::WordBoundary) {
        // A run of word characters, of blanks or of punctuation, like a double click selects.
        *to = send(S::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 0);
        *from = send(S::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(*to), 0);
    } else {
        const long line = send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
        *from = send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        *to = line + 1 < send(S::SCI_GETLINECOUNT) ? send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                                                   : length;
    }
    if (*to - *from > kMaxItemBytes) {
        const long piece = (position - *from) / kMaxItemBytes;
        const long start = *from;
        *from = piece == 0 ? start : snapUp(start + piece * kMaxItemBytes);
        *to = std::min(*to, snapUp(start + (piece + 1) * kMaxItemBytes));
    }
}

QString EditorAccessible::item(
    long position, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const
{
    long from;
    long to;
    itemAt(position, type, &from, &to);
    const QString text = decode(from, to);
    *startOffset = offsetAt(from);
    *endOffset = *startOffset + clampToInt(text.size());
    return text;
}

QString EditorAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1) {
        offset = count;
    }
    if (offset < 0 || offset > count) {
        return QString();
    }
    return item(positionAt(offset), boundaryType, startOffset, endOffset);
}

bool EditorAccessible::itemAround(
    int offset, QAccessible::TextBoundaryType type, long *from, long *to, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1) {
        offset = count;
    }
    if (offset < 0 || offset > count || type == QAccessible::NoBoundary) {
        return false;
    }
    itemAt(positionAt(offset), type, from, to);
    return true;
}

QString EditorAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    long from;
    long to;
    if (!itemAround(offset, boundaryType, &from, &to, startOffset, endOffset)) {
        return QString();
    }
    if (from == 0) {
        return QString();
    }
    return item(send(S::SCI_POSITIONBEFORE, static_cast<unsigned long>(from)), boundaryType, startOffset, endOffset);
}

QString EditorAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    long from;
    long to;
    if (!itemAround(offset, boundaryType, &from, &to, startOffset, endOffset)) {
        return QString();
    }
    if (to >= send(S::SCI_GETLENGTH) || to == from) {
        return QString();
    }
    return item(to, boundaryType, startOffset, endOffset);
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    if (endOffset <= startOffset) {
        return QString();
    }
    return decode(positionAt(startOffset), positionAt(endOffset));
}

int EditorAccessible::characterCount() const
{
    if (!indexed()) {
        return clampToInt(send(S::SCI_GETLENGTH));
    }
    return clampToInt(
        send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(send(S::SCI_GETLINECOUNT)), kUtf16));
}
