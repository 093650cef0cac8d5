/*
 * Comments a run of whole lines out or back in and carries a position in them along. toggleComment
 * chooses between the line form and the block form; each of them builds the new text and records
 * what it puts in or takes out as edits. The edits give their places in the text as it was before
 * the toggle, so the position can be corrected afterwards from its old value, whatever the order
 * of the edits.
 */
#include "core/commenttoggle.h"

#include <QList>

#include <algorithm>

namespace
{
// Bytes put in or taken out at a place of the lines toggled.
struct Edit {
    // An offset into the whole text as passed in, not into the line or the result.
    qsizetype at;
    qsizetype inserted;
    qsizetype removed;
};
using Edits = QList<Edit>;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The lines of `text` with their line ends (CR LF, LF or a lone CR) kept on them.
QList<QByteArray> splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.append(text.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    // The rest is appended even when it is empty, so the list is never empty and its parts joined
    // give the text back. "a\r\nb" gives "a\r\n" and "b"; "a\n" gives "a\n" and an empty line.
    lines.append(text.mid(start));
    return lines;
}

qsizetype indentOf(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i])) {
        ++i;
    }
    return i;
}

qsizetype contentEnd(const QByteArray &line)
{
    qsizetype e = line.size();
    while (e > 0 && (line[e - 1] == '\n' || line[e - 1] == '\r')) {
        --e;
    }
    return e;
}

bool isEmptyLine(const QByteArray &line)
{
    // In a line of blanks the indentation runs right up to the line end. For "  \r\n" both values
    // are 2.
    return indentOf(line) == contentEnd(line);
}

QByteArray toggleLines(const QByteArray &text, Edits *edits)
{
    QList<QByteArray> lines = splitLines(text);
    // The direction is decided once for all lines. A single line with content but no "//" makes
    // every line with content get another "// ", so the next toggle takes off just that layer.
    bool allCommented = true;
    bool anyContent = false;
    for (const QByteArray &line : std::as_const(lines)) {
        if (!isEmptyLine(line)) {
            anyContent = true;
            allCommented = allCommented && line.mid(indentOf(line)).startsWith("//");
        }
    }
    QByteArray out;
    qsizetype lineStart = 0;
    for (QByteArray &line : lines) {
        const qsizetype at = indentOf(line);
        // Taken before remove or insert changes the line in place, since lineStart must go on
        // counting the bytes of the original text.
        const qsizetype size = line.size();
        // Blank lines among others with content stay as they are. When all lines are blank they do
        // get "// ", ready to be typed into.
        if (anyContent && isEmptyLine(line)) {
            out += line;
        } else if (allCommented && anyContent) {
            // The blank after the slashes goes too when there is one: "// x" loses three bytes,
            // "//x" two.
            const qsizetype n = line.mid(at + 2, 1) == " " ? 3 : 2;
            edits->append({ lineStart + at, 0, n });
            out += line.remove(at, n);
        } else {
            edits->append({ lineStart + at, 3, 0 });
            out += line.insert(at, "// ");
        }
        lineStart += size;
    }
    return out;
}

// Where the content of `text` runs, its indentation, trailing blanks and line end left out.
std::pair<qsizetype, qsizetype> contentOf(const QByteArray &text)
{
    const qsizetype from = indentOf(text);
    qsizetype to = contentEnd(text);
    // The bound at `from` keeps a text of blanks only from giving an end before its start.
    while (to > from && isBlank(text[to - 1])) {
        --to;
    }
    return { from, to };
}

bool isComment(const QByteArray &inner, const QByteArray &open, const QByteArray &close)
{
    // The size test stops the opener and closer from sharing characters: "<!-->" starts with
    // "<!--" and ends with "-->" but has only 5 of the 7 bytes needed.
    return inner.startsWith(open) && inner.endsWith(close) && inner.size() >= open.size() + close.size();
}

