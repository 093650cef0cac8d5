#pragma once

#include <QLabel>

// A label that reacts to a click like a button: pressed and released inside it with the left
// mouse button. The header bars of the tool groups and the links of the colour tool and the
// About window.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Shows the label as a link: underlined, in the links' colour (#50587C).
    void showAsLink();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
