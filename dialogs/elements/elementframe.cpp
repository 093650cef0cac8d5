/*
 * Lays out and runs the modeless window that the element dialogs derive from. The constructor
 * places the shared controls, then the derived class adds its own rows, each of which is put ahead
 * of the shared ones in m_tabOrder. The first show installs the key filter on the controls that
 * exist by then, so fields have to be added before it. OK passes the result of Compose() to
 * InsertEditor and closes the window; Cancel and Escape only close it, and closing leads to its
 * deletion.
 */
#include "dialogs/elements/elementframe.h"

#include "app/inserteditor.h"
#include "platform/errors.h"
#include "platform/typedtext.h"
#include "platform/windowlook.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
constexpr int kLabelAbove = 16;
constexpr int kFirstRowY = 21;
constexpr int kLeftWidth = 127;
constexpr int kRightWidth = 128;
} // namespace

TfElementFrame::TfElementFrame(QWidget *parent, const QString &caption, QSize clientSize)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | CloseBoxOnly | Qt::WindowStaysOnTopHint);
    // The dialog deletes itself after closing, so it has to be created with new, and a pointer to
    // it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(clientSize);
    setFont(windowFont());
    Panel1 = createPictureStrip(this, QStringLiteral("Image1"));
    // The label is looked up by the object name passed to createPictureStrip, so the two strings
    // must stay the same.
    Image1 = Panel1->findChild<QLabel *>(QStringLiteral("Image1"));
    buildCommonFields(clientSize);
}

int TfElementFrame::columnX(Column column)
{
    return column == Column::Right ? kRightX : kLeftX;
}

int TfElementFrame::columnWidth(Column column)
{
    switch (column) {
    case Column::Left:
        return kLeftWidth;
    case Column::Right:
        return kRightWidth;
    case Column::Full:
        break;
    }
    return kFullWidth;
}

int TfElementFrame::rowY(int row)
{
    // Row 2 starts at 21 + 2 * 46 = 113, and its caption 16 px higher at 97.
    return kFirstRowY + row * kRowPitch;
}

// The common rows and the buttons hang from the bottom edge, so each dialog's client height
// decides where they are and its own rows run from the top.
void TfElementFrame::buildCommonFields(QSize clientSize)
{
    // Positions are worked out upwards. For a height of 198 the buttons are at 161, the separator
    // at 150, Inline Styles at 115 and Class and ID at 69, with their captions at 53. Row 0 ends
    // at 21 + 23 = 44, so one row of the dialog's own fits above them.
    const int buttonsY = clientSize.height() - 37;
    const int bevelY = buttonsY - 11;
    const int inlineY = bevelY - 35;
    const int classY = inlineY - kRowPitch;

    tclass = new QLineEdit;
    tid = new QLineEdit;
    tinline = new QLineEdit;
    placeAt(tclass, "tclass", tr("Class:"), QRect(kLeftX, classY, kLeftWidth, kFieldHeight));
    placeAt(tid, "tid", tr("ID:"), QRect(kRightX, classY, kRightWidth, kFieldHeight));
    placeAt(tinline, "tinline", tr("Inline Styles:"), QRect(kLeftX, inlineY, kFullWidth, kFieldHeight));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(60, bevelY, 273, 2);

    bok = new QPushButton(resourceIcon(QStringLiteral(":/glyphs/ok.svg")), tr(" OK"));
    bcancel = new QPushButton(resourceIcon(QStringLiteral(":/glyphs/cancel.svg")), tr(" Cancel"));
    placeAt(bok, "bok", QString(), QRect(kLeftX, buttonsY, 177, 26));
    placeAt(bcancel, "bcancel", QString(), QRect(248, buttonsY, 85, 26));
    bok->setIconSize(QSize(16, 16));
    bcancel->setIconSize(QSize(16, 16));
    bok->setDefault(true);
    // The blank before a caption spaces it from the glyph; screen readers get the word alone.
    bok->setAccessibleName(tr("OK"));
    bcancel->setAccessibleName(tr("Cancel"));
    connect(bok, &QPushButton::clicked, this, &TfElementFrame::bokClick);
    connect(bcancel, &QPushButton::clicked, this, &TfElementFrame::bcancelClick);

    m_tabOrder = { tclass, tid, tinline, bok, bcancel };
    applyTabOrder();
}

