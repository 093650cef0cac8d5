// Replace in Files: the matches a search found are shown by file before anything changes; then
// each file is changed as an open document, one undo step each, and either left for the user to
// save or saved at once with the program's own save.
#include "app/sitesearchpanel.h"
#include "app/unit1.h"
#include "core/sitehits.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/replace.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>

namespace
{
// Replaces every match in the file's document (opened when it is not yet) as one undo step, and
// saves it when asked; returns how many it replaced, and whether it saved. A document already in
// `replaced` (its file met under another name, through a link) is left as it is: its matches were
// replaced once.
qint64 replaceInDocument(const QString &path, const SearchPattern &pattern, const QByteArray &replacement, bool save,
    bool *saved, QSet<DocumentEditor *> *replaced)
{
    DocumentEditor *editor = nullptr;
    qint64 count = 0;
    const bool opened = runCommand([&] {
        NewDocument(QByteArray(), path, QStringLiteral("html"));
        editor = DocumentTabs::activeEditor();
        if (editor && !replaced->contains(editor)) {
            replaced->insert(editor);
            count = replaceMatches(editor, pattern, replacement, 0, editor->length()).value_or(0);
        }
    });
    if (!opened || !editor || count <= 0) {
        return 0;
    }
    if (save) {
        const int index = DocumentTabs::current()->indexOfEditor(editor);
        runCommand([&] { *saved = SaveDocument(index, false); });
    }
    return count;
}
}

void SiteSearchPanel::askAndReplace()
{
    // The files with matches and the counts the search met, which the question shows.
    QList<QPair<QString, qint64>> listed;
    QStringList paths;
    for (int i = 0; i < Results->count(); ++i) {
        QListWidgetItem *file = Results->item(i);
        if (file->data(OrderRole).isValid()) {
            paths << file->data(PathRole).toString();
            listed.append({ relativeName(paths.last()), file->data(CountRole).toLongLong() });
        }
    }
    if (paths.isEmpty()) {
        m_note = tr("nothing to replace");
        showSummary();
        return;
    }
    const QStringList buttons { tr("Replace"), tr("Replace and Save"), tr("Cancel") };
    const int choice = prompts().choose(tr("Replace in Files"), replacePreviewText(listed), buttons, 0, 2);
    if (choice == 2) {
        return;
    }
    const bool save = choice == 1;
    QList<QPair<QString, qint64>> written;
    qint64 total = 0;
    int changed = 0;
    QSet<DocumentEditor *> replaced;
    for (const QString &path : std::as_const(paths)) {
        bool saved = false;
        const qint64 count
            = replaceInDocument(path, m_query.pattern, ReplaceText->text().toUtf8(), save, &saved, &replaced);
        total += count;
        changed += count > 0 ? 1 : 0;
        if (saved) {
            written.append({ relativeName(path), count });
        }
    }
    m_note = save ? tr("%1 replaced in %2 files, %3 saved").arg(total).arg(changed).arg(written.size())
                  : tr("%1 replaced in %2 files, not saved yet (Save All saves them)").arg(total).arg(changed);
    showSummary();
    if (save) {
        prompts().showInfo(tr("Replace in Files"), replacedFilesText(written));
    }
}
