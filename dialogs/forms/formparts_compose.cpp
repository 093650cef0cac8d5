/*
 * Builds the pieces of markup that go into and around a form control. labelAhead and labelBehind
 * work as a pair and need the same label, because the wrap style opens its element in one and
 * closes it in the other.
 */
#include "dialogs/forms/formparts_compose.h"

#include "dialogs/elements/attributes_compose.h"

QByteArray labelElement(const LabelFields &label, const QString &name)
{
    switch (label.style) {
    case LabelStyle::None:
        break;
    case LabelStyle::Wrap:
        return "<label>" + label.text.toUtf8() + "</label>";
    case LabelStyle::For:
        return "<label for=\"" + name.toUtf8() + "\">" + label.text.toUtf8() + "</label>";
    }
    // A style that matches no case, such as one cast from a combo box index of -1, also ends here.
    return QByteArray();
}

QByteArray labelAhead(const LabelFields &label, const QString &name)
{
    if (label.style == LabelStyle::Wrap) {
        return "<label>" + label.text.toUtf8() + "\r\n";
    }
    // This label is already closed, so labelBehind adds nothing for it.
    if (label.style == LabelStyle::For) {
        return labelElement(label, name) + "\r\n";
    }
    return QByteArray();
}

QByteArray labelBehind(const LabelFields &label)
{
    return label.style == LabelStyle::Wrap ? QByteArray("\r\n</label>") : QByteArray();
}

// The tag is left open so that the caller can append flags and common attributes before closing
// it.
QByteArray inputStart(const QByteArray &type, const QString &name, const QString &value)
{
    QByteArray out = "<input type=\"" + type + '"';
    appendAttribute(out, "name", name);
    appendAttribute(out, "value", value);
    return out;
}

void appendFlag(QByteArray &out, const char *flag, bool ticked)
{
    if (ticked) {
        out += ' ';
        out += flag;
        out += "=\"";
        out += flag;
        out += '"';
    }
}
