/*
 * Writes the start tag, then builds one row of empty cells and repeats it.
 */
#include "dialogs/elements/frminserttable_compose.h"

TagPair composeTable(const TableFields &fields)
{
    QByteArray start = "<table cellspacing=\"" + QByteArray::number(fields.spacing) + "\" cellpadding=\""
        + QByteArray::number(fields.padding) + "\" border=\"" + QByteArray::number(fields.border) + '"';
    // The number is tested before joining, since the unit alone would make the value non-empty and
    // give width="%".
    if (!fields.width.isEmpty()) {
        appendAttribute(start, "width", fields.width + fields.unit);
    }
    appendAttribute(start, "align", fields.align);
    appendCommonAttributes(start, fields.common);
    start += ">\r\n";

    // With 2 columns and 3 rows, this text holds 2 cells and is repeated 3 times, giving 6 cells.
    const QByteArray row = "<tr>\r\n" + QByteArray("    <td></td>\r\n").repeated(fields.columns) + "</tr>\r\n";
    start += row.repeated(fields.rows);
    return { start, QByteArrayLiteral("</table>") };
}
