/*
 * Splits the element at the point where a selection goes, with the label parts outside both tags.
 */
#include "dialogs/forms/frminserttextarea_compose.h"

TagPair composeTextarea(const TextareaFields &fields)
{
    QByteArray start = labelAhead(fields.label, fields.name);
    start += "<textarea";
    appendAttribute(start, "name", fields.name);
    appendAttribute(start, "cols", fields.cols);
    appendAttribute(start, "rows", fields.rows);
    appendFlag(start, "disabled", fields.disabled);
    appendCommonAttributes(start, fields.common);
    start += '>';
    // The value ends the start text: value "ab" around selection "cd" gives "abcd".
    start += fields.value.toUtf8();
    return { start, "</textarea>" + labelBehind(fields.label) };
}
