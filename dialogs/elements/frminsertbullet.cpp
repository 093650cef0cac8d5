#include "dialogs/elements/frminsertbullet.h"

#include <QComboBox>
#include <QPlainTextEdit>

TfInsertBullet::TfInsertBullet(QWidget *parent)
    : TfElementFrame(parent, tr("Insert Bulleted List"), QSize(346, 318))
{
    ComboBox1 = addFieldAt(new QComboBox, "ComboBox1", tr("List Type:"), 0, kLeftX, 109);
    ComboBox1->addItems({ tr("Unordered"), tr("Ordered") });
    // Enter makes a new line here and Tab leaves the box; a long item stays one line.
    Memo1 = addField(
        new QPlainTextEdit, "Memo1", tr("Enter one item on each line of the box below:"), 1, Column::Full, 97);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);
}

TagPair TfInsertBullet::Compose() const
{
    return composeList({ ComboBox1->currentIndex() == 1, Memo1->toPlainText(), commonFields() });
}