// `text` with the comment around its content taken off, with a blank inside each end.
QByteArray uncommented(
    const QByteArray &text, const QByteArray &open, const QByteArray &close, Edits *edits, qsizetype base = 0)
{
    const auto [from, to] = contentOf(text);
    // The range a to b is what stays. For "<!-- a -->" it starts as 4 to 7, and dropping a blank
    // at each end leaves 5 to 6, the "a". In "<!-- -->" the single blank is taken by the first
    // test, and the second then finds nothing left.
    qsizetype a = from + open.size();
    qsizetype b = to - close.size();
    if (a < b && text[a] == ' ') {
        ++a;
    }
    if (b > a && text[b - 1] == ' ') {
        --b;
    }
    // `base` turns offsets within one line into offsets in the whole text.
    edits->append({ base + from, 0, a - from });
    edits->append({ base + b, 0, to - b });
    return text.left(from) + text.mid(a, b - a) + text.mid(to);
}

// Lines commented one by one ("<!-- a -->" on each): each line's comment, or none.
bool eachLineOneComment(const QList<QByteArray> &lines, const QByteArray &open, const QByteArray &close)
{
    qsizetype commented = 0;
    for (const QByteArray &line : lines) {
        const auto [from, to] = contentOf(line);
        const QByteArray inner = line.mid(from, to - from);
        if (inner.isEmpty()) {
            continue;
        }
        // The first closer after the opener must be the one at the end. "<!-- a --> b <!-- c -->"
        // fails this, as its first closer stands in the middle.
        if (!isComment(inner, open, close) || inner.indexOf(close, open.size()) != inner.size() - close.size()) {
            return false;
        }
        ++commented;
    }
    return commented > 1;
}

QByteArray toggleBlock(const QByteArray &text, const QByteArray &open, const QByteArray &close, Edits *edits)
{
    const QList<QByteArray> lines = splitLines(text);
    // This has to be tested first. Two lines "<!-- a -->" and "<!-- b -->" taken together also
    // start with an opener and end with a closer, and would lose only the outermost pair.
    if (eachLineOneComment(lines, open, close)) {
        QByteArray out;
        qsizetype lineStart = 0;
        for (const QByteArray &line : lines) {
            out += isEmptyLine(line) ? line : uncommented(line, open, close, edits, lineStart);
            lineStart += line.size();
        }
        return out;
    }
    const auto [from, to] = contentOf(text);
    const QByteArray inner = text.mid(from, to - from);
    if (isComment(inner, open, close)) {
        return uncommented(text, open, close, edits);
    }
    // In an empty text the closer's edit is placed at 1, beyond a position of 0. In markup that
    // position moves by 5 only and lands between the two blanks of "<!--  -->".
    edits->append({ from, open.size() + 1, 0 });
    // A place at the content's end stays before the closer only on an empty line, to be typed into.
    edits->append({ from == to ? to + 1 : to, close.size() + 1, 0 });
    return text.left(from) + open + ' ' + inner + ' ' + close + text.mid(to);
}
}

QByteArray toggleComment(const QByteArray &lines, CommentStyle style, qsizetype *place)
{
    Edits edits;
    const QByteArray out = style == CommentStyle::Line ? toggleLines(lines, &edits)
        : style == CommentStyle::Block                 ? toggleBlock(lines, "/*", "*/", &edits)
                                                       : toggleBlock(lines, "<!--", "-->", &edits);
    if (place) {
        // Each edit is measured against the old position. An insertion at or before it moves it
        // on; a removal counts only the removed bytes in front of it. Uncommenting "// x" takes 3
        // bytes at 0, so position 4 becomes 1, while position 1, inside the removed part, becomes
        // 0.
        const qsizetype old = *place;
        for (const Edit &e : std::as_const(edits)) {
            *place += e.at <= old ? e.inserted : 0;
            *place -= std::clamp<qsizetype>(old - e.at, 0, e.removed);
        }
    }
    return out;
}
