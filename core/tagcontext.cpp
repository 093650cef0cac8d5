#include "core/tagcontext.h"

#include "core/markupscan.h"

#include <QList>

#include <algorithm>

using namespace markupscan;

namespace
{
// The place inside the start tag whose "<" is at `lt`, read forwards up to `pos`.
MarkupContext insideTag(const TextPieces &t, qint64 lt, qint64 pos)
{
    MarkupContext ctx;
    ctx.start = lt;
    if (t.at(lt + 1 < pos ? lt + 1 : lt) == '/') {
        return ctx;
    }
    const QByteArray name = nameAt(t, lt + 1, pos);
    ctx.element = name.toLower();
    qint64 k = lt + 1 + name.size();
    if (k >= pos) {
        ctx.place = MarkupPlace::TagName;
        return ctx;
    }
    ctx.place = MarkupPlace::InTag;
    QByteArray attribute;
    bool afterEquals = false;
    while (k < pos) {
        const char c = t.at(k);
        if (isBlank(c) || c == '/') {
            ++k;
        } else if (c == '=') {
            afterEquals = true;
            ++k;
        } else if (afterEquals) {
            const bool quoted = c == '"' || c == '\'';
            const qint64 valueStart = quoted ? k + 1 : k;
            qint64 e = quoted ? t.indexOf(c, valueStart, pos) : valueStart;
            while (!quoted && e < pos && !isBlank(t.at(e))) {
                ++e;
            }
            if (e < 0 || (!quoted && e >= pos)) {
                ctx.place = MarkupPlace::AttributeValue;
                ctx.attribute = attribute;
                ctx.start = valueStart;
                return ctx;
            }
            k = quoted ? e + 1 : e;
            afterEquals = false;
        } else {
            qint64 e = k;
            while (e < pos && !isBlank(t.at(e)) && t.at(e) != '=' && t.at(e) != '/') {
                ++e;
            }
            attribute = t.mid(k, e).toLower();
            k = e;
        }
    }
    return ctx;
}
}

namespace
{
// Whether an element's end tag may be left out, the next element or its parent's end closing it.
bool mayOmitEndTag(const QByteArray &lowerName)
{
    static const char *const kOptional[] = { "body", "colgroup", "dd", "dt", "head", "html", "li", "optgroup", "option",
        "p", "rb", "rp", "rt", "rtc", "tbody", "td", "tfoot", "th", "thead", "tr" };
    return std::any_of(std::begin(kOptional), std::end(kOptional), [&](const char *v) { return lowerName == v; });
}
}

bool isVoidElement(QByteArrayView name)
{
    static const char *const kVoid[] = { "area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img",
        "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr" };
    return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char *v) {
        return qstrlen(v) == static_cast<size_t>(name.size()) && qstrnicmp(v, name.data(), name.size()) == 0;
    });
}

MarkupContext markupContextAt(const TextPieces &text, qint64 pos)
{
    // A tag met first may itself be text of a comment, a PHP block or a script that is still
    // open: those are looked for a little further back too.
    constexpr qint64 kLookBack = 1 << 16;
    const qint64 from = std::max<qint64>(0, pos - kLookBack);
    MarkupContext ctx;
    qint64 p = pos;
    // Until a whole piece of markup is met, a "<" still open is the tag the place is in (a ">"
    // met before it may stand in one of its quoted values).
    bool first = true;
    while (true) {
        const Construct c = previousConstruct(text, p, from);
        switch (c.kind) {
        case Construct::None:
            return ctx;
        case Construct::OpenComment:
            ctx.place = MarkupPlace::Comment;
            ctx.start = c.start;
            return ctx;
        case Construct::OpenPhp:
            ctx.place = MarkupPlace::Php;
            ctx.start = c.start;
            return ctx;
        case Construct::OpenCdata:
            ctx.place = MarkupPlace::Cdata;
            ctx.start = c.start;
            return ctx;
        case Construct::OpenTag:
            if (first) {
                return insideTag(text, c.start, pos);
            }
            break;
        case Construct::StartTag: {
            const QByteArray lower = c.name.toLower();
            if (isRawText(lower) && !c.selfClosing) {
                ctx.place = lower == "script" ? MarkupPlace::Script : MarkupPlace::Style;
                ctx.element = lower;
                ctx.start = c.end;
                return ctx;
            }
            break;
        }
        default:
            break;
        }
        p = c.start;
        first = first && c.kind == Construct::Stray && text.at(c.start) == '>';
    }
}

