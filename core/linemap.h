#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The copy of a page that the live preview is given, with a number attached to each start tag so
// that the preview can tell where in the text an element it shows begins. The text itself is
// never changed: only the copy carries the numbers.
struct TagMap {
    // The page with ` ATTRIBUTE="N"` written after the name of the N-th start tag (from 0).
    QByteArray html;
    // Where each numbered start tag's `<` is in the page, ascending.
    QList<qint64> tagPositions;
};

// The attribute the copy gives every start tag.
inline constexpr char kTagAttribute[] = "data-vellumark-tag";

// Numbers the start tags of an HTML page, read as a browser's tokenizer reads them: not inside
// comments, declarations, processing instructions or CDATA sections, nor inside the text of
// `script`, `style`, `textarea`, `title` and the other elements whose content is not markup; a `>`
// inside a quoted attribute value does not end a tag.
TagMap numberStartTags(QByteArrayView page);

// The start tag that stands for a line of the page running from `lineStart` to `lineEnd`: the
// first that begins on it, else the last before it; -1 when no tag begins before the line's end.
qsizetype tagForLine(const QList<qint64> &tagPositions, qint64 lineStart, qint64 lineEnd);
