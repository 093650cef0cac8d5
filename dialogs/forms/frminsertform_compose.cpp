/*
 * Collects the whole start tag, attributes in a fixed order, and pairs it with a constant end tag
 * around the selection.
 */
#include "dialogs/forms/frminsertform_compose.h"

TagPair composeForm(const FormFields &fields)
{
    QByteArray start = "<form";
    appendAttribute(start, "name", fields.name);
    appendAttribute(start, "action", fields.action);
    appendAttribute(start, "method", fields.method);
    appendAttribute(start, "enctype", fields.enctype);
    appendCommonAttributes(start, fields.common);
    start += '>';
    return { start, "</form>" };
}
