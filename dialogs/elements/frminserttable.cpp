/*
 * Fills the dialog from the defaults of TableFields and, on composing, reads the boxes back into a
 * fresh TableFields for composeTable. The spin boxes share one helper that limits their values, so
 * no negative number reaches the composer from here. The two combo boxes also accept typed text.
 */
#include "dialogs/elements/frminserttable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

TfInsertTable::TfInsertTable(QWidget *parent)
    : TfElementFrame(parent, tr("Insert Table"), QSize(346, 242))
{
    // A default-constructed set of fields supplies the starting values, so the dialog opens with 1
    // row, 1 column and a width of 100%.
    const TableFields start;
    SpinEdit2 = addSpin("SpinEdit2", tr("Rows:"), 0, kLeftX, 1, start.rows);
    SpinEdit3 = addSpin("SpinEdit3", tr("Columns:"), 0, 128, 1, start.columns);
    tclass1 = addFieldAt(new QLineEdit(start.width), "tclass1", tr("Width:"), 0, kRightX, 69);
    ComboBox1 = addFieldAt(new QComboBox, "ComboBox1", QString(), 0, 280, 53);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({ QStringLiteral("%"), QStringLiteral("px") });
    // On an editable box this sets the text itself, which Compose reads through currentText.
    ComboBox1->setCurrentText(start.unit);
    ComboBox1->setToolTip(tr("Width unit"));
    // A combo box is named by the label that names it (its own name is the item shown). The unit
    // box has no caption on the screen, so a label that is never shown, in the place a caption
    // would take, names it.
    auto *unitLabel = new QLabel(ComboBox1->toolTip(), this);
    unitLabel->setObjectName(QStringLiteral("ComboBox1Label"));
    unitLabel->setBuddy(ComboBox1);
    // The position is taken from the box, so the box must already be placed.
    unitLabel->move(ComboBox1->pos() - QPoint(0, 16));
    unitLabel->adjustSize();
    unitLabel->hide();
    SpinEdit4 = addSpin("SpinEdit4", tr("Spacing:"), 1, kLeftX, 0, start.spacing);
    SpinEdit5 = addSpin("SpinEdit5", tr("Padding:"), 1, 128, 0, start.padding);
    ComboBox2 = addFieldAt(new QComboBox, "ComboBox2", tr("Align:"), 1, kRightX, 69);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->addItems({ QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right") });
    // Clears the entry that addItems selected, so an untouched box writes no align attribute.
    ComboBox2->setCurrentIndex(-1);
    SpinEdit1 = addSpin("SpinEdit1", tr("Border:"), 1, 280, 0, start.border);
}

// Rows and columns pass a minimum of 1, spacing, padding and border 0, so a table has at least one
// cell.
QSpinBox *TfInsertTable::addSpin(const char *name, const QString &caption, int row, int x, int minimum, int value)
{
    auto *spin = addFieldAt(new QSpinBox, name, caption, row, x, 53);
    // The range comes before the value because setValue clamps to the current range, which starts
    // as 0 to 99: a value of 100 set first would become 99.
    spin->setRange(minimum, 100);
    spin->setValue(value);
    return spin;
}

TagPair TfInsertTable::Compose() const
{
    // Five of these settings are plain integers, so a swapped assignment would still compile.
    TableFields fields;
    fields.rows = SpinEdit2->value();
    fields.columns = SpinEdit3->value();
    fields.width = tclass1->text();
    fields.unit = ComboBox1->currentText();
    fields.spacing = SpinEdit4->value();
    fields.padding = SpinEdit5->value();
    fields.border = SpinEdit1->value();
    fields.align = ComboBox2->currentText();
    fields.common = commonFields();
    return composeTable(fields);
}
