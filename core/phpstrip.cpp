#include "core/phpstrip.h"

#include <algorithm>
#include <cctype>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool startsWithNoCase(QByteArrayView text, qint64 at, QByteArrayView word)
{
    return text.size() - at >= word.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The length of the PHP opening tag at `at`, or 0 when none starts there.
qint64 openingTag(QByteArrayView page, qint64 at)
{
    if (!startsWithNoCase(page, at, "<?")) {
        return 0;
    }
    if (startsWithNoCase(page, at, "<?php") && (at + 5 == page.size() || isBlank(page[at + 5]))) {
        return 5;
    }
    if (startsWithNoCase(page, at, "<?=")) {
        return 3;
    }
    return at + 2 == page.size() || isBlank(page[at + 2]) ? 2 : 0;
}

// The end of a quoted string that starts at `at` (after its closing quote).
qint64 skipString(QByteArrayView page, qint64 at)
{
    const char quote = page[at];
    for (qint64 i = at + 1; i < page.size(); ++i) {
        if (page[i] == '\\') {
            ++i;
        } else if (page[i] == quote) {
            return i + 1;
        }
    }
    return page.size();
}

// The end of a heredoc or nowdoc whose `<<<` is at `at`: after its closing identifier, which
// stands at the start of a line (blanks before it allowed).
qint64 skipHeredoc(QByteArrayView page, qint64 at)
{
    qint64 i = at + 3;
    while (i < page.size() && (page[i] == ' ' || page[i] == '\t' || page[i] == '"' || page[i] == '\'')) {
        ++i;
    }
    const qint64 nameStart = i;
    while (i < page.size() && (std::isalnum(static_cast<unsigned char>(page[i])) || page[i] == '_')) {
        ++i;
    }
    const QByteArrayView name = page.sliced(nameStart, i - nameStart);
    if (name.isEmpty()) {
        return at + 3;
    }
    while (i < page.size()) {
        const qint64 line = page.indexOf('\n', i);
        if (line < 0) {
            return page.size();
        }
        i = line + 1;
        while (i < page.size() && (page[i] == ' ' || page[i] == '\t')) {
            ++i;
        }
        if (page.sliced(i).startsWith(name)) {
            const qint64 after = i + name.size();
            if (after == page.size()
                || !(std::isalnum(static_cast<unsigned char>(page[after])) || page[after] == '_')) {
                return after;
            }
        }
    }
    return page.size();
}

// The end of the PHP block whose code starts at `at`: after its `?>`, or the end of the page.
qint64 blockEnd(QByteArrayView page, qint64 at)
{
    qint64 i = at;
    while (i < page.size()) {
        const char c = page[i];
        if (c == '?' && i + 1 < page.size() && page[i + 1] == '>') {
            return i + 2;
        }
        if (c == '\'' || c == '"' || c == '`') {
            i = skipString(page, i);
        } else if (c == '/' && i + 1 < page.size() && page[i + 1] == '*') {
            const qint64 close = page.indexOf("*/", i + 2);
            i = close < 0 ? page.size() : close + 2;
        } else if (c == '#' || (c == '/' && i + 1 < page.size() && page[i + 1] == '/')) {
            // A line comment ends at the line's end or at a `?>`, whichever comes first.
            while (
                i < page.size() && page[i] != '\n' && !(page[i] == '?' && i + 1 < page.size() && page[i + 1] == '>')) {
                ++i;
            }
        } else if (c == '<' && page.sliced(i).startsWith("<<<")) {
            i = skipHeredoc(page, i);
        } else {
            ++i;
        }
    }
    return page.size();
}
}

qint64 PhpStripped::pagePosition(qint64 textPosition) const
{
    const auto piece = std::upper_bound(keptAt.cbegin(), keptAt.cend(), textPosition);
    if (piece == keptAt.cbegin()) {
        return textPosition;
    }
    const qsizetype i = piece - keptAt.cbegin() - 1;
    return keptFrom.at(i) + (textPosition - keptAt.at(i));
}

PhpStripped stripPhp(QByteArrayView page)
{
    PhpStripped out;
    qint64 keepFrom = 0;
    qint64 i = page.indexOf('<');
    while (i >= 0 && i < page.size()) {
        const qint64 tag = openingTag(page, i);
        if (tag == 0) {
            i = page.indexOf('<', i + 1);
            continue;
        }
        if (i > keepFrom) {
            out.keptAt.append(out.text.size());
            out.keptFrom.append(keepFrom);
            out.text.append(page.sliced(keepFrom, i - keepFrom));
        }
        keepFrom = blockEnd(page, i + tag);
        i = keepFrom < page.size() ? page.indexOf('<', keepFrom) : -1;
    }
    if (keepFrom < page.size()) {
        out.keptAt.append(out.text.size());
        out.keptFrom.append(keepFrom);
        out.text.append(page.sliced(keepFrom));
    }
    return out;
}
