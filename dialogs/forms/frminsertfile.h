#pragma once

#include "dialogs/forms/frminserttextentry.h"

// A file field, for uploading a file with the form: a one-line input element of type "file", with its label.
class TfInsertFile : public TfInsertTextEntry
{
    Q_OBJECT

public:
    explicit TfInsertFile(QWidget *parent = nullptr);
};
