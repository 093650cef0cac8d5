#include "dialogs/forms/formframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace
{
constexpr int kBesideDisabledWidth = 197;
constexpr int kEdgeMargin = 4;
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

// A caption wider than the narrow column moves the box left, towards the field beside it, rather
// than being cut off at the window's edge.
QCheckBox *TfFormFrame::addRightCheckBox(const char *name, const QString &text, int row)
{
    auto *box = new QCheckBox(text);
    const int width = qMax(kRightEndWidth, box->sizeHint().width());
    const int x = qMin(kRightEndX, this->width() - kEdgeMargin - width);
    return addFieldAt(box, name, QString(), row, x, width);
}

// The caption stands above the field's left edge; a caption wider than the narrow column moves
// both left rather than being cut off at the window's edge.
QLineEdit *TfFormFrame::addRightEndField(const char *name, const QString &caption, int row)
{
    auto *field = addFieldAt(new QLineEdit, name, caption, row, kRightEndX, kRightEndWidth);
    for (QLabel *label : findChildren<QLabel *>()) {
        const int overflow = label->geometry().right() + 1 + kEdgeMargin - width();
        if (label->buddy() == field && overflow > 0) {
            field->move(field->x() - overflow, field->y());
            label->move(label->x() - overflow, label->y());
        }
    }
    return field;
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
    // The longest style is wider than the column in some fonts: the box takes the gap beside it
    // rather than cut the style short.
    ComboBox1->resize(
        qBound(ComboBox1->width(), ComboBox1->sizeHint().width(), kRightX - kEdgeMargin - kLeftX), ComboBox1->height());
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
