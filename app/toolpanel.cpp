/*
 * Builds the column of tool groups, each a clickable header above its buttons or colour tool, and
 * folds them so that opening one closes the others. Folding changes only a group's fixed height:
 * its body keeps its full height behind a clipping widget, and a resize hides the controls that
 * are cut off. A header click goes to PanelToggle, which sets the heights and starts a timer; the
 * timer's ticks finish the change and flip the group's Tag, where 0 means open. Heights are
 * computed from the content, so a group must be filled before it is sized.
 */
#include "app/toolpanel.h"

#include "app/colortool.h"
#include "core/commands.h"
#include "core/snippets.h"
#include "platform/clicklabel.h"
#include "platform/windowlook.h"

#include <QIcon>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QColor kHeaderText(0x46, 0x52, 0x59);
const QColor kButtonText(0x2E, 0x2E, 0x2E);

// A flat button whose glyph and caption are centred together (a tool button puts them at its
// left edge).
class SpeedButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    // The button's size is fixed by the design; its caption need not be measured to lay it out.
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        const QIcon glyph = option.icon;
        // Caption and glyph are taken out of the option, so the style draws only the button's
        // frame and background; both are drawn by hand afterwards.
        option.text.clear();
        option.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        // The 4 is the gap between glyph and caption. In a button 107 wide, a 16-pixel glyph and a
        // 47-pixel caption leave 40, so the glyph starts at 20 and the caption at 40.
        const int glyphWidth = glyph.isNull() ? 0 : iconSize().width() + 4;
        const int captionWidth = fontMetrics().horizontalAdvance(caption);
        QPoint at((width() - glyphWidth - captionWidth) / 2, 0);
        // A pressed or checked button moves its content by the style's own shift, as the standard
        // drawing would.
        if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
            at += QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        }
        if (!glyph.isNull()) {
            const QPixmap pixmap = glyph.pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
            painter.drawPixmap(at.x(), at.y() + (height() - iconSize().height()) / 2, pixmap);
        }
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRect(at.x() + glyphWidth, at.y(), captionWidth + 1, height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
};

// Makes a button from its table entry. The entry's button name serves as object name and as the
// name of its icon file, so renaming one means renaming the other.
QToolButton *snippetButton(const Snippet &snippet, QWidget *parent)
{
    auto *button = new SpeedButton(parent);
    const QString name = QLatin1String(snippet.button);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(snippet.caption));
    button->setIcon(resourceIcon(QStringLiteral(":/buttons/") + name + QStringLiteral(".svg")));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // Clicking must not take the keyboard focus from the editor the snippet is meant for.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(107, name == QLatin1String("SpeedButton38") ? 19 : 23);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, kButtonText);
    palette.setColor(QPalette::WindowText, kButtonText);
    button->setPalette(palette);
    return button;
}
}

// The body sits inside the clip widget rather than in a layout, so a closing group cuts its
// content off instead of squeezing it. The header is the first item of the column and stays
// visible at any height.
ToolGroup::ToolGroup(
    const char *name, const char *headerName, const char *imageName, const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_clip(new QWidget(this))
    , m_body(new QWidget(m_clip))
    , m_column(new QVBoxLayout(m_body))
    , m_header(new ClickLabel(caption, m_body))
{
    setObjectName(QLatin1String(name));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_header->setObjectName(QLatin1String(headerName));
    m_header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_header->setLineWidth(1);
    m_header->setFixedHeight(20);
    m_header->setAlignment(Qt::AlignCenter);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    QPalette palette = m_header->palette();
    palette.setColor(QPalette::WindowText, kHeaderText);
    m_header->setPalette(palette);
    // The picture lets clicks through to its bar.
    auto *image = new QLabel(m_header);
    image->setObjectName(QLatin1String(imageName));
    image->setGeometry(5, 6, 8, 8);
    image->setPixmap(resourceIcon(QStringLiteral(":/panel/header.svg")).pixmap(8, 8));
    m_column->addWidget(m_header);
    m_header->setExpanded(true);
}

// Records the state, 0 for open and anything else for closed, and turns the header's mark to
// match. The height is left to the caller.
void ToolGroup::setTag(int tag)
{
    Tag = tag;
    m_header->setExpanded(tag == 0);
}

// Content keeps its place while hidden (see showOnlyWhatFits), so the group's full height stays.
void ToolGroup::addContent(QWidget *widget, Qt::Alignment alignment)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    m_column->addWidget(widget, 0, alignment);
}

// The height that shows all content, hidden controls included. A 20-pixel header and five 23-pixel
// buttons make 135, and the 1-pixel frame above and below brings it to 137.
int ToolGroup::fullHeight() const
{
    return 2 * frameWidth() + m_body->sizeHint().height();
}

void ToolGroup::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_clip->setGeometry(contentsRect());
    // Takes the clip's width but always the full content height, whatever the group's own height
    // is.
    m_body->setGeometry(0, 0, m_clip->width(), m_body->sizeHint().height());
    showOnlyWhatFits();
}

