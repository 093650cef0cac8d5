#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminsertbutton_compose.h"

// Builds a push button input: a plain button, a submit button or a reset button.
class TfInsertButton : public TfFormFrame
{
    Q_OBJECT

public:
    explicit TfInsertButton(QWidget *parent = nullptr);

    QCheckBox *CheckBox1; // "Disabled"
    QLineEdit *Edit5; // "Value:"
    QComboBox *ComboBox2; // "Action:" (the button's type)

protected:
    TagPair Compose() const override;
};
