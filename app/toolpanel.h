#pragma once

#include <QFrame>
#include <QList>
#include <QScrollArea>

class ClickLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TColorTool;

// One group of the tool panel: a header bar over a column of content. The group's height is set
// from outside (open: its full height, closed: the header bar alone); what does not fit is cut off
// at the bottom, never squeezed.
class ToolGroup : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kClosedHeight = 22;

    ToolGroup(const char *name, const char *headerName, const char *imageName, const QString &caption,
        QWidget *parent = nullptr);

    // The group's state, under its designed name: 0 while open, 1 while closed. Set it through
    // setTag(), which tells assistive tools too.
    int Tag = 0;
    void setTag(int tag);

    ClickLabel *header() const { return m_header; }
    void addContent(QWidget *widget, Qt::Alignment alignment = {});
    // The height the header and the content need.
    int fullHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showOnlyWhatFits();

    QWidget *m_clip;
    QWidget *m_body;
    QVBoxLayout *m_column;
    ClickLabel *m_header;
};

// The tool panel at the left of the main window: the accordion of the five tool groups. Opening a
// group closes all others at once; closing the open group is animated by a 10 ms timer.
class TToolPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit TToolPanel(QWidget *parent = nullptr);

    // From top to bottom: tool2 "HTML", tool3 "Forms", tool1 "Header", tool5 "CSS", tool4 "Color Tool".
    ToolGroup *tool1 = nullptr;
    ToolGroup *tool2 = nullptr;
    ToolGroup *tool3 = nullptr;
    ToolGroup *tool4 = nullptr;
    ToolGroup *tool5 = nullptr;
    TColorTool *Panel4 = nullptr;

    QTimer *tmrPanel = nullptr;
    // The group the timer opens or closes, and the full height measured for it by the last toggle.
    ToolGroup *CPanel = nullptr;
    int WPanel = 0;

    // Opens (when closed) or starts closing (when open) the given group.
    void PanelToggle(QWidget *Panel);
    // One step of the animation.
    void tmrPanelTimer();
    // The snippet buttons, in the snippet table's order.
    const QList<QToolButton *> &snippetButtons() const { return m_snippetButtons; }

private:
    ToolGroup *addGroup(const char *name, const char *headerName, const char *imageName);
    void addSnippetButtons(ToolGroup *group);

    QWidget *m_content;
    QVBoxLayout *m_stack;
    QList<QToolButton *> m_snippetButtons;
};
