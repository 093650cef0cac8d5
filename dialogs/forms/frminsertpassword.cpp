/*
 * Supplies the caption and input type; TfInsertTextEntry does the rest.
 */
#include "dialogs/forms/frminsertpassword.h"

TfInsertPassword::TfInsertPassword(QWidget *parent)
    : TfInsertTextEntry(parent, tr("Insert Password"), "password")
{
}
