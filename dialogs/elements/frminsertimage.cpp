/*
 * Lays out the image fields, fills the address box from a file dialog and passes the boxes' text
 * to the composer. Browse and typing share that one box, so whichever comes last is used.
 */
#include "dialogs/elements/frminsertimage.h"

#include "dialogs/elements/fileaddress_compose.h"
#include "platform/prompts.h"

#include <QLineEdit>
#include <QPushButton>

TfInsertImage::TfInsertImage(QWidget *parent)
    : TfElementFrame(parent, tr("Insert Image"), QSize(346, 242))
{
    Edit1 = addFieldAt(new QLineEdit, "Edit1", tr("Image URL:"), 0, kLeftX, 189);
    // Ends at 260 + 73 = 333, the same right edge as the Border box at 264 + 69.
    BitBtn1 = addFieldAt(new QPushButton(tr("Browse")), "BitBtn1", QString(), 0, 260, 73, 21);
    Edit2 = addFieldAt(new QLineEdit, "Edit2", tr("Alternate Text:"), 1, kLeftX, 189);
    Edit3 = addFieldAt(new QLineEdit, "Edit3", tr("Border:"), 1, 264, 69);
    connect(BitBtn1, &QPushButton::clicked, this, &TfInsertImage::BitBtn1Click);
}

// The platform's picture dialog with its own title and filter; a cancelled dialog changes nothing.
void TfInsertImage::BitBtn1Click()
{
    FileRequest request;
    request.pictures = true;
    const QString path = prompts().openFileName(this, request);
    if (!path.isEmpty()) {
        // The address is made here because composeImage writes src as it stands; a typed web
        // address therefore gets no file prefix.
        Edit1->setText(fileAddress(path));
    }
}

TagPair TfInsertImage::Compose() const
{
    return composeImage({ Edit1->text(), Edit2->text(), Edit3->text(), commonFields() });
}
