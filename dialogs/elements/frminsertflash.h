#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertflash_compose.h"

// Builds the markup that embeds a Flash movie; Browse picks the movie file.
class TfInsertFlash : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertFlash(QWidget *parent = nullptr);

    QLineEdit *Edit1; // "Object URL:"
    QPushButton *BitBtn1; // "Browse"
    QLineEdit *Edit2; // "Title:"
    QLineEdit *Edit3; // "Width:"
    QLineEdit *Edit4; // "Height:"

    void BitBtn1Click();

protected:
    TagPair Compose() const override;
};
