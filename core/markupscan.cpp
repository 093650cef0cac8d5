#include "core/markupscan.h"

namespace markupscan
{
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isRawText(const QByteArray &lowerName)
{
    return lowerName == "script" || lowerName == "style";
}

// The name by which start and end tags pair: an end tag of any heading level ends an open heading
// ("<h3>Title</h4>"), as browsers read it.
QByteArray pairingName(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    if (lower.size() == 2 && lower[0] == 'h' && lower[1] >= '1' && lower[1] <= '6') {
        return QByteArrayLiteral("h1");
    }
    return lower;
}

// The name that starts at `p`, read no further than `limit`.
QByteArray nameAt(const TextPieces &t, qint64 p, qint64 limit)
{
    qint64 e = p;
    while (e < limit && isNameChar(t.at(e))) {
        ++e;
    }
    return e > p && isNameStart(t.at(p)) ? t.mid(p, e) : QByteArray();
}

// The place after the ">" of the tag whose "<" is at `lt`, quoted values skipped; -1 when another
// "<" comes first or nothing ends it before `limit`.
qint64 tagEnd(const TextPieces &t, qint64 lt, qint64 limit)
{
    for (qint64 k = lt + 1; k < limit; ++k) {
        const char c = t.at(k);
        if (c == '"' || c == '\'') {
            const qint64 q = t.indexOf(c, k + 1, limit);
            if (q < 0) {
                return -1;
            }
            k = q;
        } else if (c == '>') {
            return k + 1;
        } else if (c == '<') {
            return -1;
        }
    }
    return -1;
}

// The "<" of the start tag of a script or style element before `before`.
qint64 rawStartBefore(const TextPieces &t, const QByteArray &lowerName, qint64 before, qint64 from)
{
    while (true) {
        const qint64 lt = t.lastIndexOf('<', before, from);
        if (lt < 0) {
            return -1;
        }
        const qint64 after = lt + 1 + lowerName.size();
        if (t.hasAt(lt + 1, lowerName.constData(), true) && after < t.size()
            && (isBlank(t.at(after)) || t.at(after) == '>' || t.at(after) == '/')) {
            return lt;
        }
        before = lt;
    }
}

namespace
{
    Construct make(Construct::Kind kind, qint64 start, qint64 end = 0, const QByteArray &name = {})
    {
        Construct c;
        c.kind = kind;
        c.start = start;
        c.end = end;
        c.name = name;
        return c;
    }

    // A "<" with no ">" after it before `pos`: what it opens.
    Construct openAt(const TextPieces &t, qint64 lt, qint64 pos)
    {
        if (lt + 4 <= pos && t.hasAt(lt, "<!--")) {
            return make(Construct::OpenComment, lt);
        }
        if (lt + 2 <= pos && t.at(lt + 1) == '?') {
            return make(Construct::OpenPhp, lt);
        }
        if (lt + 9 <= pos && t.hasAt(lt, "<![CDATA[")) {
            return make(Construct::OpenCdata, lt);
        }
        const qint64 nameStart = lt + 1 < pos && t.at(lt + 1) == '/' ? lt + 2 : lt + 1;
        if (nameStart >= pos) {
            return make(Construct::OpenTag, lt);
        }
        const QByteArray name = nameAt(t, nameStart, pos);
        const qint64 after = nameStart + name.size();
        // A name right before another "<" is text ("a<b</p>"), not a tag being written.
        const bool atTagStart = after == pos && pos < t.size() && t.at(pos) == '<';
        if (!name.isEmpty() && !atTagStart && (after == pos || isBlank(t.at(after)) || t.at(after) == '/')) {
            return make(Construct::OpenTag, lt, 0, name);
        }
        return make(Construct::Stray, lt);
    }

    // The tag that ends with the ">" at `gt`, read backwards.
    Construct tagEndingAt(const TextPieces &t, qint64 gt, qint64 from)
    {
        qint64 k = gt - 1;
        while (k >= from) {
            const char c = t.at(k);
            if (c == '"' || c == '\'') {
                k = t.lastIndexOf(c, k, from);
                if (k < 0) {
                    return make(Construct::Stray, gt);
                }
            } else if (c == '>') {
                return make(Construct::Stray, gt);
            } else if (c == '<') {
                break;
            }
            --k;
        }
        if (k < from) {
            return make(Construct::Stray, gt);
        }
        if (t.at(k + 1) == '?') {
            return make(Construct::OpenPhp, k);
        }
        if (t.hasAt(k, "<!--")) {
            return make(Construct::OpenComment, k);
        }
        if (t.at(k + 1) == '!') {
            return make(Construct::Skipped, k, gt + 1);
        }
        const bool closing = t.at(k + 1) == '/';
        const QByteArray name = nameAt(t, k + (closing ? 2 : 1), gt);
        if (name.isEmpty()) {
            return make(Construct::Stray, gt);
        }
        if (closing) {
            const QByteArray lower = name.toLower();
            if (isRawText(lower)) {
                const qint64 s = rawStartBefore(t, lower, k, from);
                if (s >= 0) {
                    return make(Construct::Skipped, s, gt + 1);
                }
            }
            return make(Construct::EndTag, k, gt + 1, name);
        }
        Construct c = make(Construct::StartTag, k, gt + 1, name);
        c.selfClosing = t.at(gt - 1) == '/';
        return c;
    }

}

// The piece of markup that ends last before `pos`, reading no further back than `from`.
Construct previousConstruct(const TextPieces &t, qint64 pos, qint64 from)
{
    const qint64 gt = t.lastIndexOf('>', pos, from);
    const qint64 lt = t.lastIndexOf('<', pos, std::max(gt + 1, from));
    if (lt >= 0) {
        return openAt(t, lt, pos);
    }
    if (gt < 0) {
        return make(Construct::None, from);
    }
    auto skipBack = [&](const char *opener) {
        const qint64 s = t.lastIndexOf(opener, gt, from);
        return s >= 0 ? make(Construct::Skipped, s, gt + 1) : make(Construct::Stray, gt);
    };
    if (gt >= 2 && t.at(gt - 1) == '-' && t.at(gt - 2) == '-') {
        return skipBack("<!--");
    }
    if (gt >= 1 && t.at(gt - 1) == '?') {
        return skipBack("<?");
    }
    if (gt >= 2 && t.at(gt - 1) == ']' && t.at(gt - 2) == ']') {
        return skipBack("<![CDATA[");
    }
    return tagEndingAt(t, gt, from);
}

TagSpan spanOf(const Construct &c)
{
    TagSpan s;
    s.start = c.start;
    s.end = c.end;
    s.name = c.name;
    s.closing = c.kind == Construct::EndTag;
    s.selfClosing = c.selfClosing;
    return s;
}
}
