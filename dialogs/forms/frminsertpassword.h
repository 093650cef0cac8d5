#pragma once

#include "dialogs/forms/frminserttextentry.h"

// A password box, whose typing the page hides: an input element of type "password".
class TfInsertPassword : public TfInsertTextEntry
{
    Q_OBJECT

public:
    explicit TfInsertPassword(QWidget *parent = nullptr);
};
