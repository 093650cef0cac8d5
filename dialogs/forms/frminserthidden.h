#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminserthidden_compose.h"

// Builds a hidden field: a name and a value the form sends without showing them.
class TfInsertHidden : public TfFormFrame
{
    Q_OBJECT

public:
    explicit TfInsertHidden(QWidget *parent = nullptr);

    QLineEdit *Edit5; // "Value:"

protected:
    TagPair Compose() const override;
};
