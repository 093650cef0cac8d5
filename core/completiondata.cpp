/*
 * Decides what kind of name can be completed at a position and prepares the lists to choose from.
 * completionAt steps back to the start of the word being typed and then lets the language at that
 * place set the kind of request and, where needed, move the word's start. A request whose kind is
 * left at its default means that no rule applied. Apart from that, parseCompletionTable reads
 * tab-separated tables into entries, namesStartingWith filters entries by a prefix, and
 * phpVariablesNear collects names from the text itself. No state is kept between calls.
 */
#include "core/completiondata.h"

#include <QSet>

#include <algorithm>

namespace
{
bool isWordChar(char c)
{
    // The hyphen counts so that names such as "background-color" are one word; code dealing with
    // PHP variables has to exclude it. Bytes outside ASCII end a word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

QStringList splitValues(const QByteArray &field)
{
    QStringList values;
    QSet<QString> seen;
    for (const QByteArray &v : field.split(' ')) {
        const QString value = QString::fromUtf8(v);
        // Two blanks in a row give an empty piece, which is dropped. Repeats are dropped as well,
        // the first one keeping its place: "left right left" gives left, right.
        if (!value.isEmpty() && !seen.contains(value)) {
            seen.insert(value);
            values << value;
        }
    }
    return values;
}

// The start of the name being typed before `pos` (letters, digits, "-" and "_").
qint64 wordStartBefore(const TextPieces &text, qint64 pos, qint64 from)
{
    // `from` is the lower limit, so a word never reaches back over the start of its region.
    qint64 s = pos;
    while (s > from && isWordChar(text.at(s - 1))) {
        --s;
    }
    return s;
}

// How far back a style sheet's comment still open is looked for.
constexpr qint64 kCommentReach = 1 << 16;

// Whether `pos` is inside a comment of the style sheet that begins at `regionStart`.
bool inCssComment(const TextPieces &text, qint64 pos, qint64 regionStart)
{
    const qint64 open = text.lastIndexOf("/*", pos, std::max(regionStart, pos - kCommentReach));
    return open >= 0 && text.indexOf("*/", open + 2, pos) < 0;
}

// What the text of the PHP block whose "<?" is at `from` is at `pos`.
enum class PhpPart { Code, SingleQuoted, DoubleQuoted, LineComment, BlockComment };

PhpPart phpPartAt(const TextPieces &text, qint64 from, qint64 pos)
{
    // The scan has to run forward from the block's start, because whether a quote opens or closes
    // a string depends on all that comes before it. It begins after the two characters of "<?".
    PhpPart part = PhpPart::Code;
    // Nothing at or beyond `pos` is looked at, so a slash directly before it does not yet start a
    // comment.
    auto next = [&](qint64 i) { return i + 1 < pos ? text.at(i + 1) : '\0'; };
    for (qint64 i = from + 2; i < pos; ++i) {
        const char c = text.at(i);
        switch (part) {
        case PhpPart::Code:
            if (c == '\'' || c == '"') {
                part = c == '"' ? PhpPart::DoubleQuoted : PhpPart::SingleQuoted;
            } else if ((c == '#' && next(i) != '[') || (c == '/' && next(i) == '/')) {
                // A "#" followed by "[" opens a PHP attribute and stays code.
                part = PhpPart::LineComment;
            } else if (c == '/' && next(i) == '*') {
                part = PhpPart::BlockComment;
                ++i;
            }
            break;
        case PhpPart::SingleQuoted:
        case PhpPart::DoubleQuoted:
            if (c == '\\') {
                // The escaped character is skipped, so an escaped quote does not end the string
                // and an escaped backslash does not escape the quote after it.
                ++i;
            } else if (c == (part == PhpPart::DoubleQuoted ? '"' : '\'')) {
                part = PhpPart::Code;
            }
            break;
        case PhpPart::LineComment:
            part = c == '\n' || c == '\r' ? PhpPart::Code : part;
            break;
        case PhpPart::BlockComment:
            if (c == '*' && next(i) == '/') {
                part = PhpPart::Code;
                ++i;
            }
            break;
        }
    }
    return part;
}

// Inside a style sheet (from `regionStart`; `inBlock`: a style attribute's declarations), the place
// of the name typed at `wordStart`: a property, a value of a property, an at-rule or a pseudo-class.
CompletionRequest cssRequest(const TextPieces &text, qint64 wordStart, qint64 regionStart, bool inBlock)
{
    CompletionRequest r;
    r.wordStart = wordStart;
    if (inCssComment(text, wordStart, regionStart)) {
        return r;
    }
    if (wordStart > regionStart && text.at(wordStart - 1) == '@') {
        r.kind = CompletionKind::CssAtRules;
        // The request covers the "@" as well, not just the letters after it.
        r.wordStart = wordStart - 1;
        return r;
    }
    // Going back, the nearest brace or semicolon tells whether the word is among declarations; if
    // none is met, the caller's `inBlock` holds. In "a:hover { color: re" the scan from "re" meets
    // the colon and then "{", so this is a value of "color". In "b:ho" at the start of a sheet it
    // meets only the colon, so this is a selector.
    qint64 colon = -1;
    for (qint64 i = wordStart - 1; i >= regionStart; --i) {
        const char c = text.at(i);
        // Only the colon nearest to the word is remembered.
        if (c == ':' && colon < 0) {
            colon = i;
        } else if (c == '{' || c == ';') {
            inBlock = true;
            break;
        } else if (c == '}') {
            inBlock = false;
            break;
        }
    }
    if (colon >= 0 && inBlock) {
        // Blanks between the property and its colon are stepped over, so "color : re" still gives
        // "color".
        qint64 e = colon;
        while (e > regionStart && isBlank(text.at(e - 1))) {
            --e;
        }
        r.kind = CompletionKind::CssValues;
        r.property = QString::fromUtf8(text.mid(wordStartBefore(text, e, regionStart), e)).toLower();
        return r;
    }
    if (colon >= 0) {
        // A selector's pseudo-class (":hover") or pseudo-element ("::before"), colons included.
        if (colon == wordStart - 1 || (colon == wordStart - 2 && text.at(colon + 1) == ':')) {
            r.kind = CompletionKind::CssPseudos;
            // In "p::be" the word starts at 3 and the nearest colon is at 2. Another colon stands
            // before it, so the request starts at 1.
            r.wordStart = colon > regionStart && text.at(colon - 1) == ':' ? colon - 1 : colon;
        }
        // A colon further back belongs to an earlier part of the selector, as in "a:hover sp", and
        // no kind is set.
        return r;
    }
    if (inBlock) {
        r.kind = CompletionKind::CssProperties;
    }
    return r;
}
}

CompletionTable parseCompletionTable(QByteArrayView table)
{
    CompletionTable t;
    for (const QByteArray &line : table.toByteArray().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        // Skips blank lines and lines without a tab.
        if (f.size() < 2) {
            continue;
        }
        const QByteArray &kind = f[0];
        // Missing columns read as empty strings, so a row may leave out its last ones.
        auto field = [&f](int i) { return i < f.size() ? QString::fromUtf8(f[i]) : QString(); };
        if (kind == "E" || kind == "F") {
            t.elements.append({ field(1), {}, field(2) });
        } else if (kind == "A" && f.size() >= 3) {
            // Rows with the same second column gather under one key. The key is in lower case, so
            // a lookup must use lower case too.
            t.attributes[field(1).toLower()].append({ field(2), splitValues(f.value(3)), field(4) });
        } else if (kind == "P") {
            t.properties.append({ field(1), splitValues(f.value(2)), field(3) });
        } else if (kind == "@") {
            t.atRules.append({ field(1), {}, field(2) });
        } else if (kind == ":") {
            t.pseudos.append({ field(1), {}, field(2) });
        }
    }
    return t;
}

QString dtdTableFor(const QByteArray &publicId)
{
    const QByteArray id = publicId.trimmed();
    // The tests run from the most specific to the least. HTML 4.01 shares the tables of XHTML 1.0,
    // and an empty result means there is no table for the identifier.
    if (id.contains("XHTML 1.1")) {
        return QStringLiteral("dtd-xhtml11");
    }
    const bool xhtml10 = id.contains("XHTML 1.0");
    if (!xhtml10 && !id.contains("HTML 4.01")) {
        return QString();
    }
    if (id.contains("Frameset")) {
        return QStringLiteral("dtd-xhtml1-frameset");
    }
    if (id.contains("Transitional")) {
        return QStringLiteral("dtd-xhtml1-transitional");
    }
    // The strict HTML 4.01 identifier does not contain the word "Strict", so it passes on to the
    // strict table. An XHTML 1.0 identifier must name its variant.
    if (xhtml10 && !id.contains("Strict")) {
        return QString();
    }
    return QStringLiteral("dtd-xhtml1-strict");
}

CompletionRequest completionAt(const LanguagePlace &place, const TextPieces &text, qint64 pos)
{
    CompletionRequest r;
    r.wordStart = wordStartBefore(text, pos, place.start);
    switch (place.language) {
    case Language::Css:
        // The last argument says whether the region itself begins among declarations: false for a
        // style sheet, true for a style attribute.
        return cssRequest(text, r.wordStart, place.start, false);
    case Language::CssDeclarations:
        return cssRequest(text, r.wordStart, place.start, true);
    case Language::Php: {
        // Words in a comment or a string are prose; a double-quoted string may hold variables.
        const PhpPart part = phpPartAt(text, place.start, r.wordStart);
        const bool variable = r.wordStart > place.start && text.at(r.wordStart - 1) == '$';
        // The word right after "<?" is the block's opener ("<?php"), not a name of the code.
        const bool opener = r.wordStart == place.start + 2;
        if (!opener && (part == PhpPart::Code || (part == PhpPart::DoubleQuoted && variable))) {
            r.kind = CompletionKind::Php;
            // Includes the "$", in line with phpVariablesNear, whose names also begin with it.
            r.wordStart -= variable ? 1 : 0;
        }
        return r;
    }
    case Language::Markup:
        break;
    default:
        return r;
    }
    const MarkupContext &ctx = place.context;
    r.element = QString::fromUtf8(ctx.element);
    switch (ctx.place) {
    case MarkupPlace::TagName:
        r.kind = CompletionKind::Elements;
        // Replaces the start found above, so a character that does not count as part of a word
        // cannot cut the tag name short.
        r.wordStart = ctx.start + 1;
        break;
    case MarkupPlace::InTag:
        r.kind = CompletionKind::Attributes;
        break;
    case MarkupPlace::AttributeValue:
        r.kind = CompletionKind::AttributeValues;
        r.attribute = QString::fromUtf8(ctx.attribute);
        // In a value of several words only the last one is completed, but never from before the
        // start of the value.
        r.wordStart = std::max(r.wordStart, ctx.start);
        break;
    default:
        break;
    }
    return r;
}

QStringList phpVariablesNear(const TextPieces &text, qint64 pos, qint64 reach)
{
    QSet<QString> found;
    const qint64 to = std::min(text.size(), pos + reach);
    // The search resumes one character after each "$", so "$$a" still gives "$a".
    for (qint64 i = text.indexOf('$', std::max<qint64>(0, pos - reach), to); i >= 0; i = text.indexOf('$', i + 1, to)) {
        qint64 e = i + 1;
        // Stopping at the hyphen makes "$a->b" give "$a".
        while (e < to && isWordChar(text.at(e)) && text.at(e) != '-') {
            ++e;
        }
        // The name being typed at `pos` is not offered as a name already used.
        if (e > i + 1 && e != pos && !(text.at(i + 1) >= '0' && text.at(i + 1) <= '9')) {
            // Names without a letter or underscore at their start, such as "$5", do not get here.
            found.insert(QString::fromUtf8(text.mid(i, e)));
        }
    }
    QStringList names(found.begin(), found.end());
    // A QSet has no fixed order, so the names are sorted to give the same list each time.
    names.sort();
    return names;
}

QStringList namesStartingWith(const QList<CompletionEntry> &entries, const QString &prefix)
{
    QSet<QString> seen;
    QStringList names;
    for (const CompletionEntry &e : entries) {
        // An empty prefix matches every entry. Repeats are compared with letter case, so "Color"
        // and "color" both stay.
        if (e.name.startsWith(prefix, Qt::CaseInsensitive) && !seen.contains(e.name)) {
            seen.insert(e.name);
            names << e.name;
        }
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in letter case are ordered by a plain comparison, which keeps
        // their order the same from one call to the next.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
