/*
 * Passes a caption, a window size and the element name to the base class, which composes the tags.
 */
#include "dialogs/elements/frminsertspan.h"

TfInsertSpan::TfInsertSpan(QWidget *parent)
    : TfInsertContainer(parent, tr("Insert Span"), QSize(346, 155), QByteArrayLiteral("span"))
{
}
