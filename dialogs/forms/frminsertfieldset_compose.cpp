/*
 * Puts the attributes in the start tag and the legend directly after it, even when empty.
 */
#include "dialogs/forms/frminsertfieldset_compose.h"

TagPair composeFieldset(const FieldsetFields &fields)
{
    QByteArray start = "<fieldset";
    appendCommonAttributes(start, fields.common);
    start += ">\r\n<legend>" + fields.legend.toUtf8() + "</legend>\r\n";
    return { start, "</fieldset>" };
}
