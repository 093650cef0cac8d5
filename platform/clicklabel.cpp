/*
 * Turns a plain label into something that can be clicked, by mouse or by assistive tools. Both
 * routes end in click(), which emits clicked(). The accessible object keeps no state of its own:
 * it reads the label's link and expanded flags each time it is asked, and setExpanded tells the
 * tools when to ask again.
 */
#include "platform/clicklabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace
{
// What assistive tools see of a click label: a button (or a link) named by its text, with no
// picture inside it, which their press (and, for a header, toggle) action clicks. The click comes
// once the tool's call has returned, so a command that waits (a preview) does not hold the tool.
class ClickLabelAccessible : public QAccessibleWidget
{
public:
    explicit ClickLabelAccessible(ClickLabel *label)
        : QAccessibleWidget(label, QAccessible::PushButton)
    {
    }

    QAccessible::Role role() const override { return label()->isLink() ? QAccessible::Link : QAccessible::PushButton; }

    QString text(QAccessible::Text t) const override
    {
        // A name set explicitly on the widget wins; the label's text stands in only when there is
        // none.
        if (t == QAccessible::Name && label()->accessibleName().isEmpty()) {
            return label()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // These bits appear only once setExpanded has been called, so plain buttons and links are
        // not announced as collapsed.
        if (label()->isExpandable()) {
            s.expandable = true;
            s.expanded = label()->isExpanded();
            s.collapsed = !label()->isExpanded();
        }
        return s;
    }

    // The picture on a header bar is decoration.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QStringList actionNames() const override
    {
        QStringList names { pressAction() };
        if (label()->isExpandable()) {
            names << toggleAction();
        }
        return names;
    }

    void doAction(const QString &actionName) override
    {
        // Names not on offer are ignored. Press and toggle do the same thing, one click.
        if (actionNames().contains(actionName)) {
            QMetaObject::invokeMethod(label(), &ClickLabel::click, Qt::QueuedConnection);
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The cast holds because the constructor accepts nothing but a ClickLabel.
    ClickLabel *label() const { return static_cast<ClickLabel *>(widget()); }
};

QAccessibleInterface *clickLabelAccessible(const QString &className, QObject *object)
{
    // Qt also asks with the names of an object's base classes, so a subclass of ClickLabel without
    // a factory of its own is served here too.
    if (className == QLatin1String("ClickLabel") && object && object->isWidgetType()) {
        return new ClickLabelAccessible(static_cast<ClickLabel *>(object));
    }
    return nullptr;
}
}

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // The static makes the first label install the factory once for the whole process.
    static const bool installed = [] {
        QAccessible::installFactory(clickLabelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::showAsLink()
{
    m_link = true;
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x50, 0x58, 0x7C));
    setPalette(linkPalette);
}

void ClickLabel::setExpanded(bool expanded)
{
    // The first call goes on even with false, since it also makes the label expandable.
    if (m_expandable && m_expanded == expanded) {
        return;
    }
    m_expandable = true;
    m_expanded = expanded;
    // In a state change event, the bits name the states that changed, not their new values.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ClickLabel::click()
{
    Q_EMIT clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that slides off the label before the release makes no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
