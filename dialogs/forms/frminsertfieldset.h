#pragma once

#include "dialogs/forms/formframe.h"
#include "dialogs/forms/frminsertfieldset_compose.h"

// Builds a group box with a legend around the selection; the ID follows the legend.
class TfInsertFieldset : public TfFormFrame
{
    Q_OBJECT

public:
    explicit TfInsertFieldset(QWidget *parent = nullptr);

protected:
    TagPair Compose() const override;
};
