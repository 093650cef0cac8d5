/*
 * Adds a value field beside the base frame's name field and passes both, with the common fields,
 * to composeHidden.
 */
#include "dialogs/forms/frminserthidden.h"

#include <QLineEdit>

TfInsertHidden::TfInsertHidden(QWidget *parent)
    : TfFormFrame(parent, tr("Insert Hidden Field"), QSize(346, 198), tr("Name:"), NameField::Left)
{
    Edit5 = addField(new QLineEdit, "Edit5", tr("Value:"), 0, Column::Right);
}

TagPair TfInsertHidden::Compose() const
{
    return composeHidden({ Edit1->text(), Edit5->text(), commonFields() });
}
