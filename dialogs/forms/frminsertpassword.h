#pragma once

#include "dialogs/forms/frminserttextentry.h"

// A password box, whose typing the page hides: a one-line input element of type "password", with its label.
class TfInsertPassword : public TfInsertTextEntry
{
    Q_OBJECT

public:
    explicit TfInsertPassword(QWidget *parent = nullptr);
};
