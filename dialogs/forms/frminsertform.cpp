/*
 * Lays out the form dialog and hands the fields' current text to composeForm when the tag is
 * built.
 */
#include "dialogs/forms/frminsertform.h"

#include <QComboBox>
#include <QLineEdit>

namespace
{
// The method and the encoding type offer their usual values and take any other typed text.
void offer(QComboBox *box, const QStringList &items)
{
    box->setEditable(true);
    // Typed text is not added to the list; Compose reads it from the edit line.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
}
} // namespace

TfInsertForm::TfInsertForm(QWidget *parent)
    : TfFormFrame(parent, tr("Insert Form"), QSize(346, 242), tr("Name:"), NameField::Left)
{
    Edit5 = addField(new QLineEdit, "Edit5", tr("Action:"), 0, Column::Right);
    ComboBox1 = addField(new QComboBox, "ComboBox1", tr("Method:"), 1, Column::Left);
    // The first item added to an empty box becomes current, so the method starts as POST.
    offer(ComboBox1, { QStringLiteral("POST"), QStringLiteral("GET") });
    ComboBox2 = addField(new QComboBox, "ComboBox2", tr("Encoding Type:"), 1, Column::Right);
    offer(ComboBox2, { QStringLiteral("application/x-www-form-urlencoded"), QStringLiteral("multipart/form-data") });
    // Clears the choice made by adding items, so the encoding type starts empty.
    ComboBox2->setCurrentIndex(-1);
}

TagPair TfInsertForm::Compose() const
{
    return composeForm(
        { Edit1->text(), Edit5->text(), ComboBox1->currentText(), ComboBox2->currentText(), commonFields() });
}