void TfElementFrame::placeField(
    QWidget *field, const char *name, const QString &caption, int row, int x, int width, int height)
{
    placeAt(field, name, caption, QRect(x, rowY(row), width, height));
    // m_ownFields is both the number of fields added so far and the index for the next one: the
    // second field goes in at 1, after the first and before tclass.
    m_tabOrder.insert(m_ownFields++, field);
    applyTabOrder();
}

void TfElementFrame::placeAt(QWidget *field, const char *name, const QString &caption, QRect geometry)
{
    // The dialog takes ownership of the field here. This also has to precede applyTabOrder(),
    // because setTabOrder() links only widgets of the same window.
    field->setParent(this);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    if (caption.isEmpty()) {
        return;
    }
    auto *label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(name) + QLatin1String("Label"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(field);
    label->adjustSize();
    label->move(geometry.x(), geometry.y() - kLabelAbove);
}

void TfElementFrame::applyTabOrder()
{
    // Each step links a neighbouring pair. The whole chain is linked again after every insertion,
    // since a new field lands in the middle of it.
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i) {
        QWidget::setTabOrder(m_tabOrder.at(i - 1), m_tabOrder.at(i));
    }
}

CommonFields TfElementFrame::commonFields() const
{
    return { tclass->text(), tid->text(), tinline->text() };
}

void TfElementFrame::FormActivate()
{
    // The list is not empty, because the constructor has put the common controls in it. The first
    // entry is the dialog's first own field, or tclass when it has none.
    m_tabOrder.constFirst()->setFocus(Qt::ActiveWindowFocusReason);
}

bool TfElementFrame::FormKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        return false;
    }
    close();
    return true;
}

void TfElementFrame::FormClose(QCloseEvent *event)
{
    // Closing deletes the dialog even if the attribute was cleared after construction.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void TfElementFrame::bcancelClick()
{
    close();
}

void TfElementFrame::bokClick()
{
    // Compose() reads the controls, so this call comes before close(), which sends the dialog to
    // its deletion.
    runCommand([this] { InsertEditor(Compose()); });
    close();
}

void TfElementFrame::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives both on gaining and on losing activation; only gaining it moves the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

// Key preview: every control of the window hands its keys to FormKeyDown first. A drop-down
// list is a window of its own, so Escape there closes only the list.
bool TfElementFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // True keeps the key from the control, while false lets the control handle it as usual.
        return FormKeyDown(static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

void TfElementFrame::keyPressEvent(QKeyEvent *event)
{
    // The filter is installed on the children only, so keys sent to the dialog itself are checked
    // here. Escape is used up before QDialog would answer it with reject().
    if (!FormKeyDown(event)) {
        QDialog::keyPressEvent(event);
    }
}

void TfElementFrame::showEvent(QShowEvent *event)
{
    // This setup runs once, so showing a hidden dialog again does not move it back to the centre.
    if (!m_shown) {
        m_shown = true;
        // The search covers all levels, so the edit boxes inside combo and spin boxes are filtered
        // too. A widget created later is not.
        for (QWidget *child : findChildren<QWidget *>()) {
            child->installEventFilter(this);
        }
        for (QComboBox *box : findChildren<QComboBox *>()) {
            if (box->isEditable()) {
                keepTypedText(box);
            }
        }
        centreOnScreen(this);
        nameComboBoxEditors();
        m_tabOrder.constFirst()->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

// The edit box inside a combo box with free text is what takes the focus; screen readers name it
// by the caption that names its combo box.
void TfElementFrame::nameComboBoxEditors()
{
    for (const QLabel *label : findChildren<QLabel *>()) {
        auto *box = qobject_cast<QComboBox *>(label->buddy());
        // The cast gives null for a label whose buddy is no combo box, and lineEdit() is null for
        // a box that is not editable. A name that is already set is kept.
        if (box && box->lineEdit() && box->lineEdit()->accessibleName().isEmpty()) {
            box->lineEdit()->setAccessibleName(label->text());
        }
    }
}

void TfElementFrame::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}
