/*
 * Ties a search over a site's files to the open editors: it supplies their current text keyed by
 * file identity, proposes the search text, and selects a found match.
 */
#include "platform/sitedocuments.h"

#include "core/searchtext.h"
#include "platform/documenteditor.h"
#include "platform/errors.h"
#include "platform/filestamp.h"

namespace
{
using S = QsciScintillaBase;
}

QList<SiteQuery::OpenText> openDocumentTexts(const QList<DocumentEditor *> &editors)
{
    QList<SiteQuery::OpenText> texts;
    for (DocumentEditor *editor : editors) {
        if (editor->document()->filePath().isEmpty()) {
            continue;
        }
        // Device and inode identify the file itself, so an open document is recognised even when
        // reached by another path, such as a link. The try sits inside the loop so that one
        // failure drops only that document.
        try {
            const FileStamp stamp = stampOfPath(editor->document()->filePath());
            if (stamp.exists) {
                texts.append(
                    { static_cast<quint64>(stamp.device), static_cast<quint64>(stamp.inode), editor->bytes() });
            }
        } catch (const OsError &) {
            // A file that cannot be looked at is searched on disk, if at all.
        }
    }
    return texts;
}

std::optional<QByteArray> siteSearchPrefill(DocumentEditor *editor)
{
    const qint64 from = editor->SendScintilla(S::SCI_GETSELECTIONSTART);
    const qint64 to = editor->SendScintilla(S::SCI_GETSELECTIONEND);
    QByteArray word;
    if (from == to) {
        const auto caret = static_cast<unsigned long>(editor->SendScintilla(S::SCI_GETCURRENTPOS));
        // The 1 restricts both ends to word characters, so a caret with none beside it gives an
        // empty word.
        word = editor->bytesRange(editor->SendScintilla(S::SCI_WORDSTARTPOSITION, caret, 1L),
            editor->SendScintilla(S::SCI_WORDENDPOSITION, caret, 1L));
    }
    return findPrefill(editor->bytesRange(from, to), word);
}

void showMatchInEditor(DocumentEditor *editor, qint64 start, qint64 end)
{
    const qint64 length = editor->length();
    // The text may have become shorter since the match was found. In 100 bytes, a match at 120 to
    // 130 becomes an empty selection at 100; clamping start first keeps end from falling before
    // it.
    start = std::clamp<qint64>(start, 0, length);
    end = std::clamp<qint64>(end, start, length);
    const auto line
        = static_cast<unsigned long>(editor->SendScintilla(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
    // A line hidden in a fold is unfolded first, so the selection can be seen.
    editor->SendScintilla(S::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    editor->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end));
    editor->SendScintilla(S::SCI_SCROLLCARET);
    editor->SendScintilla(S::SCI_CHOOSECARETX);
}

int editorTabWidth(DocumentEditor *editor)
{
    return static_cast<int>(editor->SendScintilla(S::SCI_GETTABWIDTH));
}
