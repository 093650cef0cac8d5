/*
 * Notices when another program changes the file of an open document, and asks the user what to do.
 * A monitor, made on first need and owned by the main window, marks the documents concerned;
 * checkDiskChanges() compares the active one with its file and tellChange() reports the change or
 * reloads. watchDocument() has to run again whenever a document's path changes. confirmOverwrite()
 * makes the same comparison for a given path and throws SilentAbort if the user declines. The
 * monitor's busy flag keeps a second question from opening over the first.
 */
#include "app/diskchanges.h"

#include "app/openfile.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/filewatcher.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace
{
const QString kCaption = QStringLiteral("Vellumark");

// The watcher, for the life of the main window; what it knows of each document is the document's.
class DiskMonitor : public QObject
{
public:
    explicit DiskMonitor(QObject *parent)
        : QObject(parent)
    {
        // A program writing a file in several goes is looked at once it has paused.
        m_pause.setSingleShot(true);
        m_pause.setInterval(150);
        connect(&m_pause, &QTimer::timeout, this, &checkDiskChanges);
        connect(&watcher, &FileWatcher::changed, this, [this](const QString &path) {
            const DocumentTabs *tabs = Form1 ? Form1->PageControl1 : nullptr;
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                if (DocumentEditor *editor = tabs->editorAt(i)) {
                    DiskWatch &w = editor->document()->diskWatch();
                    // Marks every document with this path, in whichever tab, and never clears an
                    // earlier mark. A document in the background is looked at once it is the
                    // active one.
                    w.suspect = w.suspect || w.path == path;
                }
            }
            if (Form1 && Form1->isActiveWindow()) {
                // Each further change restarts the 150 ms: changes at 0, 100 and 200 ms lead to
                // one look at 350 ms.
                m_pause.start();
            }
        });
    }

    FileWatcher watcher;
    bool busy = false;

private:
    QTimer m_pause;
};

// Becomes null by itself when the main window deletes the monitor, which is why it is tested again
// after each question.
QPointer<DiskMonitor> g_monitor;

DiskMonitor *monitor()
{
    if (!g_monitor && Form1) {
        g_monitor = new DiskMonitor(Form1);
    }
    return g_monitor;
}

// Shows which document a question is about, without that tab's own look at its file.
void showTab(DocumentEditor *editor)
{
    const int index = Form1->PageControl1->indexOfEditor(editor);
    if (index >= 0) {
        Form1->PageControl1->setCurrentIndex(index);
    }
}

// Records the state of the file that the user is being told about, so the same change is not
// reported twice. A file whose stamp can't be read is recorded as an empty stamp.
void rememberTold(Document *document, const QString &path)
{
    DiskWatch &watch = document->diskWatch();
    if (g_monitor && watch.followed) {
        try {
            watch.told = stampOfPath(path);
        } catch (const OsError &) {
            watch.told = FileStamp();
        }
    }
}

// Loads the document's file again; the caret stays on its line where the text still has it.
void reloadDocument(DocumentEditor *editor)
{
    auto file = openDocumentFile(editor->document()->filePath());
    // Taken before the file is read, because reading replaces the text and with it the caret and
    // scroll position.
    const DocumentEditor::ViewPlace place = editor->viewPlace();
    if (!readDocumentFile(editor, *file, true)) {
        return;
    }
    editor->restoreViewPlace(place);
    Form1->PageControl1->showModified(editor);
    UpdateStats();
    UpdateCursorPos();
}

// Tells the user about a change to the editor's file that was not told before.
void tellChange(DocumentEditor *editor)
{
    Document *document = editor->document();
    const QString path = document->filePath();
    FileStamp confirmed;
    const DiskChange change = compareWithDisk(document->diskStamp(), path, &confirmed);
    if (change == DiskChange::None) {
        // The same bytes under a newer stamp: later checks need not read them again.
        if (confirmed.known) {
            document->setDiskStamp(confirmed);
        }
        // The file matches again, so what was told before is forgotten and a later change is
        // reported afresh.
        document->diskWatch().told = FileStamp();
        return;
    }
    // Copied before rememberTold() overwrites it. If the user kept their version and the file has
    // not changed since, both stamps are the same and no question appears; another write gives a
    // new stamp and a new question.
    const FileStamp told = document->diskWatch().told;
    rememberTold(document, path);
    if (document->diskWatch().told.sameAs(told)) {
        return;
    }
    if (change == DiskChange::Vanished) {
        prompts().showInfo(kCaption,
            QStringLiteral("The file \"%1\" has been deleted or moved by another program.\n\nThe document stays "
                           "open; saving it creates the file again.")
                .arg(path));
        return;
    }
    // The question lets other events run, so the editor may be gone when it is answered; the
    // QPointer is then null and nothing is reloaded.
    QPointer<DocumentEditor> guard(editor);
    bool reload = false;
    // The buttons stand in a different order in the two questions, so "Reload" is answer 0 in the
    // first and 1 in the second. The compared number must move with the button.
    if (!editor->isModified()) {
        reload = prompts().choose(kCaption,
                     QStringLiteral("The file \"%1\" has been changed on disk by another program.\n\nReload it?")
                         .arg(path),
                     { QStringLiteral("Reload"), QStringLiteral("Keep This Version") }, 0, 1)
            == 0;
    } else {
        reload = prompts().choose(kCaption,
                     QStringLiteral("The file \"%1\" has been changed on disk by another program, and this document "
                                    "has changes that are not saved.\n\nKeep your version, or reload the file and "
                                    "lose your changes?")
                         .arg(path),
                     { QStringLiteral("Keep My Version"), QStringLiteral("Reload") }, 0, 0)
            == 1;
    }
    if (reload && guard) {
        reloadDocument(guard);
    }
}
}

