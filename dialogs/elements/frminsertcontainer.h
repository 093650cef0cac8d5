#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertcontainer_compose.h"

// The paragraph, division and span dialogs: only the common fields, wrapped around the
// selection. They differ in caption, size and element name alone.
class TfInsertContainer : public TfElementFrame
{
    Q_OBJECT

protected:
    TfInsertContainer(QWidget *parent, const QString &caption, QSize clientSize, const QByteArray &element);
    TagPair Compose() const override;

private:
    QByteArray m_element;
};