// A control cut off by the group's height is hidden, so assistive tools do not offer the buttons
// of a closed group as if they could be seen and pressed.
void ToolGroup::showOnlyWhatFits()
{
    // Lays the column out now rather than at the next layout pass, because the positions read
    // below must be current.
    m_column->setGeometry(m_body->rect());
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget *w = m_column->itemAt(i)->widget();
        if (w && w != m_header) {
            // A control stays visible if even its top row of pixels shows. In a clip 60 high,
            // buttons starting at 20 and 43 stay and one starting at 66 is hidden.
            w->setVisible(m_column->itemAt(i)->geometry().top() < m_clip->height());
        }
    }
}

TToolPanel::TToolPanel(QWidget *parent)
    : QScrollArea(parent)
    , tmrPanel(new QTimer(this))
    , m_content(new QWidget)
    , m_stack(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on a button or a bar leaves the keyboard focus where it was (in the editor).
    setFocusPolicy(Qt::NoFocus);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);

    // The order of these calls is the order on screen, which is not that of the names.
    tool2 = addGroup("tool2", "pc1", "Image2");
    tool3 = addGroup("tool3", "pc2", "Image3");
    tool1 = addGroup("tool1", "pc3", "Image1");
    tool5 = addGroup("tool5", "pc4", "Image5");
    tool4 = addGroup("tool4", "pc5", "Image4");
    // Takes up the spare height, so closed groups stay together at the top.
    m_stack->addStretch(1);
    // Sized before any button is made, since addSnippetButtons stores each one at its table index.
    m_snippetButtons.resize(snippetTable().size());
    for (ToolGroup *group : { tool2, tool3, tool1, tool5 }) {
        addSnippetButtons(group);
    }
    // Made inside its group, so its fields take the window's font from the start.
    Panel4 = new TColorTool(tool4);
    tool4->addContent(Panel4);
    // Only now is the content complete; fullHeight would come out too small before the buttons and
    // the colour tool are in.
    for (ToolGroup *group : { tool2, tool3, tool1, tool5, tool4 }) {
        group->setFixedHeight(group->fullHeight());
    }
    // As designed: "HTML" is marked closed at its full height, so the first toggle opens it.
    tool2->setTag(1);
    setWidget(m_content);

    tmrPanel->setObjectName(QStringLiteral("tmrPanel"));
    tmrPanel->setInterval(10);
    connect(tmrPanel, &QTimer::timeout, this, &TToolPanel::tmrPanelTimer);
}

ToolGroup *TToolPanel::addGroup(const char *name, const char *headerName, const char *imageName)
{
    auto *group = new ToolGroup(name, headerName, imageName, toolGroupCaption(name), m_content);
    m_stack->addWidget(group);
    connect(group->header(), &ClickLabel::clicked, this, [this, group] { PanelToggle(group); });
    return group;
}

void TToolPanel::addSnippetButtons(ToolGroup *group)
{
    for (const Snippet &snippet : snippetTable()) {
        if (group->objectName() != QLatin1String(snippet.panel)) {
            continue;
        }
        QToolButton *button = snippetButton(snippet, group);
        group->addContent(button, Qt::AlignLeft);
        // The entry's distance from the start of the table is its index, so a button and its
        // snippet share one index. This relies on snippetTable() giving the same storage on each
        // call.
        m_snippetButtons[&snippet - snippetTable().constData()] = button;
    }
}

// Starts opening or closing a group, depending on its Tag, and closes the others. A group caught
// in the middle of closing by a click on another header is closed by the loop, and the timer turns
// to the new target.
void TToolPanel::PanelToggle(QWidget *Panel)
{
    auto *target = qobject_cast<ToolGroup *>(Panel);
    if (!target) {
        return;
    }
    // Every other group closes at once, without animation.
    for (ToolGroup *group : m_content->findChildren<ToolGroup *>(Qt::FindDirectChildrenOnly)) {
        if (group->objectName() != target->objectName() && group->objectName().startsWith(QLatin1String("tool"))) {
            group->setFixedHeight(ToolGroup::kClosedHeight);
            group->setTag(1);
        }
    }
    CPanel = target;
    WPanel = target->fullHeight();
    // Both directions start from full height: a closed group is shown whole at once and marked
    // open by the next tick, while an open one shrinks from here tick by tick.
    target->setFixedHeight(WPanel);
    tmrPanel->start();
}

void TToolPanel::tmrPanelTimer()
{
    if (!CPanel) {
        tmrPanel->stop();
        return;
    }
    const int height = CPanel->height();
    if (CPanel->Tag == 0) {
        // From 137 the height goes to 117, 97 and so on. A step may end below the closed height,
        // which the line after this block corrects.
        if (height > ToolGroup::kClosedHeight) {
            CPanel->setFixedHeight(height - 20);
            return;
        }
        CPanel->setFixedHeight(ToolGroup::kClosedHeight);
        // The Tag changes only at the end, because each tick reads it to know the direction.
        CPanel->setTag(1);
    } else {
        if (height < WPanel) {
            CPanel->setFixedHeight(height + 10);
            return;
        }
        CPanel->setFixedHeight(WPanel);
        CPanel->setTag(0);
    }
    tmrPanel->stop();
}
