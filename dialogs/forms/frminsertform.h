#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminsertform_compose.h"

// Builds a form around the selection: name, action address, submission method, encoding type.
class TfInsertForm : public TfFormFrame
{
    Q_OBJECT

public:
    explicit TfInsertForm(QWidget *parent = nullptr);

    QLineEdit *Edit5; // "Action:"
    QComboBox *ComboBox1; // "Method:"
    QComboBox *ComboBox2; // "Encoding Type:"

protected:
    TagPair Compose() const override;
};
