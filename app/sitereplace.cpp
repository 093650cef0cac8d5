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
#include <QTreeWidget>

namespace
{
struct Change {
    QString path;
    QString name;
    qint64 count = 0;
};
}

void SiteSearchPanel::askAndReplace()
{
    QList<Change> changes;
    QList<QPair<QString, qint64>> listed;
    for (int i = 0; i < Results->topLevelItemCount(); ++i) {
        QTreeWidgetItem *file = Results->topLevelItem(i);
        if (!file->data(0, OrderRole).isValid()) {
            continue;
        }
        const QString path = file->data(0, PathRole).toString();
        changes.append({ path, relativeName(path), 0 });
        // The counts the question shows are the search's, which met every match.
        listed.append({ relativeName(path), file->data(0, CountRole).toLongLong() });
    }
    if (changes.isEmpty()) {
        m_note = tr("nothing to replace");
        showSummary();
        return;
    }
    const QStringList buttons { tr("Replace"), tr("Replace and Save"), tr("Cancel") };
    const int choice = prompts().choose(tr("Replace in Files"), replacePreviewText(listed), buttons, 0, 2);
    if (choice == 2) {
        return;
    }
    const SearchPattern searched = m_query.pattern;
    const QByteArray replacement = ReplaceText->text().toUtf8();
    QList<QPair<QString, qint64>> saved;
    qint64 total = 0;
    int changedFiles = 0;
    for (Change &change : changes) {
        DocumentEditor *editor = nullptr;
        const bool opened = runCommand([&] {
            NewDocument(QByteArray(), change.path, QStringLiteral("html"));
            editor = DocumentTabs::activeEditor();
            change.count = replaceMatches(editor, searched, replacement, 0, editor->length()).value_or(0);
        });
        if (!opened || !editor || change.count <= 0) {
            continue;
        }
        total += change.count;
        ++changedFiles;
        if (choice == 1) {
            const int index = DocumentTabs::current()->indexOfEditor(editor);
            bool written = false;
            runCommand([&] { written = SaveDocument(index, false); });
            if (written) {
                saved.append({ change.name, change.count });
            }
        }
    }
    m_note = choice == 1
        ? tr("%1 replaced in %2 files, %3 saved").arg(total).arg(changedFiles).arg(saved.size())
        : tr("%1 replaced in %2 files, not saved yet (Save All saves them)").arg(total).arg(changedFiles);
    showSummary();
    if (choice == 1) {
        prompts().showInfo(tr("Replace in Files"), replacedFilesText(saved));
    }
}
