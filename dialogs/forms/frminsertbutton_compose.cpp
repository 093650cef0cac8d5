#include "dialogs/forms/frminsertbutton_compose.h"

#include "dialogs/forms/formparts_compose.h"

TagPair composeButton(const ButtonFields &fields)
{
    // QByteArray lowers ASCII letters only; any other byte stays as it is.
    QByteArray text = inputStart(fields.type.toUtf8().toLower(), fields.name, fields.value);
    appendFlag(text, "disabled", fields.disabled);
    appendCommonAttributes(text, fields.common);
    text += " />";
    return { text, QByteArray() };
}
