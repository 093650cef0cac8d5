/*
 * Holds the rules of find and replace that need no window: the text the find field starts with,
 * the stretches to search and their order, the wording of the counts, and the expansion of escapes
 * in a replacement. The functions keep no state between calls, and expandReplacement relies on
 * controlEscape for the control letters.
 */
#include "core/searchtext.h"

#include <algorithm>

char controlEscape(char letter)
{
    switch (letter) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        // Zero can mean "no such escape" because none of the letters above stands for a NUL byte;
        // expandReplacement tests for it.
        return 0;
    }
}

std::optional<QByteArray> findPrefill(QByteArrayView selection, QByteArrayView wordAtCaret)
{
    if (!selection.isEmpty()) {
        if (selection.contains('\n') || selection.contains('\r')) {
            return std::nullopt;
        }
        return selection.toByteArray();
    }
    if (!wordAtCaret.isEmpty()) {
        return wordAtCaret.toByteArray();
    }
    return std::nullopt;
}

QList<SearchLeg> searchLegs(qint64 origin, qint64 scopeFrom, qint64 scopeTo, bool backwards, qint64 reach)
{
    // The scope must have scopeFrom <= scopeTo, as std::clamp requires. An origin outside it moves
    // to the nearer end.
    origin = std::clamp(origin, scopeFrom, scopeTo);
    reach = std::max<qint64>(reach, 0);
    QList<SearchLeg> legs;
    if (!backwards) {
        legs.append({ origin, scopeTo, false });
        if (origin > scopeFrom) {
            // With scope [0, 100), origin 40 and reach 4 this leg is [0, 44), so a five-byte match
            // starting at 39 is still found whole.
            legs.append({ scopeFrom, std::min(scopeTo, origin + reach), true });
        }
    } else {
        legs.append({ scopeFrom, origin, false });
        if (origin < scopeTo) {
            legs.append({ std::max(scopeFrom, origin - reach), scopeTo, true });
        }
    }
    return legs;
}

QString matchCountText(qint64 current, qint64 total)
{
    if (total <= 0) {
        return QStringLiteral("No matches");
    }
    // Matches count from 1; zero or less means that none is selected.
    if (current > 0) {
        return QStringLiteral("%1 of %2").arg(current).arg(total);
    }
    return total == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(total);
}

QString replacedCountText(qint64 count)
{
    return count > 0 ? QStringLiteral("%1 replaced").arg(count) : QStringLiteral("Nothing replaced");
}

QString tooCostlyText()
{
    return QStringLiteral("search stopped: the expression is too costly on this line");
}

QByteArray expandReplacement(QByteArrayView replacement, const QList<QByteArray> &groups)
{
    QByteArray out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        // A backslash in last place has nothing to escape and is copied as it is.
        if (c != '\\' || i + 1 == replacement.size()) {
            out += c;
            continue;
        }
        const char next = replacement[i + 1];
        if (next >= '0' && next <= '9') {
            // value() gives an empty array for an index past the end, so \7 with only three
            // entries adds nothing.
            out += groups.value(next - '0');
            ++i;
            continue;
        }
        const char escaped = next == '\\' ? '\\' : controlEscape(next);
        if (escaped) {
            out += escaped;
            ++i;
        } else {
            // Only the backslash is written and the index stays on it, so the next round copies
            // the following character as ordinary text.
            out += c;
        }
    }
    return out;
}
