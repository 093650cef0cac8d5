#pragma once

#include "dialogs/elements/frminsertcontainer.h"

// Wraps the selection in a <span> element.
class TfInsertSpan : public TfInsertContainer
{
    Q_OBJECT

public:
    explicit TfInsertSpan(QWidget *parent = nullptr);
};
