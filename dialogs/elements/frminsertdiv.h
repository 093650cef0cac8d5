#pragma once

#include "dialogs/elements/frminsertcontainer.h"

// Wraps the selection in a <div> element.
class TfInsertDiv : public TfInsertContainer
{
    Q_OBJECT

public:
    explicit TfInsertDiv(QWidget *parent = nullptr);
};
