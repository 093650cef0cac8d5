#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminserttable_compose.h"

class QComboBox;
class QSpinBox;

// Builds a table skeleton of empty cells around the selection.
class TfInsertTable : public TfElementFrame
{
    Q_OBJECT

public:
    explicit TfInsertTable(QWidget *parent = nullptr);

    QSpinBox *SpinEdit2; // "Rows:"
    QSpinBox *SpinEdit3; // "Columns:"
    QLineEdit *tclass1; // "Width:" (the table's width, not a class)
    QComboBox *ComboBox1; // the width unit beside it, "%" or "px"
    QSpinBox *SpinEdit4; // "Spacing:"
    QSpinBox *SpinEdit5; // "Padding:"
    QComboBox *ComboBox2; // "Align:"
    QSpinBox *SpinEdit1; // "Border:"

protected:
    TagPair Compose() const override;

private:
    QSpinBox *addSpin(const char *name, const QString &caption, int row, int x, int minimum, int value);
};
