#include "dialogs/forms/frminserttextarea.h"

#include <QCheckBox>
#include <QLineEdit>

TfInsertTextarea::TfInsertTextarea(QWidget *parent)
    : TfLabelledFrame(parent, tr("Insert Textarea"), QSize(346, 292))
{
    Edit5 = addFieldAt(new QLineEdit, "Edit5", tr("Initial Value:"), 1, kLeftX, 165);
    // Cols and Rows are free text; the ID does not follow them, only the name.
    Edit3 = addFieldAt(new QLineEdit, "Edit3", tr("Cols:"), 1, 238, 42);
    Edit2 = addFieldAt(new QLineEdit, "Edit2", tr("Rows:"), 1, 291, 42);
    addLabelStyleRow(2);
}

TagPair TfInsertTextarea::Compose() const
{
    return composeTextarea({ Edit1->text(), CheckBox1->isChecked(), Edit5->text(), Edit3->text(), Edit2->text(),
        labelFields(), commonFields() });
}
