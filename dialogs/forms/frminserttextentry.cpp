#include "dialogs/forms/frminserttextentry.h"

#include <QCheckBox>
#include <QLineEdit>

TfInsertTextEntry::TfInsertTextEntry(QWidget *parent, const QString &caption, const QByteArray &type)
    : TfLabelledFrame(parent, caption, QSize(346, 292))
    , m_type(type)
{
    Edit5 = addFieldAt(new QLineEdit, "Edit5", tr("Initial Value:"), 1, kLeftX, 196);
    // Max Length is free text; the ID does not follow it, only the name.
    Edit2 = addFieldAt(new QLineEdit, "Edit2", tr("Max Length:"), 1, kRightEndX, kRightEndWidth);
    addLabelStyleRow(2);
}

TagPair TfInsertTextEntry::Compose() const
{
    return composeTextEntry(
        m_type, { Edit1->text(), CheckBox1->isChecked(), Edit5->text(), Edit2->text(), labelFields(), commonFields() });
}
