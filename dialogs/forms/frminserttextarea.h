#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminserttextarea_compose.h"

// Builds a multi-line text field around the selection, which becomes part of its content.
class TfInsertTextarea : public TfLabelledFrame
{
    Q_OBJECT

public:
    explicit TfInsertTextarea(QWidget *parent = nullptr);

    QLineEdit *Edit5; // "Initial Value:"
    QLineEdit *Edit3; // "Cols:"
    QLineEdit *Edit2; // "Rows:"

protected:
    TagPair Compose() const override;
};
