#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QCloseEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame every element dialog is built on: the white picture strip at the left, the Class,
// ID and Inline Styles fields, the separator and the OK and Cancel buttons, fixed size, on top,
// modeless, centred on the screen when shown and freed when closed.
//
// A dialog derives from it, adds its own fields with addField()/addFieldAt() in tab order (they
// run from the top row down; the common fields and the buttons sit at the bottom of the client
// area) and overrides Compose(). OK hands Compose()'s text to InsertEditor and closes the dialog.
//
//     class TfInsertThing : public TfElementFrame {
//     public:
//         explicit TfInsertThing(QWidget *parent = nullptr)
//             : TfElementFrame(parent, tr("Insert Thing"), QSize(346, 198))
//         {
//             Edit1 = addField(new QLineEdit, "Edit1", tr("Name:"), 0, Column::Full);
//         }
//         QLineEdit *Edit1;
//     protected:
//         TagPair Compose() const override { return composeThing({Edit1->text(), commonFields()}); }
//     };
//
// Keys: Escape anywhere closes the dialog as Cancel does; Enter in a single-line field (edit box,
// spin edit, closed combo box) presses OK. A multi-line box, an open drop-down list and a focused
// push button keep Enter. The first field in tab order gets the focus whenever the window becomes
// active. An editable combo box keeps its text exactly as typed (see platform/typedtext.h).
class TfElementFrame : public QDialog
{
    Q_OBJECT

public:
    // Grid columns: Left x 59 (127 wide), Right x 205 (128 wide), Full x 59 (274 wide).
    enum class Column { Left, Right, Full };

    // Left edge, width and row pitch of the field grid, for dialogs that place a field off it.
    static constexpr int kLeftX = 59;
    static constexpr int kRightX = 205;
    static constexpr int kFullWidth = 274;
    static constexpr int kFieldHeight = 23;
    static constexpr int kRowPitch = 46;

    QFrame *Panel1;
    QLabel *Image1;
    QLineEdit *tclass;
    QLineEdit *tid;
    QLineEdit *tinline;
    QFrame *Bevel1;
    QPushButton *bok;
    QPushButton *bcancel;

    void FormActivate();
    // Returns true when the key was used (Escape closes the dialog).
    bool FormKeyDown(QKeyEvent *event);
    void FormClose(QCloseEvent *event);
    void bcancelClick();
    void bokClick();

protected:
    // `clientSize` is the fixed size of the client area; `caption` the window title.
    TfElementFrame(QWidget *parent, const QString &caption, QSize clientSize);

    // The element text that OK hands to InsertEditor. Reads the controls, calls the pure composer.
    virtual TagPair Compose() const = 0;

    // Puts `field` on grid row `row` (0 is the top row) in `column`, names it `name` and sets its
    // caption label 16 px above it (no label when `caption` is empty; the label is the field's
    // buddy, so its caption names the field). Fields join the tab order in the order they are
    // added, before Class, ID, Inline Styles, OK and Cancel. A height other than the default
    // makes a tall field (a list box); it does not move later rows.
    template <typename Field>
    Field *addField(
        Field *field, const char *name, const QString &caption, int row, Column column, int height = kFieldHeight)
    {
        placeField(field, name, caption, row, columnX(column), columnWidth(column), height);
        return field;
    }

    // Like addField(), off the grid: the field's left edge and width are given in pixels.
    template <typename Field>
    Field *addFieldAt(
        Field *field, const char *name, const QString &caption, int row, int x, int width, int height = kFieldHeight)
    {
        placeField(field, name, caption, row, x, width, height);
        return field;
    }

    // The texts of Class, ID and Inline Styles, exactly as shown.
    CommonFields commonFields() const;

    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static int columnX(Column column);
    static int columnWidth(Column column);
    static int rowY(int row);
    void placeField(QWidget *field, const char *name, const QString &caption, int row, int x, int width, int height);
    void placeAt(QWidget *field, const char *name, const QString &caption, QRect geometry);
    void buildCommonFields(QSize clientSize);
    void applyTabOrder();
    void nameComboBoxEditors();

    QList<QWidget *> m_tabOrder;
    int m_ownFields = 0;
    bool m_shown = false;
};
