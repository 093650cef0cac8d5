#pragma once

#include "dialogs/forms/frminsertchoice.h"

// A check box: an input element of type "checkbox", with its label after it.
class TfInsertCheckbox : public TfInsertChoice
{
    Q_OBJECT

public:
    explicit TfInsertCheckbox(QWidget *parent = nullptr);
};
