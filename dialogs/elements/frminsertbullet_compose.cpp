/*
 * Turns the box's text into list markup by splitting it into lines and wrapping each one that
 * isn't blank in an item.
 */
#include "dialogs/elements/frminsertbullet_compose.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{
// A line of spaces and control characters (tabs included) is no item.
bool isBlank(const QString &line)
{
    // An empty line passes too, since all_of holds for an empty range, so a trailing line break
    // adds no item.
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() <= u' '; });
}
} // namespace

TagPair composeList(const ListFields &fields)
{
    const QByteArray element = fields.ordered ? QByteArrayLiteral("ol") : QByteArrayLiteral("ul");
    QByteArray list = '<' + element;
    appendCommonAttributes(list, fields.common);
    list += ">\r\n";
    // CR LF stands first among the alternatives, so the pair is taken as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : fields.items.split(lineBreak)) {
        if (!isBlank(line)) {
            list += "    <li>" + line.toUtf8() + "</li>\r\n";
        }
    }
    list += "</" + element + '>';
    return { list, QByteArray() };
}
