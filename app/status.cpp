// Status bar, caption and application title of the main window.
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QApplication>
#include <QLabel>

namespace
{
DocumentEditor *activeEditor()
{
    return Form1 && Form1->PageControl1 ? Form1->PageControl1->activeEditor() : nullptr;
}
}

void UpdateCursorPos()
{
    if (DocumentEditor *editor = activeEditor()) {
        Form1->StatusPanel[0]->setText(
            QStringLiteral("Row: %1   Col: %2").arg(editor->caretRow()).arg(editor->caretColumn()));
    }
}

void UpdateStats()
{
    if (DocumentEditor *editor = activeEditor()) {
        Form1->StatusPanel[1]->setText(
            QStringLiteral("Chars: %1   Lines: %2").arg(editor->statusChars()).arg(editor->statusLines()));
    }
}

void UpdateFileName()
{
    DocumentEditor *editor = activeEditor();
    if (!editor) {
        return;
    }
    QString name = editor->filePath();
    if (name.isEmpty()) {
        name = Form1->PageControl1->tabText(Form1->PageControl1->currentIndex());
    }
    Form1->StatusPanel[2]->setText(name);
    const QString title = name + QStringLiteral(" - ") + PAD;
    Form1->setWindowTitle(title);
    // The application title: what the desktop shows for the running program.
    qApp->setProperty("applicationTitle", title);
}

void TForm1::PageControl1PageChanged()
{
    // The document shown takes the keyboard focus, also after the tab before it was closed.
    if (DocumentEditor *editor = activeEditor()) {
        editor->setFocus();
    }
    UpdateStats();
    UpdateCursorPos();
    UpdateFileName();
}
