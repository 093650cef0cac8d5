#pragma once

#include <QColor>
#include <QToolButton>
#include <QWidget>

class ClickLabel;
class QLabel;
class QLineEdit;
class QSpinBox;

// A flat button that shows its colour as a square at its right end. Raises colorChanged whenever
// its colour takes a different value.
class TColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TColorButton(QWidget *parent = nullptr);

    QColor ButtonColor() const { return m_color; }
    void setButtonColor(const QColor &color);
    // Under its designed name, a guard unrelated to the tool groups' Tag: 1 while the spin edits
    // pass their colour to the button (so the button does not pass it back), 0 otherwise.
    int Tag = 0;

Q_SIGNALS:
    void colorChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
};

// The colour tool: a colour picked in the colour dialog or typed as red, green and blue, shown as
// a code "#RRGGBB" that can be copied to the clipboard or sent into the active editor. The colour
// button and the two links run their commands (ColorButton1Click, Label5Click, Label6Click) through
// the window's command registry.
class TColorTool : public QWidget
{
    Q_OBJECT

public:
    explicit TColorTool(QWidget *parent = nullptr);

    TColorButton *ColorButton1; // the colour button, tool tip "Choose a color"
    QSpinBox *SpinEdit1; // "Red:"
    QSpinBox *SpinEdit2; // "Green:"
    QSpinBox *SpinEdit3; // "Blue:"
    QLineEdit *Edit1; // "Hex:", the colour code
    ClickLabel *Label5; // "Copy to clipboard"
    ClickLabel *Label6; // "Send to editor"

    void ColorButton1Click();
    void ColorButton1ColorChanged();
    void SpinEdit1Change();
    void Label5Click();
    void Label6Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSpinBox *addSpinEdit(const char *name);
    QLabel *addCaption(const char *name, const QString &text, int x, int y);
};
