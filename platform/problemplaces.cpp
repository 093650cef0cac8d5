/*
 * Turns a problem's line and column into an editor position, and reads or moves the caret, all
 * through Scintilla messages.
 */
#include "platform/problemplaces.h"

#include "core/problems.h"
#include "platform/documenteditor.h"

#include <algorithm>

using S = QsciScintillaBase;

qint64 problemPosition(const DocumentEditor *editor, qint64 line, qint64 column, int tabWidth)
{
    const long lines = editor->SendScintilla(S::SCI_GETLINECOUNT);
    const auto index = static_cast<unsigned long>(std::clamp<qint64>(line - 1, 0, lines - 1));
    const long start = editor->SendScintilla(S::SCI_POSITIONFROMLINE, index);
    const long end = editor->SendScintilla(S::SCI_GETLINEENDPOSITION, index);
    return start + columnOffset(editor->bytesRange(start, end), column, tabWidth, index == 0);
}

qint64 caretPosition(const DocumentEditor *editor)
{
    return editor->SendScintilla(S::SCI_GETCURRENTPOS);
}

void putCaret(DocumentEditor *editor, qint64 position)
{
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(position));
    editor->SendScintilla(S::SCI_CHOOSECARETX);
}
