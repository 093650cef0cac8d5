/*
 * Supplies the caption, window size and element name; the base class does the composing.
 */
#include "dialogs/elements/frminsertparagraph.h"

TfInsertParagraph::TfInsertParagraph(QWidget *parent)
    : TfInsertContainer(parent, tr("Insert Paragraph"), QSize(347, 156), QByteArrayLiteral("p"))
{
}
