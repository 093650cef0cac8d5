#include "platform/replace.h"

#include "core/searchtext.h"
#include "platform/documenteditor.h"
#include "platform/textsearch.h"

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

qint64 countBreaks(QByteArrayView bytes)
{
    return bytes.count('\r') + bytes.count('\n');
}

// Replacements found before any is made, so replaced text is never searched again: the matches in
// text order, each with its own text or, when `texts` is empty, `common`.
struct Replacements {
    QList<TextMatch> matches;
    QList<QByteArray> texts;
    QByteArray common;
    qint64 breaksDelta = 0; // CR and LF bytes put in less those taken out
    // TooCostly or Invalid when the matches could not all be found: then nothing is replaced.
    SearchEnd end = SearchEnd::Complete;
};

Replacements collect(DocumentEditor *editor, const SearchPattern &pattern, const QByteArray &replacement,
    const QList<Range> &scope, bool backwards, qsizetype limit = -1)
{
    Replacements r;
    r.common = replacement;
    for (const Range &range : scope) {
        QList<TextMatch> found;
        r.end = forEachMatch(editor, pattern, range.from, range.to, backwards, [&](const TextMatch &m) {
            found.append(m);
            if (pattern.regularExpression) {
                const QList<QByteArray> groups = matchGroups(editor, m);
                const QByteArray text = expandReplacement(replacement, groups);
                r.breaksDelta += countBreaks(text) - countBreaks(groups.first());
                r.texts.append(text);
            }
            return found.size() != limit;
        });
        if (r.end != SearchEnd::Complete) {
            return r;
        }
        if (backwards) {
            std::reverse(found.begin(), found.end());
            if (pattern.regularExpression) {
                std::reverse(r.texts.end() - found.size(), r.texts.end());
            }
        }
        r.matches += found;
    }
    if (!pattern.regularExpression) {
        // Line breaks match only themselves, so every occurrence holds as many as the search text.
        r.breaksDelta = r.matches.size() * (countBreaks(replacement) - countBreaks(pattern.text));
    }
    return r;
}

// Makes the replacements, from the last to the first so the positions of those not yet made hold,
// as one undo step and one change event. Returns by how many bytes the text grew.
qint64 apply(DocumentEditor *editor, const Replacements &r)
{
    qint64 growth = 0;
    {
        DocumentEditor::MuteGuard mute(editor);
        editor->SendScintilla(S::SCI_BEGINUNDOACTION);
        for (qsizetype i = r.matches.size() - 1; i >= 0; --i) {
            const TextMatch &m = r.matches.at(i);
            const QByteArray &text = r.texts.isEmpty() ? r.common : r.texts.at(i);
            editor->SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(m.start), static_cast<long>(m.end));
            editor->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
            growth += text.size() - (m.end - m.start);
        }
        editor->SendScintilla(S::SCI_ENDUNDOACTION);
    }
    editor->noteBulkEdit(r.breaksDelta);
    return growth;
}

void placeCaret(DocumentEditor *editor, qint64 pos)
{
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    editor->SendScintilla(S::SCI_CHOOSECARETX);
}
}

qint64 replaceAll(
    DocumentEditor *editor, const QByteArray &search, const QByteArray &replacement, ReplaceOptions options)
{
    const SearchPattern pattern { search, options.testFlag(ReplaceOption::MatchCase) };
    const bool backwards = options.testFlag(ReplaceOption::Backwards);
    const bool bySelection = options.testFlag(ReplaceOption::SelectedOnly) && editor->hasSelection();
    const bool caretAtStart = editor->SendScintilla(S::SCI_GETCURRENTPOS) < editor->SendScintilla(S::SCI_GETANCHOR);
    const QList<Range> scope = searchScope(editor, bySelection, backwards);
    const Replacements r = collect(editor, pattern, replacement, scope, backwards);
    if (r.matches.isEmpty()) {
        return 0;
    }
    const qint64 growth = apply(editor, r);
    if (!bySelection) {
        const qint64 pos = backwards ? r.matches.first().start : r.matches.last().end + growth;
        editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    } else if (scope.size() == 1) {
        // The selection keeps covering the changed text, on the side of the caret it had.
        const qint64 from = scope.first().from;
        const qint64 to = scope.first().to + growth;
        editor->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(caretAtStart ? to : from),
            static_cast<long>(caretAtStart ? from : to));
    }
    editor->SendScintilla(S::SCI_CHOOSECARETX);
    editor->settle();
    return r.matches.size();
}

qint64 replaceMatches(DocumentEditor *editor, const SearchPattern &pattern, const QByteArray &replacement, qint64 from,
    qint64 to, qint64 *newTo)
{
    const Replacements r = collect(editor, pattern, replacement, { Range { from, to } }, false);
    if (r.end != SearchEnd::Complete) {
        return kNotAllFound;
    }
    qint64 growth = 0;
    if (!r.matches.isEmpty()) {
        growth = apply(editor, r);
        placeCaret(editor, r.matches.last().end + growth);
        editor->settle();
    }
    if (newTo) {
        *newTo = to + growth;
    }
    return r.matches.size();
}

std::optional<qint64> replaceMatch(
    DocumentEditor *editor, const SearchPattern &pattern, const TextMatch &match, const QByteArray &replacement)
{
    // Inside the match's own range only the match itself can be the first one found.
    const Replacements r = collect(editor, pattern, replacement, { Range { match.start, match.end } }, false, 1);
    if (r.end != SearchEnd::Complete || r.matches.size() != 1 || !(r.matches.first() == match)) {
        return std::nullopt;
    }
    const qint64 growth = apply(editor, r);
    const qint64 end = match.end + growth;
    placeCaret(editor, end);
    editor->settle();
    return end;
}
