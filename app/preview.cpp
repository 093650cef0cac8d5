// Preview of the active document in the desktop's default application.
#include "app/appexec.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/ownfile.h"

#include <QDir>
#include <QFileInfo>

QString PTempPath;

void PreviewDocument()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor) {
        return;
    }
    // A document with a file is shown as last saved, in the application chosen for the file's type.
    // The opener is given a full path: a name starting with "-" would be read as an option.
    const Document *document = editor->document();
    if (!document->filePath().isEmpty()) {
        AppExec(QFileInfo(document->filePath()).absoluteFilePath(), Form1);
        return;
    }
    const QString copy = PTempPath + document->displayName() + QStringLiteral(".html");
    writeOwnFile(copy, editor->bytes(), editor->lineEnd());
    AppExec(QFileInfo(copy).absoluteFilePath(), Form1);
}
