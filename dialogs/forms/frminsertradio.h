#pragma once

#include "dialogs/forms/frminsertchoice.h"

// A radio button, one of the group its name gives: an input element of type "radio", with its label after it.
class TfInsertRadio : public TfInsertChoice
{
    Q_OBJECT

public:
    explicit TfInsertRadio(QWidget *parent = nullptr);
};
