/*
 * Supplies the caption and input type; TfInsertTextEntry does the rest.
 */
#include "dialogs/forms/frminsertfile.h"

TfInsertFile::TfInsertFile(QWidget *parent)
    : TfInsertTextEntry(parent, tr("Insert File Field"), "file")
{
}
