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

    const QByteArray &textOf(qsizetype i) const { return texts.isEmpty() ? common : texts.at(i); }
};

// How often a search for replacements reports its progress, in matches found.
constexpr qsizetype kMatchesPerReport = 1024;

// Finds the replacements (at most `limit` of them, unless it is negative), telling `searched` how
// many bytes of the scope have been searched; none when it asked to stop.
std::optional<Replacements> collect(DocumentEditor *editor, const SearchPattern &pattern, const QByteArray &replacement,
    const QList<Range> &scope, bool backwards, const std::function<bool(qint64)> &searched = {}, qsizetype limit = -1)
{
    Replacements r;
    r.common = replacement;
    qint64 before = 0;
    bool stopped = false;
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
            if (searched && found.size() % kMatchesPerReport == 0) {
                stopped = !searched(before + (backwards ? range.to - m.start : m.end - range.from));
            }
            return !stopped && found.size() != limit;
        });
        before += range.to - range.from;
        if (stopped || (searched && !searched(before))) {
            return std::nullopt;
        }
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

// Makes the replacements from the first to the last, as one undo step and one change event (its
// undo ends at the first one, near where the user is, rather than at the far end of the text),
// telling `replaced` where in the text it has come. When that asks to stop, the replacements made
// so far are undone and nothing is returned; otherwise, by how many bytes the text grew.
std::optional<qint64> apply(
    DocumentEditor *editor, const Replacements &r, const std::function<bool(qint64)> &replaced = {})
{
    qint64 growth = 0;
    {
        DocumentEditor::MuteGuard mute(editor);
        editor->SendScintilla(S::SCI_BEGINUNDOACTION);
        for (qsizetype i = 0; i < r.matches.size(); ++i) {
            const TextMatch &m = r.matches.at(i);
            const QByteArray &text = r.textOf(i);
            editor->SendScintilla(
                S::SCI_SETTARGETRANGE, static_cast<unsigned long>(m.start + growth), static_cast<long>(m.end + growth));
            editor->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
            growth += text.size() - (m.end - m.start);
            if (replaced && (i + 1) % kMatchesPerReport == 0 && !replaced(m.end)) {
                editor->SendScintilla(S::SCI_ENDUNDOACTION);
                editor->SendScintilla(S::SCI_UNDO);
                return std::nullopt;
            }
        }
        editor->SendScintilla(S::SCI_ENDUNDOACTION);
    }
    editor->noteBulkEdit(r.breaksDelta);
    return growth;
}

// Where a place in the text stands once the replacements are made: after those that end at or
// before it; a place inside a match goes to the end of its replacement.
qint64 placeAfter(const Replacements &r, qint64 pos)
{
    qint64 moved = pos;
    for (qsizetype i = 0; i < r.matches.size() && r.matches.at(i).start < pos; ++i) {
        const TextMatch &m = r.matches.at(i);
        moved += m.end <= pos ? r.textOf(i).size() - (m.end - m.start) : m.start + r.textOf(i).size() - pos;
    }
    return moved;
}

// The selection and the view, put back as they were after a run that was stopped.
class ViewKeeper
{
public:
    explicit ViewKeeper(DocumentEditor *editor)
        : m_editor(editor)
        , m_anchor(editor->SendScintilla(S::SCI_GETANCHOR))
        , m_caret(editor->SendScintilla(S::SCI_GETCURRENTPOS))
        , m_firstLine(editor->SendScintilla(S::SCI_GETFIRSTVISIBLELINE))
        , m_xOffset(editor->SendScintilla(S::SCI_GETXOFFSET))
    {
    }
    void restore() const
    {
        m_editor->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(m_anchor), m_caret);
        m_editor->SendScintilla(S::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(m_firstLine));
        m_editor->SendScintilla(S::SCI_SETXOFFSET, static_cast<unsigned long>(m_xOffset));
        m_editor->SendScintilla(S::SCI_CHOOSECARETX);
    }

private:
    DocumentEditor *m_editor;
    long m_anchor;
    long m_caret;
    long m_firstLine;
    long m_xOffset;
};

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
    const Replacements r = *collect(editor, pattern, replacement, scope, backwards);
    if (r.matches.isEmpty()) {
        return 0;
    }
    const qint64 growth = *apply(editor, r);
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

std::optional<qint64> replaceMatches(DocumentEditor *editor, const SearchPattern &pattern,
    const QByteArray &replacement, qint64 from, qint64 to, qint64 *newTo, const ReplaceProgress &progress)
{
    // The search is the first half of the run, the replacing the second.
    const qint64 total = 2 * (to - from);
    const auto report = [&progress, total](qint64 done) { return !progress || progress(done, total); };
    const ViewKeeper view(editor);
    const std::optional<Replacements> r = collect(editor, pattern, replacement, { Range { from, to } }, false,
        [&report](qint64 searched) { return report(searched); });
    if (!r) {
        return std::nullopt;
    }
    if (r->end != SearchEnd::Complete) {
        return kNotAllFound;
    }
    qint64 growth = 0;
    if (!r->matches.isEmpty()) {
        const qint64 anchor = placeAfter(*r, editor->SendScintilla(S::SCI_GETANCHOR));
        const qint64 caret = placeAfter(*r, editor->SendScintilla(S::SCI_GETCURRENTPOS));
        const std::optional<qint64> grown
            = apply(editor, *r, [&report, from, to](qint64 at) { return report(to - from + at - from); });
        if (!grown) {
            view.restore();
            return std::nullopt;
        }
        growth = *grown;
        editor->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
        editor->SendScintilla(S::SCI_CHOOSECARETX);
        editor->settle();
    }
    if (newTo) {
        *newTo = to + growth;
    }
    return r->matches.size();
}

std::optional<qint64> replaceMatch(
    DocumentEditor *editor, const SearchPattern &pattern, const TextMatch &match, const QByteArray &replacement)
{
    // Inside the match's own range only the match itself can be the first one found.
    const Replacements r = *collect(editor, pattern, replacement, { Range { match.start, match.end } }, false, {}, 1);
    if (r.end != SearchEnd::Complete || r.matches.size() != 1 || !(r.matches.first() == match)) {
        return std::nullopt;
    }
    const qint64 growth = *apply(editor, r);
    const qint64 end = match.end + growth;
    placeCaret(editor, end);
    editor->settle();
    return end;
}
