/*
 * Supplies the caption and input type; TfInsertTextEntry does the rest.
 */
#include "dialogs/forms/frminserttextbox.h"

TfInsertTextbox::TfInsertTextbox(QWidget *parent)
    : TfInsertTextEntry(parent, tr("Insert Textbox"), "text")
{
}