namespace
{
// The element a start tag found open at `tag` stands for: itself, or the script or style whose
// content it is written in, or none when it is inside a comment, a PHP block or CDATA.
std::optional<TagSpan> openElementFor(const TextPieces &text, const TagSpan &tag)
{
    const MarkupContext ctx = markupContextAt(text, tag.start);
    if (ctx.place == MarkupPlace::Comment || ctx.place == MarkupPlace::Php || ctx.place == MarkupPlace::Cdata) {
        return std::nullopt;
    }
    if (ctx.place != MarkupPlace::Script && ctx.place != MarkupPlace::Style) {
        return tag;
    }
    const qint64 lt = rawStartBefore(text, ctx.element, ctx.start, 0);
    if (lt < 0) {
        return std::nullopt;
    }
    TagSpan span;
    span.start = lt;
    span.end = ctx.start;
    span.name = nameAt(text, lt + 1, ctx.start);
    return span;
}
}

std::optional<TagSpan> openElementAt(const TextPieces &text, qint64 pos, qint64 from)
{
    QList<QByteArray> closed;
    std::optional<TagSpan> unclosed;
    qsizetype unclosedDepth = 0;
    qint64 p = pos;
    for (bool first = true;; first = false) {
        const Construct c = previousConstruct(text, p, from);
        switch (c.kind) {
        case Construct::None:
            return unclosed ? openElementFor(text, *unclosed) : std::nullopt;
        case Construct::OpenComment:
        case Construct::OpenPhp:
        case Construct::OpenCdata:
            return std::nullopt;
        case Construct::OpenTag:
            if (first) {
                return std::nullopt;
            }
            break;
        case Construct::EndTag:
            closed.append(pairingName(c.name));
            break;
        case Construct::StartTag: {
            if (c.selfClosing || isVoidElement(c.name)) {
                break;
            }
            const QByteArray lower = pairingName(c.name);
            if (isRawText(lower)) {
                return spanOf(c);
            }
            if (closed.isEmpty()) {
                return openElementFor(text, spanOf(c));
            }
            // An element whose end tag may be left out (a paragraph, a list item) inside a
            // closed one counts for nothing. Any other element with no end tag is open, unless
            // an element around it closes (whose end tag closed it too): it is kept until either
            // an end tag met before it finds its start (then it was inside that element) or an
            // element around it turns out open too (then those end tags had no start).
            const qsizetype at = closed.lastIndexOf(lower);
            if (at >= 0) {
                closed.resize(at);
                if (at < unclosedDepth) {
                    unclosed.reset();
                }
            } else if (!mayOmitEndTag(lower) && !unclosed) {
                unclosed = spanOf(c);
                unclosedDepth = closed.size();
            } else if (!mayOmitEndTag(lower) && closed.size() <= unclosedDepth) {
                return openElementFor(text, *unclosed);
            }
            break;
        }
        default:
            break;
        }
        p = c.start;
    }
}

std::optional<TagSpan> tagAt(const TextPieces &text, qint64 pos)
{
    constexpr qint64 kLongestTag = 1 << 16;
    const qint64 lt = text.lastIndexOf('<', std::min(pos + 1, text.size()), std::max<qint64>(0, pos - kLongestTag));
    if (lt < 0 || lt + 1 >= text.size() || text.at(lt + 1) == '!' || text.at(lt + 1) == '?') {
        return std::nullopt;
    }
    const qint64 end = tagEnd(text, lt, std::min(text.size(), lt + kLongestTag));
    if (end < 0 || pos > end) {
        return std::nullopt;
    }
    TagSpan tag;
    tag.start = lt;
    tag.end = end;
    tag.closing = text.at(lt + 1) == '/';
    tag.name = nameAt(text, lt + (tag.closing ? 2 : 1), end);
    tag.selfClosing = !tag.closing && text.at(end - 2) == '/';
    if (tag.name.isEmpty()) {
        return std::nullopt;
    }
    const MarkupContext outside = markupContextAt(text, lt);
    const bool endOfRaw = tag.closing && outside.element == tag.name.toLower();
    if (outside.place != MarkupPlace::Text && !endOfRaw) {
        return std::nullopt;
    }
    return tag;
}

