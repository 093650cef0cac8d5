// Preview of the active document in the desktop's default application.
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/ownfile.h"
#include "platform/process.h"

#include <QDir>

QString PTempPath;

void PreviewDocument()
{
    DocumentTabs *tabs = Form1->PageControl1;
    DocumentEditor *editor = tabs->activeEditor();
    if (!editor) {
        return;
    }
    // A document with a file is shown as last saved, in the application chosen for the file's type.
    if (!editor->filePath().isEmpty()) {
        AppExec(editor->filePath());
        return;
    }
    const QString copy = PTempPath + tabs->tabText(tabs->currentIndex()) + QStringLiteral(".html");
    writeOwnFile(copy, editor->bytes(), editor->lineEnd());
    AppExec(copy);
}

// Hands a file name or an address to the desktop's opener as one argument and waits for it.
void AppExec(const QString &App)
{
    runAndWait(QStringLiteral("xdg-open"), { App });
}
