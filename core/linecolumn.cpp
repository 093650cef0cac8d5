/*
 * Reads a typed place and fits it into a document. Parsing needs no document, so clamping to its
 * line count is a separate step.
 */
#include "core/linecolumn.h"

#include <algorithm>
#include <limits>

namespace
{
// Decimal digits only, at least one; saturates instead of overflowing.
std::optional<qint64> number(QStringView digits)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        const int d = c.unicode() - '0';
        // The test comes before the multiplication, which therefore cannot overflow; once at kMax
        // the value stays there.
        value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
    }
    return value;
}
}

std::optional<LineColumn> parseLineColumn(QStringView text)
{
    text = text.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const std::optional<qint64> line = number(colon < 0 ? text : text.left(colon));
    if (!line) {
        return std::nullopt;
    }
    if (colon < 0) {
        return LineColumn { *line, 0 };
    }
    // "3:" fails here on the empty part, and "3:4:5" on the second colon.
    const std::optional<qint64> column = number(text.mid(colon + 1));
    if (!column) {
        return std::nullopt;
    }
    return LineColumn { *line, *column };
}

LineColumn clampLineColumn(LineColumn place, qint64 lines)
{
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
    return { std::clamp<qint64>(place.line, 1, std::max<qint64>(lines, 1)), std::max<qint64>(place.column, 1) };
}
