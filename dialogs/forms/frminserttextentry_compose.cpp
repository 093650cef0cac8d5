/*
 * Builds the element between labelAhead and labelBehind, which must get the same label fields so
 * that a wrapping label opens and closes.
 */
#include "dialogs/forms/frminserttextentry_compose.h"

TagPair composeTextEntry(const QByteArray &type, const TextEntryFields &fields)
{
    QByteArray text = labelAhead(fields.label, fields.name);
    text += inputStart(type, fields.name, fields.value);
    appendAttribute(text, "maxlength", fields.maxLength);
    appendFlag(text, "disabled", fields.disabled);
    appendCommonAttributes(text, fields.common);
    text += " />";
    text += labelBehind(fields.label);
    return { text, QByteArray() };
}
