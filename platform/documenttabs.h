#pragma once

#include <QTabWidget>

class Document;
class DocumentEditor;

// The tab control of the main window: one page per document, each page being the document's
// editor. Whoever needs the active document asks the current tab control for it.
class DocumentTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit DocumentTabs(QWidget *parent = nullptr);
    ~DocumentTabs() override;

    // Adds a page for the editor, captioned with its document's name, which the caption follows.
    int addDocument(DocumentEditor *editor);
    DocumentEditor *editorAt(int index) const;
    int indexOfEditor(const DocumentEditor *editor) const;
    // Shows whether the editor's document is modified in its tab's image: the red dot while it
    // is, the grey dot otherwise.
    void showModified(DocumentEditor *editor);

    // The main window's tab control, or nullptr when no main window exists.
    static DocumentTabs *current();
    // The active editor: the one on the active tab of the main window's tab control; nullptr
    // while there is none. Every command that acts on "the document" reaches it here.
    static DocumentEditor *activeEditor();

Q_SIGNALS:
    // A middle click on the tab at `index`.
    void tabMiddleClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showName(Document *document);
};
