/*
 * Turns the copies left by earlier runs back into open documents, or removes them, as the user
 * chooses. offerRecoveryCopies sorts the copies into readable ones, which the message box lists,
 * and unreadable ones, which are reported last and left alone. Each readable copy goes through
 * restore or removeCopy in a runCommand of its own. restore fills the file's unchanged open tab or
 * a new one, and removes the copy as its last step, so a failure before that leaves the copy in
 * place.
 */
#include "app/recoveryprompt.h"

#include "app/diskchanges.h"
#include "app/unit1.h"
#include "core/filename.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/highlighters.h"
#include "platform/prompts.h"
#include "platform/recoveredcopies.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace
{
QString listOf(const QList<LeftCopy> &copies)
{
    QString list;
    for (const LeftCopy &copy : copies) {
        // The path is kept as the file name's bytes and is empty for a document that never had a
        // file.
        const QString where = copy.note.path.isEmpty() ? QStringLiteral("never saved") : decodeFileName(copy.note.path);
        const QString when = QLocale().toString(
            QDateTime::fromMSecsSinceEpoch(copy.note.changedAt).toLocalTime(), QLocale::ShortFormat);
        list += QStringLiteral("\u2022 ") + copy.note.name + QStringLiteral(" (") + where
            + QStringLiteral("), last changed ") + when + QLatin1Char('\n');
    }
    return list;
}

// The empty document a start opens, which a restored document makes needless.
DocumentEditor *untouchedStartDocument()
{
    DocumentTabs *tabs = DocumentTabs::current();
    DocumentEditor *editor = tabs && tabs->count() == 1 ? tabs->editorAt(0) : nullptr;
    // All of these must hold for the tab to count as untouched: it is the only one, has no file,
    // is unmodified and is empty.
    return editor && editor->document()->filePath().isEmpty() && !editor->isModified() && editor->length() == 0 ? editor : nullptr;
}

// The unchanged tab of the copy's file when that file is open already (named on the command line
// of this start), so that the file is not open twice.
DocumentEditor *openTabOf(const LeftCopy &copy)
{
    DocumentTabs *tabs = DocumentTabs::current();
    const QString path = decodeFileName(copy.note.path);
    // An empty path ends the loop before its first round; otherwise the copy of a never saved
    // document would match any unchanged untitled tab, whose path is empty too.
    for (int i = 0; !path.isEmpty() && i < tabs->count(); ++i) {
        DocumentEditor *editor = tabs->editorAt(i);
        if (editor->document()->filePath() == path && !editor->isModified()) {
            // The tab found becomes the current one, as a new document's does, so restore goes on
            // with the active document in both cases.
            tabs->setCurrentIndex(i);
            return editor;
        }
    }
    return nullptr;
}

// Opens a copy in a tab of its own (or that of its file, when open and unchanged); the copy goes
// once its document is there.
void restore(const LeftCopy &copy)
{
    DocumentTabs *tabs = DocumentTabs::current();
    DocumentEditor *editor = openTabOf(copy);
    const bool newTab = !editor;
    if (newTab) {
        NewDocument(QByteArray(), QString(), copy.note.syntax.isEmpty() ? QStringLiteral("html") : copy.note.syntax);
        editor = DocumentTabs::activeEditor();
    }
    try {
        restoreCopy(editor, copy);
    } catch (const OsError &) {
        // The tab goes; the file's own tab comes back as the file is.
        CloseDocument(-1, true);
        if (!newTab) {
            NewDocument(QByteArray(), decodeFileName(copy.note.path), copy.note.syntax);
        }
        // Thrown on before removeCopy is reached, so the copy is still there and the caller's
        // runCommand learns of the failure.
        throw;
    }
    const QRegularExpressionMatch untitled
        = QRegularExpression(QStringLiteral("^Untitled-(\\d+)$")).match(copy.note.name);
    // A restored "Untitled-7" gets its number 7 back and raises FCount to at least 8; an FCount of
    // 12 stays 12. A document with a file keeps no such number.
    if (untitled.hasMatch() && editor->document()->filePath().isEmpty()) {
        editor->document()->setUntitledNumber(untitled.captured(1).toInt());
        FCount = std::max(FCount, untitled.captured(1).toInt() + 1);
    }
    tabs->showModified(editor);
    // Only a document with a file has something on disk to watch.
    if (!editor->document()->filePath().isEmpty()) {
        watchDocument(editor);
    }
    UpdateFileName();
    UpdateSyntax();
    UpdateStats();
    removeCopy(copy);
}
}

void offerRecoveryCopies()
{
    const QList<LeftCopy> found = leftCopies();
    QList<LeftCopy> readable;
    QString unreadable;
    for (const LeftCopy &copy : found) {
        if (copy.problem.isEmpty()) {
            readable << copy;
        } else {
            unreadable += QStringLiteral("\"") + decodeFileName(copy.file) + QStringLiteral("\": ") + copy.problem
                + QLatin1Char('\n');
        }
    }
    if (!readable.isEmpty()) {
        const QString text = QStringLiteral("Vellumark was stopped before it could save the changes to these "
                                            "documents, and kept a copy of each:\n\n")
            + listOf(readable)
            + QStringLiteral("\nRestore opens them as modified documents under their own names; nothing is written "
                             "until you save them. Discard removes the copies.");
        const int choice = prompts().choose(
            QStringLiteral("Vellumark"), text, { QStringLiteral("Restore"), QStringLiteral("Discard") }, 0, 0);
        // Looked up before anything is restored: the test asks for a single tab, which a restored
        // document in a new tab would make untrue.
        DocumentEditor *startDocument = untouchedStartDocument();
        bool restored = false;
        for (const LeftCopy &copy : readable) {
            const bool done = runCommand([&copy, choice] { choice == 0 ? restore(copy) : removeCopy(copy); });
            // Turns true with the first copy restored and stays so; discarding copies or failing
            // to restore them leaves it as it was.
            restored = restored || (done && choice == 0);
        }
        // The start document has no path, so openTabOf cannot have chosen it and closing it loses
        // no restored text. When nothing was restored it stays, as the user's empty document.
        if (restored && startDocument && DocumentTabs::current()->count() > 1) {
            CloseDocument(DocumentTabs::current()->indexOfEditor(startDocument), true);
        }
    }
    if (!unreadable.isEmpty()) {
        // Thrown inside runCommand so that the list is handled like any failed command's error;
        // this also happens when there was no readable copy to ask about.
        runCommand([&unreadable] {
            throw OsError(
                QStringLiteral("Cannot read these recovery copies; they are kept where they are:\n\n") + unreadable);
        });
    }
}
