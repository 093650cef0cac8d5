#include "platform/textsearch.h"

#include "platform/documenteditor.h"

namespace
{
using S = QsciScintillaBase;

// Characters that may begin before a range are told from up to three bytes before it.
constexpr qint64 kLookBehind = 3;

long sci(DocumentEditor *editor, unsigned int message, qint64 w = 0, qint64 l = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l));
}

// The document's bytes [from, to) in place, with up to kLookBehind bytes before them.
struct Window {
    QByteArrayView text;
    qint64 base = 0; // document position of text[0]
    qint64 skip = 0; // text[skip] is the document position `from`
};

Window windowOf(DocumentEditor *editor, qint64 from, qint64 to)
{
    const qint64 skip = std::min(from, kLookBehind);
    const qint64 base = from - skip;
    const auto *p = reinterpret_cast<const char *>(sci(editor, S::SCI_GETRANGEPOINTER, base, to - base));
    return { QByteArrayView(p, to - base), base, skip };
}

bool acceptable(DocumentEditor *editor, const SearchPattern &pattern, qint64 start, qint64 end)
{
    return !pattern.wholeWord || sci(editor, S::SCI_ISRANGEWORD, start, end) != 0;
}

// Literal texts: every match in text order, or from the last one back.
void forEachLiteral(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found)
{
    const Window w = windowOf(editor, from, to);
    const FoldedPattern folded(pattern.matchCase ? QByteArrayView() : QByteArrayView(pattern.text));
    auto first = [&](qint64 at) {
        return pattern.matchCase ? findExactFirst(w.text, pattern.text, at) : folded.findFirst(w.text, at);
    };
    auto last = [&](QByteArrayView text, qint64 startLimit) {
        return pattern.matchCase ? findExactLast(text, pattern.text, w.skip, startLimit)
                                 : folded.findLast(text, w.skip, startLimit);
    };
    qint64 at = w.skip;
    qint64 end = w.text.size();
    qint64 startLimit = end;
    for (;;) {
        const std::optional<TextMatch> m = backwards ? last(w.text.first(end), startLimit) : first(at);
        if (!m) {
            return;
        }
        const TextMatch hit { m->start + w.base, m->end + w.base };
        if (!acceptable(editor, pattern, hit.start, hit.end)) {
            at = m->start + 1;
            startLimit = m->start;
            continue;
        }
        if (!found(hit)) {
            return;
        }
        at = m->end;
        end = startLimit = m->start;
    }
}

// Regular expressions, through the editor component's target search: a target from a higher to a
// lower position searches backwards.
void forEachRegex(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found)
{
    const long flags = S::SCFIND_REGEXP | S::SCFIND_POSIX | (pattern.matchCase ? S::SCFIND_MATCHCASE : 0);
    qint64 low = from;
    qint64 high = to;
    while (low <= high) {
        sci(editor, S::SCI_SETSEARCHFLAGS, flags);
        sci(editor, S::SCI_SETTARGETRANGE, backwards ? high : low, backwards ? low : high);
        const qint64 start = editor->SendScintilla(
            S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(pattern.text.size()), pattern.text.constData());
        if (start < 0) {
            return;
        }
        const TextMatch m { start, sci(editor, S::SCI_GETTARGETEND) };
        if (acceptable(editor, pattern, m.start, m.end) && !found(m)) {
            return;
        }
        // The next search starts past this match; past an empty one, a character further on.
        if (!backwards) {
            if (m.end > m.start) {
                low = m.end;
            } else if (m.start < high) {
                low = sci(editor, S::SCI_POSITIONAFTER, m.start);
            } else {
                return;
            }
        } else if (m.start > low) {
            high = m.end > m.start ? m.start : sci(editor, S::SCI_POSITIONBEFORE, m.start);
        } else {
            return;
        }
    }
}
}

void forEachMatch(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards,
    const std::function<bool(const TextMatch &)> &found)
{
    from = std::clamp<qint64>(from, 0, editor->length());
    to = std::clamp<qint64>(to, from, editor->length());
    if (pattern.text.isEmpty()) {
        return;
    }
    if (pattern.regularExpression) {
        forEachRegex(editor, pattern, from, to, backwards, found);
    } else {
        forEachLiteral(editor, pattern, from, to, backwards, found);
    }
}

std::optional<TextMatch> findMatch(
    DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, bool backwards)
{
    std::optional<TextMatch> first;
    forEachMatch(editor, pattern, from, to, backwards, [&first](const TextMatch &m) {
        first = m;
        return false;
    });
    return first;
}

QList<QByteArray> matchGroups(DocumentEditor *editor, const TextMatch &match)
{
    QList<QByteArray> groups { editor->bytesRange(match.start, match.end) };
    for (int tag = 1; tag <= 9; ++tag) {
        QByteArray group(sci(editor, S::SCI_GETTAG, tag), '\0');
        if (!group.isEmpty()) {
            // The component writes the group and a terminating NUL.
            QByteArray buffer(group.size() + 1, '\0');
            editor->SendScintilla(S::SCI_GETTAG, static_cast<unsigned long>(tag), buffer.data());
            group = buffer.left(group.size());
        }
        groups.append(group);
    }
    return groups;
}

qint64 matchReach(DocumentEditor *editor, const SearchPattern &pattern, qint64 origin, bool backwards)
{
    if (!pattern.regularExpression) {
        const qint64 longest = pattern.matchCase ? pattern.text.size() : FoldedPattern(pattern.text).longestMatch();
        return std::max<qint64>(longest - 1, 0);
    }
    const qint64 line = sci(editor, S::SCI_LINEFROMPOSITION, origin);
    return backwards ? origin - sci(editor, S::SCI_POSITIONFROMLINE, line)
                     : sci(editor, S::SCI_GETLINEENDPOSITION, line) - origin;
}
