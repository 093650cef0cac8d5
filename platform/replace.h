#pragma once

#include "platform/foldedsearch.h"

#include <QByteArray>
#include <QFlags>

#include <functional>
#include <optional>

class DocumentEditor;
struct SearchPattern;

enum class ReplaceOption {
    MatchCase = 0x1, // letter case must match; otherwise it is ignored in every script
    SelectedOnly = 0x2, // only inside the selection (no effect while nothing is selected)
    Backwards = 0x4, // from the start of the text to the caret instead of from the caret to the end
};
Q_DECLARE_FLAGS(ReplaceOptions, ReplaceOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReplaceOptions)

// Replaces every occurrence of `search` by `replacement` in the editor and returns how many it
// replaced. Both are bytes matched literally (NUL and bytes outside UTF-8 included), anywhere inside
// words. The search covers the caret to the end of the text, the start to the caret (Backwards),
// or the selection (SelectedOnly); an occurrence reaching outside that range stays, and replaced
// text is not searched again. An empty search text replaces nothing. The whole run is one undo
// step and one change event. Afterwards the caret stands after the last replacement (before the
// first one, backwards); a selection that limited the run stays around the changed text.
qint64 replaceAll(
    DocumentEditor *editor, const QByteArray &search, const QByteArray &replacement, ReplaceOptions options);

// Told how far a long run of replacements has come: `done` of `total` bytes searched. Returns false
// to stop the run, which then leaves the text as it was.
using ReplaceProgress = std::function<bool(qint64 done, qint64 total)>;

// Replaces every match of `pattern` lying inside [from, to) (see platform/textsearch.h) and returns
// how many it replaced; replaced text is not searched again. For a regular expression the
// replacement may name the match and its groups (see expandReplacement). One undo step and one
// change event; the selection keeps its place in the text (on a match: on its replacement), so the
// view stays where it was. `newTo`, when given, receives where the range ends afterwards. Every
// match is found before the first is replaced; `progress` hears how the search and then the
// replacing go. When it stops the run, nothing is returned and the text, the selection and the undo
// steps are as they were; stopped while replacing, the undone part of the run is what redo offers.
// A regular expression too costly on a line (or invalid) replaces nothing and returns kNotAllFound.
constexpr qint64 kNotAllFound = -1;
std::optional<qint64> replaceMatches(DocumentEditor *editor, const SearchPattern &pattern,
    const QByteArray &replacement, qint64 from, qint64 to, qint64 *newTo = nullptr,
    const ReplaceProgress &progress = {});

// Replaces `match` when it still is a match of `pattern`, as one undo step, and returns where the
// replacement ends; nothing when it is no match.
std::optional<qint64> replaceMatch(
    DocumentEditor *editor, const SearchPattern &pattern, const TextMatch &match, const QByteArray &replacement);
