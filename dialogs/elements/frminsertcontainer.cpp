/*
 * Hands the element name fixed at construction and the common fields to the composer; the derived
 * dialogs supply only constructor arguments.
 */
#include "dialogs/elements/frminsertcontainer.h"

TfInsertContainer::TfInsertContainer(
    QWidget *parent, const QString &caption, QSize clientSize, const QByteArray &element)
    : TfElementFrame(parent, caption, clientSize)
    , m_element(element)
{
}

TagPair TfInsertContainer::Compose() const
{
    return composeContainer({ m_element, commonFields() });
}
