#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminsertchoice_compose.h"

// The check box and the radio button: one design, told apart by the input type.
class TfInsertChoice : public TfLabelledFrame
{
    Q_OBJECT

public:
    QLineEdit *Edit5; // "Checked Value:"
    QCheckBox *CheckBox2; // "Checked"

protected:
    // `type` is the input type written into the element ("checkbox", "radio").
    TfInsertChoice(QWidget *parent, const QString &caption, const QByteArray &type);

    TagPair Compose() const override;

private:
    QByteArray m_type;
};
