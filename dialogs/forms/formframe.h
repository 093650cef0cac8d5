#pragma once

#include "dialogs/elements/elementframe.h"
#include "dialogs/forms/formparts_compose.h"

class QCheckBox;
class QComboBox;

// The frame of the form-control dialogs: the element frame with the Name field (the Legend in the
// fieldset dialog) on the top row, which the ID field follows.
class TfFormFrame : public TfElementFrame
{
    Q_OBJECT

public:
    // Where the Name field stands on the top row: in the left column, across both columns, or
    // widened up to the Disabled box at the right.
    enum class NameField { Left, Full, BesideDisabled };

    // The narrow fields and check boxes at the right end of a row.
    static constexpr int kRightEndX = 273;
    static constexpr int kRightEndWidth = 60;

    QLineEdit *Edit1; // "Name:" ("Legend:" in the fieldset dialog)

    // Every change of the name, typed or not, overwrites the ID with it; an emptied name empties
    // the ID. An ID typed by hand lasts until the name changes again.
    void Edit1Change();

protected:
    TfFormFrame(
        QWidget *parent, const QString &caption, QSize clientSize, const QString &nameCaption, NameField nameField);

    // The Disabled box at the right end of the top row; added right after the name, so it comes
    // next in the tab order.
    QCheckBox *addDisabledBox();
    // A check box at the right end of row `row`, captioned by its own text.
    QCheckBox *addRightCheckBox(const char *name, const QString &text, int row);
    // A narrow edit box at the right end of row `row`, its caption above it.
    QLineEdit *addRightEndField(const char *name, const QString &caption, int row);
};

// A form-control dialog that can write a label element for its control: Name | Disabled on the
// top row and, lower down, the Label Style box with the Label field that only styles 1 and 2 use.
class TfLabelledFrame : public TfFormFrame
{
    Q_OBJECT

public:
    QCheckBox *CheckBox1; // "Disabled"
    QComboBox *ComboBox1 = nullptr; // "Label Style"
    QLineEdit *Edit6 = nullptr; // "Label:"

    // The Label field is only of use in a style that writes a label; its text stays either way.
    void ComboBox1Change();

protected:
    TfLabelledFrame(QWidget *parent, const QString &caption, QSize clientSize);

    // Adds the Label Style box and the Label field on grid row `row`, after the dialog's own fields.
    void addLabelStyleRow(int row);
    LabelFields labelFields() const;
};
