#pragma once

#include <QTabWidget>

class DocumentEditor;

// The tab control of the main window: one page per document, each page being the document's
// editor. Whoever needs the active document asks the current tab control for it.
class DocumentTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit DocumentTabs(QWidget *parent = nullptr);
    ~DocumentTabs() override;

    DocumentEditor *editorAt(int index) const;
    // The editor of the active tab; nullptr while there is none.
    DocumentEditor *activeEditor() const;
    int indexOfEditor(const DocumentEditor *editor) const;

    // The main window's tab control, or nullptr when no main window exists.
    static DocumentTabs *current();
};
