/*
 * Copies an HTML page with a running number written into its start tags, and finds which of those
 * tags stands for a given line. numberStartTags moves from one "<" to the next, using skipOther,
 * tagEnd and rawTextEnd to jump over stretches where a "<" opens no tag. A tag's number is also
 * its index in tagPositions, so the result of tagForLine can be matched with the attribute in the
 * copy.
 */
#include "core/linemap.h"

#include <algorithm>

namespace
{
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Elements whose content is text up to their own end tag.
bool isRawTextElement(QByteArrayView name)
{
    static const QByteArrayView names[]
        = { "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext" };
    return std::any_of(std::begin(names), std::end(names),
        [name](QByteArrayView raw) { return name.compare(raw, Qt::CaseInsensitive) == 0; });
}

qint64 after(QByteArrayView page, QByteArrayView what, qint64 from)
{
    const qint64 at = page.indexOf(what, from);
    return at < 0 ? page.size() : at + what.size();
}

// The end of a tag's attributes (after its `>`), from just after its name.
qint64 tagEnd(QByteArrayView page, qint64 i)
{
    // True only between a "=" and the first character of its value, so a quote hides a ">" just
    // where a value may begin: `<a title="x>y">` ends at the second ">", but `<a b"c>` ends at its
    // only one.
    bool valueNext = false;
    while (i < page.size()) {
        const char c = page[i];
        if (c == '>') {
            return i + 1;
        }
        if (valueNext && (c == '"' || c == '\'')) {
            const qint64 close = page.indexOf(c, i + 1);
            i = close < 0 ? page.size() : close + 1;
            valueNext = false;
            continue;
        }
        if (c == '=') {
            valueNext = true;
        } else if (!isBlank(c)) {
            valueNext = false;
        }
        ++i;
    }
    return page.size();
}

// Where the text of a raw-text element ends: at its end tag `</name` followed by a blank, `/` or `>`.
qint64 rawTextEnd(QByteArrayView page, QByteArrayView name, qint64 i)
{
    while (i < page.size()) {
        const qint64 close = page.indexOf("</", i);
        if (close < 0) {
            return page.size();
        }
        // The bounds test must precede the slice. The character after the name matters too:
        // "</scripts>" does not end a script, and the search goes on behind its "</".
        const qint64 nameEnd = close + 2 + name.size();
        if (nameEnd <= page.size() && page.sliced(close + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (nameEnd == page.size() || isBlank(page[nameEnd]) || page[nameEnd] == '/' || page[nameEnd] == '>')) {
            return close;
        }
        i = close + 2;
    }
    return page.size();
}

// The end of markup at `i` that is not a start tag (comment, declaration, end tag, ...).
qint64 skipOther(QByteArrayView page, qint64 i)
{
    const QByteArrayView rest = page.sliced(i);
    if (rest.startsWith("<!--")) {
        // "<!-->" and "<!--->" are empty comments.
        if (rest.sliced(4).startsWith(">")) {
            return i + 5;
        }
        if (rest.sliced(4).startsWith("->")) {
            return i + 6;
        }
        return after(page, "-->", i + 4);
    }
    if (rest.startsWith("<![CDATA[")) {
        return after(page, "]]>", i + 9);
    }
    // End tags go through tagEnd because they may hold quoted values as well; the name's letters
    // pass through it without effect.
    if (rest.startsWith("</") && rest.size() > 2 && isAsciiLetter(rest[2])) {
        return tagEnd(page, i + 2);
    }
    if (rest.startsWith("<!") || rest.startsWith("<?") || rest.startsWith("</")) {
        return after(page, ">", i + 2);
    }
    // A "<" that opens nothing is stepped over by one byte, so the caller's loop moves forward.
    return i + 1;
}
}

TagMap numberStartTags(QByteArrayView page)
{
    TagMap map;
    map.html.reserve(page.size() + page.size() / 8);
    qint64 copied = 0;
    qint64 i = page.indexOf('<');
    while (i >= 0 && i < page.size()) {
        if (i + 1 >= page.size() || !isAsciiLetter(page[i + 1])) {
            i = page.indexOf('<', skipOther(page, i));
            continue;
        }
        qint64 nameEnd = i + 1;
        while (nameEnd < page.size() && !isBlank(page[nameEnd]) && page[nameEnd] != '/' && page[nameEnd] != '>') {
            ++nameEnd;
        }
        // Copies everything since the last insertion up to the end of the name, so `<p class="x">`
        // becomes `<p data-vellumark-tag="0" class="x">`. The number is taken before the position
        // is appended, which keeps it equal to the index.
        map.html.append(page.sliced(copied, nameEnd - copied));
        map.html.append(" ");
        map.html.append(kTagAttribute);
        map.html.append("=\"");
        map.html.append(QByteArray::number(map.tagPositions.size()));
        map.html.append("\"");
        copied = nameEnd;
        map.tagPositions.append(i);
        const QByteArrayView name = page.sliced(i + 1, nameEnd - i - 1);
        qint64 next = tagEnd(page, nameEnd);
        if (isRawTextElement(name)) {
            // A plaintext element has no end tag in HTML, so the rest of the page is its text.
            next = name.compare("plaintext", Qt::CaseInsensitive) == 0 ? page.size() : rawTextEnd(page, name, next);
        }
        i = next < page.size() ? page.indexOf('<', next) : -1;
    }
    map.html.append(page.sliced(copied));
    return map;
}

qsizetype tagForLine(const QList<qint64> &tagPositions, qint64 lineStart, qint64 lineEnd)
{
    // Needs ascending positions, and `lineEnd` is exclusive. With tags at 0, 10 and 40, a line
    // from 8 to 20 gives 1, the tag at 10; a line from 12 to 30 finds 40 too late and steps back
    // to 1 as well.
    const auto first = std::lower_bound(tagPositions.cbegin(), tagPositions.cend(), lineStart);
    if (first != tagPositions.cend() && *first < lineEnd) {
        return first - tagPositions.cbegin();
    }
    return first == tagPositions.cbegin() ? -1 : first - tagPositions.cbegin() - 1;
}
