#include "app/livepreview.h"

#include "app/previewloader.h"
#include "app/previewpane/previewpane.h"
#include "app/unit1.h"
#include "core/linemap.h"
#include "core/previewpage.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"

#include <QEvent>
#include <QFileInfo>
#include <QSplitter>
#include <QWidget>

#include <utility>

namespace
{
// The caret's line as bytes of the text: its first byte and the first byte of the next line.
struct LineSpan {
    qint64 start = 0;
    qint64 end = 0;
};

LineSpan caretLineSpan(const DocumentEditor *editor)
{
    const long line = editor->caretRow() - 1;
    const qint64 next = editor->lineStartPosition(line + 1);
    return { editor->lineStartPosition(line), next < 0 ? editor->length() : next };
}

// The pause after the last edit before the page is made again: short for the pages people type,
// longer for texts so large that making their page takes a while.
constexpr int kTypingPauseMs = 50;
constexpr int kLargeTextPauseMs = 1000;
constexpr qint64 kLargeText = 4 * 1024 * 1024;

// The name a style sheet's sample page is served under, beside the sheet.
const QString kSampleName = QStringLiteral(".vellumark-sample.html");

QString untitledNote()
{
    return QStringLiteral("This document has no folder yet: links to other files show once it is saved.");
}
}

LivePreview::LivePreview(TForm1 *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("LivePreviewController"));
    m_renderTimer.setSingleShot(true);
    connect(&m_renderTimer, &QTimer::timeout, this, &LivePreview::render);
    m_builder.setMaxThreadCount(1);
}

LivePreview::~LivePreview()
{
    m_builder.waitForDone();
}

bool LivePreview::isShown() const
{
    return m_paneWidget && m_paneWidget->isVisible();
}

void LivePreview::toggle()
{
    if (!m_pane) {
        // The first browser view in the window makes the window anew on the screen (for OpenGL),
        // which takes the keyboard from it: it is given back then (see eventFilter).
        m_window->installEventFilter(this);
        createPane();
    } else if (isShown()) {
        m_paneWidget->hide();
        return;
    } else {
        m_paneWidget->show();
    }
    followActiveEditor();
}

bool LivePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WinIdChange) {
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, m_window, [window = m_window] {
            window->activateWindow();
            if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
                editor->setFocus();
            }
        });
    }
    return false;
}

// The pane goes to the right of the tabs, taking two fifths of their room.
void LivePreview::createPane()
{
    PreviewPaneFactory *factory = previewPaneFactory();
    QSplitter *splitter = m_window->Splitter1;
    const QList<int> sizes = splitter->sizes();
    m_pane = factory->createPane(nullptr);
    m_paneWidget = m_pane->widget();
    m_pane->setTagClicked([this](qsizetype tag) { tagClicked(tag); });
    splitter->addWidget(m_paneWidget);
    const int tabs = sizes.value(1);
    splitter->setSizes({ sizes.value(0), tabs - tabs * 2 / 5, tabs * 2 / 5 });
    splitter->setStretchFactor(2, 1);
    connect(m_window->PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (isShown()) {
            followActiveEditor();
        }
    });
}

// Shows the active document now and follows its edits and its caret from here on.
void LivePreview::followActiveEditor()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    if (editor != m_editor) {
        disconnect(m_editedConnection);
        disconnect(m_savedConnection);
        disconnect(m_caretConnection);
        m_editor = editor;
        if (editor) {
            m_editedConnection = connect(editor, &DocumentEditor::edited, this, &LivePreview::scheduleRender);
            // A save may give the document a file, a folder and a syntax.
            m_savedConnection = connect(editor, &DocumentEditor::modifiedChanged, this, &LivePreview::scheduleRender);
            m_caretConnection = connect(editor, &DocumentEditor::caretMoved, this, [this] { followCaret(false); });
        }
    }
    m_renderTimer.stop();
    m_freshRender = true;
    render();
}

void LivePreview::scheduleRender()
{
    if (!isShown() || !m_editor) {
        return;
    }
    m_renderTimer.start(m_editor->length() > kLargeText ? kLargeTextPauseMs : kTypingPauseMs);
}

// Takes the text as it is now and makes its page away from the window's thread.
void LivePreview::render()
{
    if (!m_editor || !isShown()) {
        return;
    }
    const quint64 generation = ++m_generation;
    const QPointer<DocumentEditor> editor = m_editor;
    const QString path = m_editor->document()->filePath();
    const QString syntax = m_editor->syntax();
    QString name = m_editor->document()->displayName();
    if (path.isEmpty()) {
        name += syntax == QLatin1String("css") ? QStringLiteral(".css") : QStringLiteral(".html");
    }
    const QByteArray text = m_editor->bytes();
    m_builder.start([this, generation, editor, path, syntax, name, text] {
        const bool sheet = syntax == QLatin1String("css");
        PreviewPage page = previewPage(text, syntax, name);
        PreviewContent content;
        content.folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
        content.pageName = sheet ? kSampleName : name;
        content.page = page.html;
        if (sheet) {
            content.sheetName = name;
            content.sheet = text;
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, editor, content, tags = page.tagPositions] {
                showRendered(generation, editor, content, tags);
            },
            Qt::QueuedConnection);
    });
}

void LivePreview::showRendered(
    quint64 generation, DocumentEditor *editor, const PreviewContent &content, const QList<qint64> &tagPositions)
{
    if (generation != m_generation || !editor || editor != m_editor) {
        return;
    }
    const bool otherEditor = editor != m_shownEditor;
    m_shownEditor = editor;
    m_tagPositions = tagPositions;
    m_pane->setNote(content.folder.isEmpty() ? untitledNote() : QString());
    PreviewContent shown = content;
    shown.fresh = std::exchange(m_freshRender, false);
    m_pane->show(shown);
    followCaret(otherEditor);
}

// Scrolls the pane to the element at the caret's line when the caret has gone to another line.
void LivePreview::followCaret(bool always)
{
    if (!m_editor || m_editor != m_shownEditor || !isShown() || m_placingCaret) {
        return;
    }
    const LineSpan line = caretLineSpan(m_editor);
    if (!always && line.start == m_caretLineStart) {
        return;
    }
    m_caretLineStart = line.start;
    const qsizetype tag = tagForLine(m_tagPositions, line.start, line.end);
    if (tag >= 0 && (always || tag != m_shownTag)) {
        m_shownTag = tag;
        m_pane->scrollToTag(tag);
    }
}

void LivePreview::tagClicked(qsizetype tag)
{
    if (!m_shownEditor || tag < 0 || tag >= m_tagPositions.size()) {
        return;
    }
    m_shownTag = tag;
    // The element clicked is in view already: the caret's move must not scroll the pane.
    m_placingCaret = true;
    m_shownEditor->placeCaret(m_tagPositions.at(tag));
    m_shownEditor->settle();
    m_placingCaret = false;
    m_caretLineStart = caretLineSpan(m_shownEditor).start;
    m_shownEditor->setFocus();
}

void toggleLivePreview(TForm1 *window)
{
    LivePreview *preview = livePreview(window);
    if (!preview) {
        preview = new LivePreview(window);
    }
    preview->toggle();
}

LivePreview *livePreview(TForm1 *window)
{
    return window->findChild<LivePreview *>(QStringLiteral("LivePreviewController"), Qt::FindDirectChildrenOnly);
}
