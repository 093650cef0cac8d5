/*
 * Builds one self-closed tag with a fallback for src; alt and border are left out when empty, as
 * appendAttribute skips empty values.
 */
#include "dialogs/elements/frminsertimage_compose.h"

TagPair composeImage(const ImageFields &fields)
{
    QByteArray element = "<img";
    appendAttribute(element, "src", fields.src.isEmpty() ? QStringLiteral("#") : fields.src);
    appendAttribute(element, "alt", fields.alt);
    appendAttribute(element, "border", fields.border);
    appendCommonAttributes(element, fields.common);
    element += " />";
    return { element, QByteArray() };
}
