#include "dialogs/forms/frminsertchoice_compose.h"

TagPair composeChoice(const QByteArray &type, const ChoiceFields &fields)
{
    QByteArray text = inputStart(type, fields.name, fields.value);
    appendFlag(text, "disabled", fields.disabled);
    appendFlag(text, "checked", fields.checked);
    appendCommonAttributes(text, fields.common);
    text += " />";
    if (fields.label.style != LabelStyle::None) {
        text += "\r\n" + labelElement(fields.label, fields.name);
    }
    // A for-label ends its line; the wrapping style leaves the caret right after its label.
    if (fields.label.style == LabelStyle::For) {
        text += "\r\n";
    }
    return { text, QByteArray() };
}
