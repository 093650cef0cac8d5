/*
 * Adds only the label style row to the labelled frame, then gathers its fields for composeSelect
 * when asked.
 */
#include "dialogs/forms/frminsertselect.h"

#include <QCheckBox>
#include <QLineEdit>

TfInsertSelect::TfInsertSelect(QWidget *parent)
    : TfLabelledFrame(parent, tr("Insert Select"), QSize(346, 246))
{
    addLabelStyleRow(1);
}

TagPair TfInsertSelect::Compose() const
{
    return composeSelect({ Edit1->text(), CheckBox1->isChecked(), labelFields(), commonFields() });
}
