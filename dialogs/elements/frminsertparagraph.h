#pragma once

#include "dialogs/elements/frminsertcontainer.h"

// Wraps the selection in a <p> element.
class TfInsertParagraph : public TfInsertContainer
{
    Q_OBJECT

public:
    explicit TfInsertParagraph(QWidget *parent = nullptr);
};
