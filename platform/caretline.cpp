/*
 * Finds the byte range of the caret's line and moves the caret, both through Scintilla messages to
 * the editor.
 */
#include "platform/caretline.h"

#include "platform/documenteditor.h"

using S = QsciScintillaBase;

LineSpan caretLineSpan(const DocumentEditor *editor)
{
    const long caret = editor->SendScintilla(S::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    // A negative answer means there is no such line, so the span then ends with the text.
    const long next = editor->SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    return { editor->SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)),
        next < 0 ? editor->length() : next };
}

void placeCaret(DocumentEditor *editor, qint64 position)
{
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(position));
    // Makes the new column the one that moving up or down keeps to.
    editor->SendScintilla(S::SCI_CHOOSECARETX);
    editor->settle();
}
