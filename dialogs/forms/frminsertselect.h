#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminsertselect_compose.h"

// Builds a drop-down list holding one empty option, its label on the line before it.
class TfInsertSelect : public TfLabelledFrame
{
    Q_OBJECT

public:
    explicit TfInsertSelect(QWidget *parent = nullptr);

protected:
    TagPair Compose() const override;
};
