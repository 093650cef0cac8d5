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

    QSpinBox *SpinEdit2;
    QSpinBox *SpinEdit3;
    QLineEdit *tclass1;
    QComboBox *ComboBox1;
    QSpinBox *SpinEdit4;
    QSpinBox *SpinEdit5;
    QComboBox *ComboBox2;
    QSpinBox *SpinEdit1;

protected:
    TagPair Compose() const override;

private:
    QSpinBox *addSpin(const char *name, const QString &caption, int row, int x, int minimum, int value);
};
