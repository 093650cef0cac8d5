#include "platform/replace.h"

#include "platform/documenteditor.h"
#include "platform/foldedsearch.h"

#include <algorithm>

namespace
{
using S = QsciScintillaBase;

struct Range {
    qint64 from = 0;
    qint64 to = 0;
};

// Where a run searches: the pieces of the selection, or one side of the caret.
QList<Range> searchScope(DocumentEditor *editor, bool bySelection, bool backwards)
{
    QList<Range> ranges;
    if (bySelection) {
        const long n = editor->SendScintilla(S::SCI_GETSELECTIONS);
        for (long i = 0; i < n; ++i) {
            const Range r { editor->SendScintilla(S::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)),
                editor->SendScintilla(S::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i)) };
            if (r.from < r.to) {
                ranges.append(r);
            }
        }
        std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.from < b.from; });
        return ranges;
    }
    const qint64 caret = editor->SendScintilla(S::SCI_GETCURRENTPOS);
    ranges.append(backwards ? Range { 0, caret } : Range { caret, editor->length() });
    return ranges;
}

// The editor component's own search, for match case and for patterns its ASCII case folding
// handles. Occurrences come back in text order.
QList<TextMatch> componentMatches(DocumentEditor *editor, Range range, const QByteArray &search, bool backwards)
{
    QList<TextMatch> found;
    qint64 from = range.from;
    qint64 to = range.to;
    for (;;) {
        // A target from a higher to a lower position searches backwards.
        editor->SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(backwards ? to : from),
            static_cast<long>(backwards ? from : to));
        const qint64 start
            = editor->SendScintilla(S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(search.size()), search.constData());
        if (start < 0) {
            break;
        }
        const qint64 end = editor->SendScintilla(S::SCI_GETTARGETEND);
        found.append({ start, end });
        (backwards ? to : from) = backwards ? start : end;
    }
    if (backwards) {
        std::reverse(found.begin(), found.end());
    }
    return found;
}

QList<TextMatch> findInRange(DocumentEditor *editor, Range range, const QByteArray &search, ReplaceOptions options)
{
    const bool backwards = options.testFlag(ReplaceOption::Backwards);
    if (options.testFlag(ReplaceOption::MatchCase) || !needsFoldedSearch(search)) {
        return componentMatches(editor, range, search, backwards);
    }
    const auto *text = reinterpret_cast<const char *>(editor->SendScintilla(
        S::SCI_GETRANGEPOINTER, static_cast<unsigned long>(range.from), static_cast<long>(range.to - range.from)));
    QList<TextMatch> found = findFolded(QByteArrayView(text, range.to - range.from), search, backwards);
    for (TextMatch &m : found) {
        m.start += range.from;
        m.end += range.from;
    }
    return found;
}

qint64 countBreaks(const QByteArray &bytes)
{
    return bytes.count('\r') + bytes.count('\n');
}
}

qint64 replaceAll(
    DocumentEditor *editor, const QByteArray &search, const QByteArray &replacement, ReplaceOptions options)
{
    if (search.isEmpty()) {
        return 0;
    }
    editor->SendScintilla(S::SCI_SETSEARCHFLAGS,
        static_cast<unsigned long>(options.testFlag(ReplaceOption::MatchCase) ? S::SCFIND_MATCHCASE : 0));
    const bool bySelection = options.testFlag(ReplaceOption::SelectedOnly) && editor->hasSelection();
    const bool caretAtStart = editor->SendScintilla(S::SCI_GETCURRENTPOS) < editor->SendScintilla(S::SCI_GETANCHOR);
    const QList<Range> scope = searchScope(editor, bySelection, options.testFlag(ReplaceOption::Backwards));
    // Every occurrence is found before any is replaced, so replaced text is never searched again;
    // replacing from the last to the first keeps the positions of those not yet replaced.
    QList<TextMatch> matches;
    for (const Range &range : scope) {
        matches += findInRange(editor, range, search, options);
    }
    if (matches.isEmpty()) {
        return 0;
    }
    qint64 growth = 0;
    {
        DocumentEditor::MuteGuard mute(editor);
        editor->SendScintilla(S::SCI_BEGINUNDOACTION);
        for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
            editor->SendScintilla(
                S::SCI_SETTARGETRANGE, static_cast<unsigned long>(it->start), static_cast<long>(it->end));
            editor->SendScintilla(
                S::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()), replacement.constData());
            growth += replacement.size() - (it->end - it->start);
        }
        editor->SendScintilla(S::SCI_ENDUNDOACTION);
    }
    // Line breaks match only themselves, so every occurrence holds as many as the search text.
    editor->noteBulkEdit(matches.size() * (countBreaks(replacement) - countBreaks(search)));
    if (!bySelection) {
        const qint64 caret
            = options.testFlag(ReplaceOption::Backwards) ? matches.first().start : matches.last().end + growth;
        editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    } else if (scope.size() == 1) {
        // The selection keeps covering the changed text, on the side of the caret it had.
        const qint64 from = scope.first().from;
        const qint64 to = scope.first().to + growth;
        editor->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(caretAtStart ? to : from),
            static_cast<long>(caretAtStart ? from : to));
    }
    editor->SendScintilla(S::SCI_CHOOSECARETX);
    editor->settle();
    return matches.size();
}
