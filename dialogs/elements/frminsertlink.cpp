/*
 * Gathers an address, a title and a target and passes their text to the composer as it stands.
 */
#include "dialogs/elements/frminsertlink.h"

#include <QComboBox>
#include <QLineEdit>

TfInsertLink::TfInsertLink(QWidget *parent)
    : TfElementFrame(parent, tr("Insert Link"), QSize(346, 287))
{
    Edit1 = addField(new QLineEdit, "Edit1", tr("URL:"), 0, Column::Full);
    Edit2 = addField(new QLineEdit, "Edit2", tr("Title:"), 1, Column::Full);
    ComboBox1 = addField(new QComboBox, "ComboBox1", tr("Target:"), 2, Column::Left);
    ComboBox1->setEditable(true);
    // A typed frame name is read through currentText, but Enter doesn't add it to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({ QStringLiteral("_self"), QStringLiteral("_blank") });
    // Adding items to an empty box selects the first one; clearing that leaves the target empty
    // until one is chosen.
    ComboBox1->setCurrentIndex(-1);
}

TagPair TfInsertLink::Compose() const
{
    return composeLink({ Edit1->text(), Edit2->text(), ComboBox1->currentText(), commonFields() });
}