void watchDocument(DocumentEditor *editor)
{
    DiskMonitor *m = monitor();
    if (!m) {
        return;
    }
    Document *document = editor->document();
    DiskWatch &watch = document->diskWatch();
    // A document already followed only moves its watch to the new path. The handler for the
    // editor's end is connected once, on the first call, and reads the path when it runs, so later
    // moves are covered.
    if (watch.followed) {
        if (watch.path == document->filePath()) {
            return;
        }
        m->watcher.unwatch(watch.path);
    } else {
        // The editor's children, its document among them, go only after it has said it goes.
        QObject::connect(
            editor, &QObject::destroyed, m, [m, document] { m->watcher.unwatch(document->diskWatch().path); });
    }
    watch = DiskWatch { true, document->filePath(), FileStamp(), false };
    // A document without a file has nothing to watch until a later call finds a path.
    if (!watch.path.isEmpty()) {
        m->watcher.watch(watch.path);
    }
}

void checkDiskChanges()
{
    DiskMonitor *m = g_monitor;
    if (!m || m->busy || !Form1 || !Form1->isActiveWindow() || QApplication::activeModalWidget()) {
        return;
    }
    DocumentEditor *editor = DocumentTabs::activeEditor();
    DiskWatch *watch = editor ? &editor->document()->diskWatch() : nullptr;
    // A watched file is looked at only when it was marked. One the watcher is not watching could
    // never be marked, so it is looked at on each call.
    if (!watch || watch->path.isEmpty() || (!watch->suspect && m->watcher.watching(watch->path))) {
        return;
    }
    // Cleared before the comparison, so a change that arrives while the question is open marks the
    // document again.
    watch->suspect = false;
    m->busy = true;
    runCommand([editor] { tellChange(editor); });
    if (g_monitor) {
        g_monitor->busy = false;
    }
}

// Returns when the save may go ahead and throws SilentAbort when the user declines, so it must be
// called before anything is written to the path.
void confirmOverwrite(DocumentEditor *editor, const QString &path)
{
    Document *document = editor->document();
    const FileStamp &recorded = document->diskStamp();
    if (!recorded.known) {
        return;
    }
    if (path != document->filePath()) {
        // Another name is the document's own file only when it names the same file.
        FileStamp there;
        try {
            there = stampOfPath(path);
        } catch (const OsError &) {
            return;
        }
        // Device and inode together identify a file, so a link or another spelling of the path
        // still counts as the document's own file.
        if (!there.exists || there.device != recorded.device || there.inode != recorded.inode) {
            return;
        }
    }
    const DiskChange change = compareWithDisk(recorded, path);
    if (change == DiskChange::None) {
        return;
    }
    DiskMonitor *m = monitor();
    // The old value is kept and put back, because a save can start while another question has
    // already set the flag; plain false would end that guard too early.
    const bool wasBusy = m && m->busy;
    if (m) {
        m->busy = true;
    }
    // Comes after the flag is set, so a check started by switching tabs returns at once.
    showTab(editor);
    // Noted before the question, so a user who cancels is not told of the same change again by
    // checkDiskChanges().
    rememberTold(document, path);
    const bool vanished = change == DiskChange::Vanished;
    const QString text = vanished
        ? QStringLiteral("The file \"%1\" has been deleted or moved by another program since it was opened or "
                         "saved.\n\nSave the document to it again?")
        : QStringLiteral("The file \"%1\" has been changed on disk by another program since it was opened or "
                         "saved.\n\nOverwrite it with this document?");
    const QStringList buttons
        = { vanished ? QStringLiteral("Save") : QStringLiteral("Overwrite"), QStringLiteral("Cancel") };
    const int answer = prompts().choose(kCaption, text.arg(path), buttons, vanished ? 0 : 1, 1);
    if (g_monitor) {
        g_monitor->busy = wasBusy;
    }
    if (answer != 0) {
        throw SilentAbort();
    }
}
