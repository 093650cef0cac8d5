#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertflash_compose.h"

// Builds the markup that embeds a Flash movie; Browse picks the movie file.
class TfInsertFlash : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertFlash(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;

    void BitBtn1Click();

protected:
    TagPair Compose() const override;
};
