#pragma once

#include <QByteArray>
#include <QFlags>

class DocumentEditor;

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
