#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminserttextentry_compose.h"

// The text box, password box and file field: one design, told apart by the input type.
class TfInsertTextEntry : public TfLabelledFrame
{
    Q_OBJECT

public:
    QLineEdit *Edit5; // "Initial Value:"
    QLineEdit *Edit2; // "Max Length:"

protected:
    // `type` is the input type written into the element ("text", "password", "file").
    TfInsertTextEntry(QWidget *parent, const QString &caption, const QByteArray &type);

    TagPair Compose() const override;

private:
    QByteArray m_type;
};
