#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertimage_compose.h"

// Builds an image element; Browse picks a picture file and turns its path into a file address.
class TfInsertImage : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertImage(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;

    void BitBtn1Click();

protected:
    TagPair Compose() const override;
};
