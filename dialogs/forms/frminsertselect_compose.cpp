/*
 * Writes the label, if there is one, and then the select element into a single text.
 */
#include "dialogs/forms/frminsertselect_compose.h"

TagPair composeSelect(const SelectFields &fields)
{
    QByteArray text = labelElement(fields.label, fields.name);
    // Without a label there must be no empty first line.
    if (!text.isEmpty()) {
        text += "\r\n";
    }
    text += "<select";
    appendAttribute(text, "name", fields.name);
    appendFlag(text, "disabled", fields.disabled);
    appendCommonAttributes(text, fields.common);
    text += ">\r\n<option value=\"\"></option>\r\n</select>";
    return { text, QByteArray() };
}
