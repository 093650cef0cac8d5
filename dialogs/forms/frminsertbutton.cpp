/*
 * Adds a disabled box, a value and an action to the base frame's name field, and passes their
 * states to composeButton in the member order of ButtonFields.
 */
#include "dialogs/forms/frminsertbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

TfInsertButton::TfInsertButton(QWidget *parent)
    : TfFormFrame(parent, tr("Insert Button"), QSize(346, 245), tr("Name:"), NameField::BesideDisabled)
{
    CheckBox1 = addDisabledBox();
    Edit5 = addField(new QLineEdit, "Edit5", tr("Value:"), 1, Column::Left);
    ComboBox2 = addField(new QComboBox, "ComboBox2", tr("Action:"), 1, Column::Right);
    // These stay untranslated because the chosen text becomes the input type: composeButton turns
    // "Submit" into "submit".
    ComboBox2->addItems({ QStringLiteral("Button"), QStringLiteral("Submit"), QStringLiteral("Reset") });
}

TagPair TfInsertButton::Compose() const
{
    return composeButton(
        { Edit1->text(), CheckBox1->isChecked(), Edit5->text(), ComboBox2->currentText(), commonFields() });
}
