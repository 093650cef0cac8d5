#include "dialogs/forms/formframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace
{
constexpr int kBesideDisabledWidth = 197;
} // namespace

TfFormFrame::TfFormFrame(
    QWidget *parent, const QString &caption, QSize clientSize, const QString &nameCaption, NameField nameField)
    : TfElementFrame(parent, caption, clientSize)
{
    Edit1 = new QLineEdit;
    switch (nameField) {
    case NameField::Left:
        addField(Edit1, "Edit1", nameCaption, 0, Column::Left);
        break;
    case NameField::Full:
        addField(Edit1, "Edit1", nameCaption, 0, Column::Full);
        break;
    case NameField::BesideDisabled:
        addFieldAt(Edit1, "Edit1", nameCaption, 0, kLeftX, kBesideDisabledWidth);
        break;
    }
    connect(Edit1, &QLineEdit::textChanged, this, &TfFormFrame::Edit1Change);
}

void TfFormFrame::Edit1Change()
{
    tid->setText(Edit1->text());
}

QCheckBox *TfFormFrame::addDisabledBox()
{
    return addRightCheckBox("CheckBox1", tr("Disabled"), 0);
}

QCheckBox *TfFormFrame::addRightCheckBox(const char *name, const QString &text, int row)
{
    return addFieldAt(new QCheckBox(text), name, QString(), row, kRightEndX, kRightEndWidth);
}

TfLabelledFrame::TfLabelledFrame(QWidget *parent, const QString &caption, QSize clientSize)
    : TfFormFrame(parent, caption, clientSize, tr("Name:"), NameField::BesideDisabled)
{
    CheckBox1 = addDisabledBox();
}

void TfLabelledFrame::addLabelStyleRow(int row)
{
    ComboBox1 = addField(new QComboBox, "ComboBox1", tr("Label Style"), row, Column::Left);
    ComboBox1->addItems({ tr("No label tag"), tr("Wrap with label tag"), tr("Use \"for\" attribute") });
    Edit6 = addField(new QLineEdit, "Edit6", tr("Label:"), row, Column::Right);
    Edit6->setEnabled(false);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfLabelledFrame::ComboBox1Change);
}

void TfLabelledFrame::ComboBox1Change()
{
    Edit6->setEnabled(labelFields().style != LabelStyle::None);
}

LabelFields TfLabelledFrame::labelFields() const
{
    return { static_cast<LabelStyle>(ComboBox1->currentIndex()), Edit6->text() };
}
