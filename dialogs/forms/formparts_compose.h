#pragma once

#include <QByteArray>
#include <QString>

// The positions of the Label Style box: no label, a label element around (or beside) the control,
// or a label beside it that names the control through its for attribute.
enum class LabelStyle { None = 0, Wrap = 1, For = 2 };

// The Label Style box and the Label field that several form-control dialogs share.
struct LabelFields {
    LabelStyle style = LabelStyle::None;
    QString text;
};

// The complete label element of the chosen style, `<label>text</label>` or
// `<label for="name">text</label>`; empty when no label is wanted. The text and the name are
// written even when empty.
QByteArray labelElement(const LabelFields &label, const QString &name);

// What goes before a control that a wrapping label encloses: the open label element and its text
// on a line of their own, or a complete for-label on its own line.
QByteArray labelAhead(const LabelFields &label, const QString &name);

// What closes a wrapping label after the control: a line break and the end tag; empty otherwise.
QByteArray labelBehind(const LabelFields &label);

// Starts an input element: `<input type="type"`, then the name and value attributes when filled.
QByteArray inputStart(const QByteArray &type, const QString &name, const QString &value);

// Appends ` flag="flag"` when the box is ticked (disabled="disabled", checked="checked").
void appendFlag(QByteArray &out, const char *flag, bool ticked);
