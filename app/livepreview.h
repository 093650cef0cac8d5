#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

class DocumentEditor;
class PreviewPane;
class QWidget;
class TForm1;
struct PreviewContent;

// The live preview (F12): the active document rendered beside the tabs as it is typed, scrolled to
// the element at the caret's line; a click with Ctrl on an element in it puts the caret on the
// element's start tag. The preview library is loaded the first time the pane is shown.
class LivePreview : public QObject
{
    Q_OBJECT

public:
    explicit LivePreview(TForm1 *window);
    ~LivePreview() override;

    // Shows the pane (loading the library the first time) or hides it. Throws OsError.
    void toggle();
    // The pane, once made (nullptr before the first F12).
    PreviewPane *pane() const { return m_pane; }
    bool isShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPane();
    void followActiveEditor();
    void scheduleRender();
    void render();
    void showRendered(
        quint64 generation, DocumentEditor *editor, const PreviewContent &content, const QList<qint64> &tagPositions);
    void followCaret(bool always);
    void tagClicked(qsizetype tag);

    TForm1 *m_window;
    PreviewPane *m_pane = nullptr;
    QWidget *m_paneWidget = nullptr;
    QPointer<DocumentEditor> m_editor;
    QMetaObject::Connection m_editedConnection;
    QMetaObject::Connection m_savedConnection;
    QMetaObject::Connection m_caretConnection;
    QTimer m_renderTimer;
    // The page is made from the text away from the window's thread, one at a time.
    QThreadPool m_builder;
    quint64 m_generation = 0;
    // The tags of the page shown, their places in the text of the editor it was made from.
    QPointer<DocumentEditor> m_shownEditor;
    QList<qint64> m_tagPositions;
    qint64 m_caretLineStart = -1;
    qsizetype m_shownTag = -1;
    bool m_placingCaret = false;
    // The next page shown loads its files anew (another document, the pane shown again).
    bool m_freshRender = false;
};

// Live Preview (F12): shows or hides the main window's preview pane, made at its first use.
void toggleLivePreview(TForm1 *window);
// The main window's live preview; nullptr before its first use.
LivePreview *livePreview(TForm1 *window);
