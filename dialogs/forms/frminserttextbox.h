#pragma once

#include "dialogs/forms/frminserttextentry.h"

// A text box: a one-line input element of type "text", with its label.
class TfInsertTextbox : public TfInsertTextEntry
{
    Q_OBJECT

public:
    explicit TfInsertTextbox(QWidget *parent = nullptr);
};
