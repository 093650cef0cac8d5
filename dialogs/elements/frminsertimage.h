#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertimage_compose.h"

// Builds an image element; Browse picks a picture file and turns its path into a file address.
class TfInsertImage : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertImage(QWidget *parent = nullptr);

    QLineEdit *Edit1; // "Image URL:"
    QPushButton *BitBtn1; // "Browse"
    QLineEdit *Edit2; // "Alternate Text:"
    QLineEdit *Edit3; // "Border:"

    void BitBtn1Click();

protected:
    TagPair Compose() const override;
};
