/*
 * Reuses the base frame's name field for the legend; Compose hands it with the common fields to
 * composeFieldset.
 */
#include "dialogs/forms/frminsertfieldset.h"

#include <QLineEdit>

TfInsertFieldset::TfInsertFieldset(QWidget *parent)
    : TfFormFrame(parent, tr("Insert Fieldset"), QSize(346, 198), tr("Legend:"), NameField::Full)
{
}

TagPair TfInsertFieldset::Compose() const
{
    return composeFieldset({ Edit1->text(), commonFields() });
}
