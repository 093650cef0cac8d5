// Places in the text by byte position, for the bars and panels that move the caret or read the
// selection: they ask the editor rather than the component.
#include "platform/documenteditor.h"
#include "platform/keymap.h"

#include <algorithm>

qint64 DocumentEditor::caretPosition() const
{
    return SendScintilla(SCI_GETCURRENTPOS);
}

qint64 DocumentEditor::selectionStart() const
{
    return SendScintilla(SCI_GETSELECTIONSTART);
}

qint64 DocumentEditor::selectionEnd() const
{
    return SendScintilla(SCI_GETSELECTIONEND);
}

qint64 DocumentEditor::wordStartAt(qint64 pos) const
{
    return SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L);
}

qint64 DocumentEditor::wordEndAt(qint64 pos) const
{
    return SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 1L);
}

qint64 DocumentEditor::lineStartPosition(long line) const
{
    return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

qint64 DocumentEditor::lineEndPosition(long line) const
{
    return SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

void DocumentEditor::selectRange(qint64 from, qint64 to)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
    SendScintilla(SCI_CHOOSECARETX);
}

void DocumentEditor::placeCaret(qint64 pos)
{
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos));
    SendScintilla(SCI_CHOOSECARETX);
}

void DocumentEditor::placeCaretAtColumn(long line, long column)
{
    placeCaret(SendScintilla(SCI_FINDCOLUMN, static_cast<unsigned long>(line), column));
}

void DocumentEditor::centreCaretLine()
{
    SendScintilla(SCI_VERTICALCENTRECARET);
}

DocumentEditor::ViewPlace DocumentEditor::viewPlace() const
{
    const auto caret = static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS));
    return { SendScintilla(SCI_LINEFROMPOSITION, caret), SendScintilla(SCI_GETCOLUMN, caret),
        SendScintilla(SCI_GETFIRSTVISIBLELINE) };
}

// The caret goes back to its line and screen column, or to the last line when the text is shorter
// now; the view scrolls back to where it was.
void DocumentEditor::restoreViewPlace(const ViewPlace &place)
{
    placeCaretAtColumn(std::min(place.line, SendScintilla(SCI_GETLINECOUNT) - 1), place.column);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(place.firstVisible));
}

// Lets a bar that holds the focus undo and redo in the document with the editor's own keys.
bool DocumentEditor::runUndoRedoKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int action = actionForKey(key, modifiers);
    if (action != SCI_UNDO && action != SCI_REDO) {
        return false;
    }
    runKeyAction(action);
    settle();
    return true;
}
