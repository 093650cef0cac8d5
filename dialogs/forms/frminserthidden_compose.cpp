/*
 * Builds one complete, unlabelled input element; with its empty end text it has nothing to wrap.
 */
#include "dialogs/forms/frminserthidden_compose.h"

#include "dialogs/forms/formparts_compose.h"

TagPair composeHidden(const HiddenFields &fields)
{
    QByteArray text = inputStart("hidden", fields.name, fields.value);
    appendCommonAttributes(text, fields.common);
    text += " />";
    return { text, QByteArray() };
}
