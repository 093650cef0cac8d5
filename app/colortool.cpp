/*
 * Keeps one colour in step between a swatch button, three spin boxes and a hex field. The button
 * holds the colour: the dialog and the spin boxes write to it, and its colorChanged signal carries
 * the new value to the other fields. The button's Tag stops a value typed in a spin box from
 * coming back to it. All children are placed by hand, the captions once and the rest on each
 * resize.
 */
#include "app/colortool.h"

#include "app/inserteditor.h"
#include "core/colorcode.h"
#include "platform/clicklabel.h"
#include "platform/prompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

namespace
{
constexpr int kDesignWidth = 107;
const QColor kCaptionText(0x4D, 0x4D, 0x4D);

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}
}

TColorButton::TColorButton(QWidget *parent)
    : QToolButton(parent)
{
}

void TColorButton::setButtonColor(const QColor &color)
{
    // Compares red, green and blue without alpha. An equal colour sends no signal, which also ends
    // the round trip when the spin boxes write back what the button already has.
    if (color.rgb() == m_color.rgb()) {
        return;
    }
    m_color = color;
    update();
    // Sent after the colour is stored, because the slot reads it back through ButtonColor().
    Q_EMIT colorChanged();
}

void TColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    // A 16 pixel square, 3 pixels from the right edge. A button 92 by 21 puts it at x = 92 - 16 -
    // 3 = 73 and y = 5 / 2 = 2.
    const QRect swatch(width() - 16 - 3, (height() - 16) / 2, 16, 16);
    painter.fillRect(swatch, m_color);
    painter.setPen(palette().color(QPalette::Dark));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so it is
    // shrunk by one to keep the outline on the swatch's own edge.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

TColorTool::TColorTool(QWidget *parent)
    : QWidget(parent)
    , ColorButton1(new TColorButton(this))
{
    setObjectName(QStringLiteral("Panel4"));
    setFixedHeight(165);
    ColorButton1->setObjectName(QStringLiteral("ColorButton1"));
    ColorButton1->setToolTip(QStringLiteral("Choose a color"));
    ColorButton1->setAccessibleName(ColorButton1->toolTip());
    ColorButton1->setAutoRaise(true);
    ColorButton1->setCursor(Qt::PointingHandCursor);
    ColorButton1->setFocusPolicy(Qt::NoFocus);

    // Each caption names its field for screen readers.
    SpinEdit1 = addSpinEdit("SpinEdit1");
    addCaption("Label1", QStringLiteral("Red:"), 6, 38)->setBuddy(SpinEdit1);
    SpinEdit2 = addSpinEdit("SpinEdit2");
    addCaption("Label2", QStringLiteral("Green:"), 6, 63)->setBuddy(SpinEdit2);
    SpinEdit3 = addSpinEdit("SpinEdit3");
    addCaption("Label3", QStringLiteral("Blue:"), 6, 88)->setBuddy(SpinEdit3);
    Edit1 = new QLineEdit(QStringLiteral("#FFFFFF"), this);
    addCaption("Label4", QStringLiteral("Hex:"), 6, 113)->setBuddy(Edit1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    // The code can't be edited, but it can still be clicked into and selected, which is what lets
    // Label5Click copy a part of it.
    Edit1->setFocusPolicy(Qt::ClickFocus);

    Label5 = new ClickLabel(QStringLiteral("Copy to clipboard"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = new ClickLabel(QStringLiteral("Send to editor"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    for (ClickLabel *link : { Label5, Label6 }) {
        link->setAlignment(Qt::AlignCenter);
        link->showAsLink();
    }

    // Connected only after all fields exist and hold their first values, since the slots use all
    // three spin boxes and the hex field.
    connect(ColorButton1, &TColorButton::colorChanged, this, &TColorTool::ColorButton1ColorChanged);
    for (QSpinBox *spin : { SpinEdit1, SpinEdit2, SpinEdit3 }) {
        connect(spin, &QSpinBox::textChanged, this, &TColorTool::SpinEdit1Change);
    }
}

QSpinBox *TColorTool::addSpinEdit(const char *name)
{
    auto *spin = new QSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, 255);
    // Agrees with the white of the button and the code from the start.
    spin->setValue(255);
    spin->setFocusPolicy(Qt::ClickFocus);
    return spin;
}

QLabel *TColorTool::addCaption(const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    setTextColor(label, kCaptionText);
    return label;
}

// Everything but the four captions keeps its distance to the right edge as the panel widens.
void TColorTool::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the design width each of these controls ends at x = 98, for example 54 + 44 or 36 + 62,
    // leaving 9 pixels. A panel 150 wide gives extra = 43, so they end at 141 and the 9 pixels
    // stay.
    const int extra = width() - kDesignWidth;
    ColorButton1->setGeometry(6, 7, 92 + extra, 21);
    SpinEdit1->setGeometry(54, 34, 44 + extra, 21);
    SpinEdit2->setGeometry(54, 59, 44 + extra, 21);
    SpinEdit3->setGeometry(54, 84, 44 + extra, 21);
    Edit1->setGeometry(36, 110, 62 + extra, 21);
    Label5->setGeometry(3, 135, 95 + extra, 14);
    Label6->setGeometry(3, 151, 95 + extra, 14);
}

void TColorTool::ColorButton1Click()
{
    // An empty result leaves the colour as it was.
    if (const std::optional<QColor> color = prompts().pickColor(window(), ColorButton1->ButtonColor())) {
        ColorButton1->setButtonColor(*color);
    }
}

void TColorTool::ColorButton1ColorChanged()
{
    const QColor color = ColorButton1->ButtonColor();
    // Copied before the spin boxes are touched, because each setValue below runs SpinEdit1Change
    // and changes the button. Going from white to 10, 20, 30, the button passes through 10, 255,
    // 255 and 10, 20, 255 before it reaches the right colour.
    const int red = color.red(), green = color.green(), blue = color.blue();
    Edit1->setText(QString::fromLatin1(colorCode(red, green, blue)));
    if (ColorButton1->Tag == 0) {
        SpinEdit1->setValue(red);
        SpinEdit2->setValue(green);
        SpinEdit3->setValue(blue);
    }
}

// Bound to all three spin edits. While one of them is empty (the user is typing a new number)
// nothing changes.
void TColorTool::SpinEdit1Change()
{
    for (const QSpinBox *spin : { SpinEdit1, SpinEdit2, SpinEdit3 }) {
        if (spin->cleanText().isEmpty()) {
            return;
        }
    }
    // The signal is handled inside setButtonColor, so the guard is up for just that call. The hex
    // field is still updated, but the spin boxes are not written to while the user types in one.
    ColorButton1->Tag = 1;
    ColorButton1->setButtonColor(QColor(SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()));
    ColorButton1->Tag = 0;
}

// Copies the selected part of the code, or the whole code when nothing is selected.
void TColorTool::Label5Click()
{
    const QString text = Edit1->hasSelectedText() ? Edit1->selectedText() : Edit1->text();
    QGuiApplication::clipboard()->setText(text);
}

void TColorTool::Label6Click()
{
    // Sends the whole code even when a part of it is selected, unlike Label5Click.
    InsertEditor(Edit1->text().toUtf8(), QByteArray());
}
