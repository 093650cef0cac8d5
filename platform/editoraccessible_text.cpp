#include "platform/editoraccessible.h"

#include <Qsci/qsciscintillabase.h>

#include <QStringDecoder>

#include <algorithm>
#include <climits>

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

bool EditorAccessible::isUtf8() const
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
    if (!isUtf8()) {
        return std::clamp<long>(offset, 0, length);
    }
    const long total
        = send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(send(S::SCI_GETLINECOUNT)), kUtf16);
    const long clamped = std::clamp<long>(offset, 0, total);
    const long line = send(S::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(clamped), kUtf16);
    const long lineStart = send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long units = clamped - send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16);
    if (units <= 0) {
        return lineStart;
    }
    const long position = send(S::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart), units);
    // Inside a surrogate pair there is no position: Scintilla answers 0, take the pair's start.
    if (position > lineStart) {
        return position;
    }
    return send(S::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart), units - 1);
}

// Scintilla's index counts a noncharacter (U+xFFFE, U+xFFFF) as one character, its count within
// a line counts each of its bytes: on a line holding one, later offsets of that line run ahead.
int EditorAccessible::offsetAt(long position) const
{
    position = std::clamp<long>(position, 0, send(S::SCI_GETLENGTH));
    if (!isUtf8()) {
        return clampToInt(position);
    }
    const long line = send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return clampToInt(send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16)
        + send(S::SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart), position));
}

QString EditorAccessible::decodeBytes(const char *bytes, qsizetype n) const
{
    return send(S::SCI_GETCODEPAGE) == S::SC_CP_UTF8 ? decodeUtf8(bytes, n) : QString::fromLatin1(bytes, n);
}

QString EditorAccessible::decode(long from, long to) const
{
    from = std::max(0L, from);
    to = std::min(to, send(S::SCI_GETLENGTH));
    if (to <= from) {
        return QString();
    }
    const char *p
        = reinterpret_cast<const char *>(send(S::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    return p ? decodeBytes(p, to - from) : QString();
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

QString EditorAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1) {
        offset = count;
    }
    if (offset < 0 || offset > count || boundaryType == QAccessible::NoBoundary) {
        return QString();
    }
    long from;
    long to;
    itemAt(positionAt(offset), boundaryType, &from, &to);
    if (from == 0) {
        return QString();
    }
    return item(send(S::SCI_POSITIONBEFORE, static_cast<unsigned long>(from)), boundaryType, startOffset, endOffset);
}

QString EditorAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1) {
        offset = count;
    }
    if (offset < 0 || offset > count || boundaryType == QAccessible::NoBoundary) {
        return QString();
    }
    long from;
    long to;
    itemAt(positionAt(offset), boundaryType, &from, &to);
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
    if (!isUtf8()) {
        return clampToInt(send(S::SCI_GETLENGTH));
    }
    return clampToInt(
        send(S::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(send(S::SCI_GETLINECOUNT)), kUtf16));
}
