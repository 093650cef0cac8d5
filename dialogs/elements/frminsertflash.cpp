#include "dialogs/elements/frminsertflash.h"

#include "platform/prompts.h"

#include <QLineEdit>
#include <QPushButton>

TfInsertFlash::TfInsertFlash(QWidget *parent)
    : TfElementFrame(parent, tr("Insert Flash"), QSize(346, 242))
{
    Edit1 = addFieldAt(new QLineEdit, "Edit1", tr("Object URL:"), 0, kLeftX, 189);
    BitBtn1 = addFieldAt(new QPushButton(tr("Browse")), "BitBtn1", QString(), 0, 260, 73, 21);
    Edit2 = addFieldAt(new QLineEdit, "Edit2", tr("Title:"), 1, kLeftX, 125);
    Edit3 = addFieldAt(new QLineEdit, "Edit3", tr("Width:"), 1, kRightX, 60);
    Edit4 = addFieldAt(new QLineEdit, "Edit4", tr("Height:"), 1, 273, 60);
    connect(BitBtn1, &QPushButton::clicked, this, &TfInsertFlash::BitBtn1Click);
}

// The path goes in as the dialog returns it: the composer makes the file address, so the
// prefix is written exactly once. A cancelled dialog changes nothing.
void TfInsertFlash::BitBtn1Click()
{
    FileRequest request;
    request.title = tr("Open SWF Object");
    request.filter = tr("SWF Objects (*.swf);;All Files (*)");
    const QString path = prompts().openFileName(this, request);
    if (!path.isEmpty()) {
        Edit1->setText(path);
    }
}

TagPair TfInsertFlash::Compose() const
{
    return composeFlash({ Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), commonFields() });
}
