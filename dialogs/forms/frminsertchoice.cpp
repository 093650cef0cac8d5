/*
 * Lays out the fields and passes their states to composeChoice together with the input type stored
 * at construction.
 */
#include "dialogs/forms/frminsertchoice.h"

#include <QCheckBox>
#include <QLineEdit>

TfInsertChoice::TfInsertChoice(QWidget *parent, const QString &caption, const QByteArray &type)
    : TfLabelledFrame(parent, caption, QSize(346, 292))
    , m_type(type)
{
    Edit5 = addFieldAt(new QLineEdit, "Edit5", tr("Checked Value:"), 1, kLeftX, 197);
    CheckBox2 = addRightCheckBox("CheckBox2", tr("Checked"), 1);
    // Must run before labelFields is called, since the label boxes are null until then.
    addLabelStyleRow(2);
}

TagPair TfInsertChoice::Compose() const
{
    return composeChoice(m_type,
        { Edit1->text(), CheckBox1->isChecked(), Edit5->text(), CheckBox2->isChecked(), labelFields(),
            commonFields() });
}
