// Document routines of the main window: new, open, save and close.
#include "app/diskchanges.h"
#include "app/openfile.h"
#include "app/unit1.h"
#include "core/docfile.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/filestamp.h"
#include "platform/highlighters.h"
#include "platform/prompts.h"
#include "platform/recoverycopies.h"

#include <QPointer>

#include <memory>

int FCount = 1;

namespace
{
DocumentTabs *tabs()
{
    return Form1->PageControl1;
}

int resolve(int pageIndex)
{
    return pageIndex == -1 ? tabs()->currentIndex() : pageIndex;
}

void connectEditor(DocumentEditor *editor)
{
    QObject::connect(editor, &DocumentEditor::edited, Form1, &TForm1::onEditorChange);
    QObject::connect(editor, &DocumentEditor::modifiedChanged, tabs(), &DocumentTabs::showModified);
    QObject::connect(editor, &DocumentEditor::caretMoved, Form1, &TForm1::onEditorCaretMoved);
    // Opened once the drop is over (see TForm1::dropEvent).
    QObject::connect(editor, &DocumentEditor::filesDropped, Form1, &TForm1::openDroppedFiles, Qt::QueuedConnection);
}

// Whether a file name names the file `wanted` names (device and inode: a link or another spelling
// of the name counts too).
bool namesFile(const QString &path, const FileStamp &wanted)
{
    try {
        const FileStamp there = stampOfPath(path);
        return there.exists && there.device == wanted.device && there.inode == wanted.inode;
    } catch (const OsError &) {
        return false;
    }
}

// The tab of the document whose file name names the file at `path` now, or -1. A document
// without a file, or whose file is gone, is no file's document.
int tabOfFile(const QString &path)
{
    FileStamp wanted;
    try {
        wanted = stampOfPath(path);
    } catch (const OsError &) {
        return -1;
    }
    for (int i = 0; wanted.exists && i < tabs()->count(); ++i) {
        const QString own = tabs()->editorAt(i)->document()->filePath();
        if (!own.isEmpty() && namesFile(own, wanted)) {
            return i;
        }
    }
    return -1;
}

const QString kSaveFilter = QStringLiteral("HTML Document (*.html *.htm);;PHP (*.php);;CSS (*.css);;All Files (*)");
}

void NewDocument(const QByteArray &Content, const QString &FileName, const QString &Syntax)
{
    // A file already open is shown in its own tab rather than opened again.
    if (const int open = FileName.isEmpty() ? -1 : tabOfFile(FileName); open >= 0) {
        tabs()->setCurrentIndex(open);
        tabs()->editorAt(open)->setFocus();
        return;
    }
    // The file is read before the tab exists, so a file that cannot be read leaves no tab behind.
    // The colouring is chosen first: a colouring set on a loaded text styles all of it at once.
    auto editor = std::make_unique<DocumentEditor>();
    const QString byName = FileName.isEmpty() ? QString() : syntaxForFileName(FileName);
    editor->setSyntax(byName.isEmpty() ? Syntax : byName);
    if (FileName.isEmpty()) {
        if (!Content.isEmpty()) {
            editor->loadBytes(withLineEnds(Content, LineEnd::Lf));
        }
        editor->document()->setUntitledNumber(FCount);
        ++FCount;
    } else {
        const std::unique_ptr<SourceFile> file = openDocumentFile(FileName);
        if (!readDocumentFile(editor.get(), *file, false)) {
            throw SilentAbort();
        }
        editor->document()->setFilePath(FileName);
    }
    DocumentEditor *e = editor.release();
    connectEditor(e);
    const int index = tabs()->addDocument(e);
    tabs()->showModified(e);
    watchDocument(e);
    mirrorWhileModified(e);
    tabs()->setCurrentIndex(index);
    UpdateFileName();
    UpdateSyntax();
    e->setFocus();
}

void OpenDocument()
{
    const QString name = prompts().openFileName(Form1, FileRequest());
    if (name.isEmpty()) {
        return;
    }
    NewDocument(QByteArray(), name, QStringLiteral("html"));
}

bool SaveDocument(int PageIndex, bool SaveAs)
{
    const int index = resolve(PageIndex);
    DocumentEditor *editor = tabs()->editorAt(index);
    if (!editor) {
        return false;
    }
    Document *document = editor->document();
    bool saved = false;
    if (document->filePath().isEmpty() || SaveAs) {
        FileRequest request;
        request.filter = kSaveFilter;
        request.proposedName = document->displayName();
        request.confirmOverwrite = true;
        const QString name = prompts().saveFileName(Form1, request);
        if (!name.isEmpty()) {
            confirmOverwrite(editor, name);
            tabs()->setCurrentIndex(index);
            editor->saveFile(name);
            document->setFilePath(name);
            watchDocument(editor);
            saved = true;
        }
    } else if (document->isBinary() && !editor->isModified()) {
        // Writing it would change its line ends and could damage it; Save As still writes it.
        saved = true;
    } else {
        confirmOverwrite(editor, document->filePath());
        editor->saveFile(document->filePath());
        saved = true;
    }
    if (saved) {
        editor->setModified(false);
        tabs()->showModified(editor);
        UpdateStats();
    }
    UpdateFileName();
    UpdateSyntax();
    return saved;
}

// Each document is saved where its tab is when its turn comes.
void SaveAll()
{
    QList<QPointer<DocumentEditor>> editors;
    for (int i = 0; i < tabs()->count(); ++i) {
        editors.append(tabs()->editorAt(i));
    }
    for (const QPointer<DocumentEditor> &editor : editors) {
        if (const int index = editor ? tabs()->indexOfEditor(editor) : -1; index >= 0) {
            SaveDocument(index, false);
        }
    }
}

void CloseDocument(int PageIndex, bool AppClose)
{
    const int index = resolve(PageIndex);
    DocumentEditor *editor = tabs()->editorAt(index);
    if (!editor) {
        return;
    }
    if (editor->isModified()) {
        tabs()->setCurrentIndex(index);
        const QString question
            = QStringLiteral("Save file \"") + editor->document()->displayName() + QStringLiteral("\" ?");
        switch (prompts().askYesNoCancel(QStringLiteral("Vellumark"), question)) {
        case Answer::Cancel:
            throw SilentAbort();
        case Answer::Yes:
            // A Save dialog cancelled here abandons the close, so no change is lost.
            if (!SaveDocument(-1, false)) {
                throw SilentAbort();
            }
            break;
        case Answer::No:
            break;
        }
    }
    tabs()->removeTab(tabs()->indexOf(editor));
    editor->hide();
    // Deleted later: the key that closed the document may still be on its way to this editor.
    editor->deleteLater();
    if (!AppClose && tabs()->count() == 0) {
        NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    }
}

void CloseAll(bool AppClose)
{
    const int n = tabs()->count();
    for (int i = 0; i < n; ++i) {
        tabs()->setCurrentIndex(0);
        CloseDocument(-1, AppClose);
    }
}

void UpdateSyntax()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor || editor->document()->filePath().isEmpty()) {
        return;
    }
    const QString syntax = syntaxForFileName(editor->document()->filePath());
    if (!syntax.isEmpty()) {
        editor->setSyntax(syntax);
    }
}
