#pragma once

#include <QLabel>

// A label that reacts to a click like a button: pressed and released inside it with the left
// mouse button. The header bars of the tool groups and the links of the colour tool and the
// About window. It never takes the keyboard focus; assistive tools see it as a button (a link
// once shown as one) that they can press.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Shows the label as a link: underlined, in the links' colour (#50587C).
    void showAsLink();
    bool isLink() const { return m_link; }

    // Makes the label the header of something it opens and closes, and says whether that is open
    // now: assistive tools announce it as expanded or collapsed.
    void setExpanded(bool expanded);
    bool isExpandable() const { return m_expandable; }
    bool isExpanded() const { return m_expanded; }

    // Acts as a click on the label.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_link = false;
    bool m_expandable = false;
    bool m_expanded = false;
};
