#pragma once

#include "core/tagcontext.h"
#include "core/textpieces.h"

#include <QByteArray>

// Reading markup backwards from a place, one piece at a time, for the rules of core/tagcontext.h.
namespace markupscan
{
bool isNameStart(char c);
bool isNameChar(char c);
bool isBlank(char c);
// Whether an element's content is raw text (script, style): markup inside it is not markup.
bool isRawText(const QByteArray &lowerName);
// The name by which start and end tags pair: an end tag of any heading level ends an open heading
// ("<h3>Title</h4>"), as browsers read it.
QByteArray pairingName(const QByteArray &name);
// The name that starts at `p`, read no further than `limit`.
QByteArray nameAt(const TextPieces &t, qint64 p, qint64 limit);
// The place after the ">" of the tag whose "<" is at `lt`, quoted values skipped; -1 when another
// "<" comes first or nothing ends it before `limit`.
qint64 tagEnd(const TextPieces &t, qint64 lt, qint64 limit);
// The "<" of the start tag of a script or style element before `before`.
qint64 rawStartBefore(const TextPieces &t, const QByteArray &lowerName, qint64 before, qint64 from);

// One piece of markup met reading backwards: a tag, something skipped whole (a comment, a PHP
// block, CDATA, a declaration, a script with its content), the start of something still open at
// the place the reading began, or a stray "<" or ">" of the text.
struct Construct {
    enum Kind { None, StartTag, EndTag, Skipped, OpenComment, OpenPhp, OpenCdata, OpenTag, Stray };
    Kind kind = None;
    qint64 start = 0;
    qint64 end = 0;
    QByteArray name;
    bool selfClosing = false;
};

// The piece of markup that ends last before `pos`, reading no further back than `from`.
Construct previousConstruct(const TextPieces &t, qint64 pos, qint64 from);
TagSpan spanOf(const Construct &c);
}
