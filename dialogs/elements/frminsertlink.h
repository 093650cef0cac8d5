#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertlink_compose.h"

class QComboBox;

// Builds a hyperlink around the selection: address, title, target frame.
class TfInsertLink : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertLink(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QComboBox *ComboBox1;

protected:
    TagPair Compose() const override;
};
