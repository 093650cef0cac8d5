/*
 * Supplies the caption and input type; TfInsertChoice does the rest.
 */
#include "dialogs/forms/frminsertradio.h"

TfInsertRadio::TfInsertRadio(QWidget *parent)
    : TfInsertChoice(parent, tr("Insert Radio Button"), "radio")
{
}
