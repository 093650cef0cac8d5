// Status bar, caption and application title of the main window, and the editor events that
// keep them and the tab images up to date.
#include "app/diskchanges.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace
{
void showCaret(const DocumentEditor *editor)
{
    Form1->StatusPanel[0]->setText(
        QStringLiteral("Row: %1   Col: %2").arg(editor->caretRow()).arg(editor->caretColumn()));
}

void showStats(const DocumentEditor *editor)
{
    Form1->StatusPanel[1]->setText(
        QStringLiteral("Chars: %1   Lines: %2").arg(editor->statusChars()).arg(editor->statusLines()));
}
}

void UpdateCursorPos()
{
    if (const DocumentEditor *editor = DocumentTabs::activeEditor()) {
        showCaret(editor);
    }
}

void UpdateStats()
{
    if (const DocumentEditor *editor = DocumentTabs::activeEditor()) {
        showStats(editor);
    }
}

void TForm1::showNote(const QString &note)
{
    constexpr int kShownMs = 5000;
    if (!m_noteTimer) {
        m_noteTimer = new QTimer(this);
        m_noteTimer->setSingleShot(true);
        connect(m_noteTimer, &QTimer::timeout, this, [] { UpdateFileName(); });
    }
    StatusPanel[2]->setText(note);
    m_noteTimer->start(kShownMs);
}

void UpdateFileName()
{
    const DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor) {
        return;
    }
    // The file's full name, or the untitled document's name.
    QString name = editor->document()->filePath();
    if (name.isEmpty()) {
        name = editor->document()->displayName();
    }
    Form1->StatusPanel[2]->setText(name);
    const QString title = name + QStringLiteral(" - ") + PAD;
    Form1->setWindowTitle(title);
    // The application title: what the desktop shows for the running program.
    qApp->setProperty("applicationTitle", title);
}

// Every edit of any document shows in its tab's image; the counts are those of the active one.
void TForm1::onEditorChange(DocumentEditor *editor)
{
    PageControl1->showModified(editor);
    if (editor == DocumentTabs::activeEditor()) {
        showStats(editor);
    }
}

void TForm1::onEditorCaretMoved(DocumentEditor *editor)
{
    if (editor == DocumentTabs::activeEditor()) {
        showCaret(editor);
    }
}

void TForm1::PageControl1PageChanged()
{
    // The document shown takes the keyboard focus, also after the tab before it was closed.
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        editor->setFocus();
    }
    UpdateStats();
    UpdateCursorPos();
    UpdateFileName();
    checkDiskChanges();
}