namespace
{
// The end tag of the element whose start tag ends at `from`, reading forwards.
std::optional<TagSpan> endTagAfter(const TextPieces &t, const QByteArray &lowerName, qint64 from, qint64 limit)
{
    int depth = 0;
    qint64 p = from;
    auto skipTo = [&](qint64 at, const char *closer) {
        const qint64 e = t.indexOf(closer, at, limit);
        return e < 0 ? -1 : e + static_cast<qint64>(std::strlen(closer));
    };
    while (p >= 0 && p < limit) {
        const qint64 i = t.indexOf('<', p, limit);
        if (i < 0) {
            return std::nullopt;
        }
        if (t.hasAt(i, "<!--")) {
            p = skipTo(i + 4, "-->");
        } else if (t.hasAt(i, "<?")) {
            p = skipTo(i + 2, "?>");
        } else if (t.hasAt(i, "<![CDATA[")) {
            p = skipTo(i + 9, "]]>");
        } else if (t.hasAt(i, "<!")) {
            p = skipTo(i + 2, ">");
        } else {
            const bool closing = i + 1 < limit && t.at(i + 1) == '/';
            const QByteArray lower = nameAt(t, i + (closing ? 2 : 1), limit).toLower();
            const qint64 e = lower.isEmpty() ? -1 : tagEnd(t, i, limit);
            if (e < 0) {
                p = i + 1;
                continue;
            }
            const bool selfClosing = !closing && t.at(e - 2) == '/';
            if (closing && pairingName(lower) == pairingName(lowerName)) {
                if (depth == 0) {
                    TagSpan s;
                    s.start = i;
                    s.end = e;
                    s.name = nameAt(t, i + 2, e);
                    s.closing = true;
                    return s;
                }
                --depth;
            } else if (!closing && !selfClosing && pairingName(lower) == pairingName(lowerName)) {
                ++depth;
            }
            p = e;
            if (!closing && !selfClosing && isRawText(lower) && lower != lowerName) {
                p = t.indexOf(QByteArray("</" + lower).constData(), e, limit, true);
            }
        }
    }
    return std::nullopt;
}
}

std::optional<TagSpan> partnerTag(const TextPieces &text, const TagSpan &tag, qint64 reach)
{
    const QByteArray lower = tag.name.toLower();
    if (!tag.closing) {
        if (tag.selfClosing || isVoidElement(lower)) {
            return std::nullopt;
        }
        return endTagAfter(text, lower, tag.end, std::min(text.size(), tag.end + reach));
    }
    const qint64 from = std::max<qint64>(0, tag.start - reach);
    if (isRawText(lower)) {
        const qint64 s = rawStartBefore(text, lower, tag.start, from);
        const qint64 e = s < 0 ? -1 : tagEnd(text, s, tag.start);
        if (e < 0) {
            return std::nullopt;
        }
        TagSpan span;
        span.start = s;
        span.end = e;
        span.name = nameAt(text, s + 1, e);
        return span;
    }
    int depth = 0;
    qint64 p = tag.start;
    while (true) {
        const Construct c = previousConstruct(text, p, from);
        switch (c.kind) {
        case Construct::None:
        case Construct::OpenComment:
        case Construct::OpenPhp:
        case Construct::OpenCdata:
            return std::nullopt;
        case Construct::EndTag:
            depth += pairingName(c.name) == pairingName(lower);
            break;
        case Construct::StartTag:
            if (!c.selfClosing && pairingName(c.name) == pairingName(lower)) {
                if (depth == 0) {
                    return spanOf(c);
                }
                --depth;
            }
            break;
        default:
            break;
        }
        p = c.start;
    }
}

LanguagePlace languageAt(const QString &syntax, const TextPieces &text, qint64 pos)
{
    LanguagePlace place;
    if (syntax == QLatin1String("css")) {
        place.language = Language::Css;
        return place;
    }
    if (syntax != QLatin1String("html") && syntax != QLatin1String("php")) {
        return place;
    }
    place.context = markupContextAt(text, pos);
    if (syntax == QLatin1String("php") && place.context.place != MarkupPlace::Php) {
        // A PHP file is often one block longer than the markup is read back: the block the place
        // is in is found by its "<?" with no "?>" after it, up to a megabyte back.
        constexpr qint64 kPhpBlockReach = 1 << 20;
        const qint64 open = text.lastIndexOf("<?", pos - 1, std::max<qint64>(0, pos - kPhpBlockReach));
        if (open >= 0 && text.indexOf("?>", open + 2, pos - 1) < 0) {
            place.context = MarkupContext();
            place.context.place = MarkupPlace::Php;
            place.context.start = open;
        }
    }
    place.start = place.context.start;
    switch (place.context.place) {
    case MarkupPlace::Php:
        place.language = Language::Php;
        break;
    case MarkupPlace::Script:
        place.language = Language::Script;
        break;
    case MarkupPlace::Style:
        place.language = Language::Css;
        break;
    case MarkupPlace::AttributeValue:
        place.language = place.context.attribute == "style" ? Language::CssDeclarations : Language::Markup;
        break;
    default:
        place.language = Language::Markup;
        break;
    }
    return place;
}
