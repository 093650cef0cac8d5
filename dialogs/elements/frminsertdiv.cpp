/*
 * Fixes the caption, window size and element name; composing is inherited.
 */
#include "dialogs/elements/frminsertdiv.h"

TfInsertDiv::TfInsertDiv(QWidget *parent)
    : TfInsertContainer(parent, tr("Insert DIV"), QSize(346, 155), QByteArrayLiteral("div"))
{
}
