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

    QLineEdit *Edit1; // "URL:"
    QLineEdit *Edit2; // "Title:"
    QComboBox *ComboBox1; // "Target:"

protected:
    TagPair Compose() const override;
};
