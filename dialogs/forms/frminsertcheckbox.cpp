/*
 * Fixes the caption and the input type; the fields and composing are inherited.
 */
#include "dialogs/forms/frminsertcheckbox.h"

TfInsertCheckbox::TfInsertCheckbox(QWidget *parent)
    : TfInsertChoice(parent, tr("Insert Checkbox"), "checkbox")
{
}
