#pragma once

#include <QScrollArea>

// The tool panel at the left of the main window: the accordion of the five tool groups.
class TToolPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit TToolPanel(QWidget *parent = nullptr);

    // Opens (when closed) or starts closing (when open) the given group.
    void PanelToggle(QWidget *Panel);
};
