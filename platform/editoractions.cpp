// The editor's keys and the actions of its keystroke table.
#include "platform/documenteditor.h"
#include "platform/files.h"
#include "platform/keymap.h"

#include <QDropEvent>
#include <QKeyEvent>

#include <algorithm>

namespace
{
// Turns key, mouse, input-method and drop events into changes of the text, caret, selection and
// word marks. A key is first looked up as an action number, which runKeyAction carries out, and
// unbound keys go to typeAhead or to QsciScintilla. Input handlers call applyTypedAhead before
// they act, so the action works on the text with earlier keys in it, and settle after the editor
// has handled the event. Caret moves end in moveCaretTo, where Move drops the selection, Extend
// keeps its anchor and Column makes or grows a rectangle.
enum MoveMode { Move, Extend, Column };
}

// The order matters: only a key without an action (a negative number) may be taken by typeAhead,
// and a key so taken returns at once, with neither applyTypedAhead nor settle. Any other key first
// has the earlier typing applied.
void DocumentEditor::keyPressEvent(QKeyEvent *e)
{
    // Text typed on a long line is laid out again only where it went in, in a few milliseconds:
    // a busy cursor would only flicker. Other keys may lay the line out whole (a line end, a paste).
    if (!typesText(e)) {
        busyOnLongLine();
    }
    const int action = actionForKey(e->key(), e->modifiers());
    if (action < 0 && typeAhead(e)) {
        e->accept();
        return;
    }
    applyTypedAhead();
    if (action >= 0) {
        runKeyAction(action);
        e->accept();
        settle();
        return;
    }
    // A chord with Ctrl, Alt or Meta that the table does not bind does nothing (Scintilla would
    // type its letter).
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        // Accepted although nothing happens, because Qt would pass an ignored key on to the parent
        // widget.
        e->accept();
        return;
    }
    QsciScintilla::keyPressEvent(e);
    settle();
}

// No settle here: the press may begin a drag selection, so it waits for mouseReleaseEvent.
void DocumentEditor::mousePressEvent(QMouseEvent *e)
{
    applyTypedAhead();
    busyOnLongLine();
    QsciScintilla::mousePressEvent(e);
}

void DocumentEditor::mouseReleaseEvent(QMouseEvent *e)
{
    QsciScintilla::mouseReleaseEvent(e);
    settle();
}

void DocumentEditor::inputMethodEvent(QInputMethodEvent *e)
{
    applyTypedAhead();
    busyOnLongLine();
    QsciScintilla::inputMethodEvent(e);
    settle();
}

// A drag of files is for the window to open them, never text to insert; any other drag (text
// moved within the editor, for one) is the editor's own.
void DocumentEditor::dragEnterEvent(QDragEnterEvent *e)
{
    if (droppedFiles(e->mimeData()).isEmpty()) {
        QsciScintilla::dragEnterEvent(e);
    } else {
        // Qt sends the move and drop events only to a widget that accepted the drag on entry, so
        // this must apply the same test as dragMoveEvent and dropEvent.
        e->acceptProposedAction();
    }
}

void DocumentEditor::dragMoveEvent(QDragMoveEvent *e)
{
    if (droppedFiles(e->mimeData()).isEmpty()) {
        QsciScintilla::dragMoveEvent(e);
    } else {
        e->acceptProposedAction();
    }
}

void DocumentEditor::dropEvent(QDropEvent *e)
{
    const QStringList files = droppedFiles(e->mimeData());
    if (!files.isEmpty()) {
        e->acceptProposedAction();
        // The text is untouched on this path, so it returns before the base class and settle.
        Q_EMIT filesDropped(files);
        return;
    }
    QsciScintilla::dropEvent(e);
    settle();
}

void DocumentEditor::selectAllText()
{
    SendScintilla(SCI_SELECTALL);
}

void DocumentEditor::runKeyAction(int action)
{
    // The first visible line is counted in display lines, which differ from document lines where
    // text is folded or wrapped, so it is converted before use as a line number.
    const long firstVisible
        = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    const long pageBottom = std::min(
        firstVisible + std::max(1L, SendScintilla(SCI_LINESONSCREEN)) - 1, SendScintilla(SCI_GETLINECOUNT) - 1);
    switch (action) {
    case ActionPageTop:
        return moveCaretKeepingColumn(static_cast<int>(firstVisible), Move);
    case ActionPageTopExtend:
        return moveCaretKeepingColumn(static_cast<int>(firstVisible), Extend);
    case ActionPageBottom:
        return moveCaretKeepingColumn(static_cast<int>(pageBottom), Move);
    case ActionPageBottomExtend:
        return moveCaretKeepingColumn(static_cast<int>(pageBottom), Extend);
    case ActionColumnPageTop:
        return moveCaretKeepingColumn(static_cast<int>(firstVisible), Column);
    case ActionColumnPageBottom:
        return moveCaretKeepingColumn(static_cast<int>(pageBottom), Column);
    case ActionColumnTextStart:
        return moveCaretTo(0, Column);
    case ActionColumnTextEnd:
        return moveCaretTo(length(), Column);
    case ActionSmartTab:
        return smartTab();
    case ActionBlockIndent:
        return blockIndent(true);
    case ActionBlockUnindent:
        return blockIndent(false);
    case ActionToggleWordMarks:
        return toggleWordMarks();
    case ActionNormalSelection:
        // Setting a selection mode also makes plain caret moves extend the selection; asking for
        // the mode already in force ends that.
        SendScintilla(SCI_SETSELECTIONMODE, static_cast<unsigned long>(SC_SEL_STREAM));
        return;
    case ActionColumnSelection:
        SendScintilla(SCI_SETSELECTIONMODE, static_cast<unsigned long>(SC_SEL_RECTANGLE));
        return;
    case ActionLineSelection:
        SendScintilla(SCI_SETSELECTIONMODE, static_cast<unsigned long>(SC_SEL_LINES));
        return;
    case ActionMatchingBracket:
        return goToMatchingBracket();
    default:
        // An action without a case above is itself a Scintilla message number and is sent without
        // arguments, so the numbers of the editor's own actions must not coincide with messages
        // used in the key table.
        SendScintilla(static_cast<unsigned int>(action));
    }
}

void DocumentEditor::moveCaretTo(qint64 pos, int mode)
{
    const auto p = static_cast<unsigned long>(pos);
    if (mode == Move) {
        SendScintilla(SCI_GOTOPOS, p);
    } else if (mode == Extend) {
        SendScintilla(SCI_SETCURRENTPOS, p);
        // Unlike SCI_GOTOPOS, setting the position alone does not bring the caret into view.
        SendScintilla(SCI_SCROLLCARET);
    } else {
        // The anchor is set only when a rectangle begins, at the old caret. With the caret at 40,
        // a first column move fixes the anchor there, and later ones move just the opposite
        // corner. Setting it each time would lose the lines already covered.
        if (!SendScintilla(SCI_SELECTIONISRECTANGLE)) {
            SendScintilla(
                SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)));
        }
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, p);
        SendScintilla(SCI_SCROLLCARET);
    }
}

// The column is read afresh from the caret and not remembered. From column 12 to a line only 5
// columns wide, the caret lands at that line's end, and the next such move starts from column 5.
// Columns count tabs at their displayed width.
void DocumentEditor::moveCaretKeepingColumn(int line, int mode)
{
    const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)));
    moveCaretTo(SendScintilla(SCI_FINDCOLUMN, static_cast<unsigned long>(line), column), mode);
}

// Tab goes to the next word start of the nearest line above that reaches past the caret's column,
// filling with blanks; where there is none it types a tab character.
void DocumentEditor::smartTab()
{
    if (hasSelection()) {
        SendScintilla(SCI_TAB);
        return;
    }
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(caret));
    // With the caret at column 0 below "int  total", the scan passes "int", then the two blanks,
    // and stops at column 5, so five blanks go in. Lines ending at or before the caret's column
    // are skipped, empty ones included.
    for (long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)) - 1; line >= 0; --line) {
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(end)) <= column) {
            continue;
        }
        long p = SendScintilla(SCI_FINDCOLUMN, static_cast<unsigned long>(line), column);
        auto at = [this](long pos) {
            return static_cast<char>(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(pos)));
        };
        while (p < end && !isBlank(at(p))) {
            ++p;
        }
        while (p < end && isBlank(at(p))) {
            ++p;
        }
        if (p < end) {
            const long target = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(p));
            insertAtCaret(QByteArray(static_cast<qsizetype>(target - column), ' '));
            return;
        }
        // Only the nearest line that is long enough counts: if no word starts further along it,
        // the lines above are not tried.
        break;
    }
    SendScintilla(SCI_TAB);
}

// Indents or unindents every line the selection touches (the caret's line without one) by two
// blanks, as one undo step.
void DocumentEditor::blockIndent(bool indent)
{
    constexpr int kBlockIndent = 2;
    const long from = SendScintilla(SCI_GETSELECTIONSTART);
    const long to = SendScintilla(SCI_GETSELECTIONEND);
    const long first = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    long last = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(to));
    if (last > first && SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last)) == to) {
        --last;
    }
    SendScintilla(SCI_BEGINUNDOACTION);
    for (long line = first; line <= last; ++line) {
        // Looked up anew for each line, since the edits to the lines before have shifted its
        // position.
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), start);
        if (indent) {
            SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(kBlockIndent), "  ");
            continue;
        }
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        long cut = start;
        // A leading tab goes whole, as one step; otherwise up to two blanks go, so three leave
        // one. A tab after a blank stays. With nothing to cut the range is empty and the line is
        // unchanged.
        if (cut < end && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(cut)) == '\t') {
            ++cut;
        } else {
            while (cut < end && cut - start < kBlockIndent
                && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(cut)) == ' ') {
                ++cut;
            }
        }
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), cut);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(0), "");
    }
    SendScintilla(SCI_ENDUNDOACTION);
}

// The character after the caret is tried first, then the one before it. In "f(a)" at position 0, a
// caret at 1 goes to 3, and a caret at 4 finds the bracket at 3 and goes to 1. Without a match the
// caret stays.
void DocumentEditor::goToMatchingBracket()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    long match = SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(caret), 0L);
    if (match < 0 && caret > 0) {
        match = SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(caret - 1), 0L);
    }
    if (match >= 0) {
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(match));
        // Makes the new column the one that later up and down moves aim for.
        SendScintilla(SCI_CHOOSECARETX);
    }
}

// Alt+M marks every whole-word occurrence of the word at the caret, or takes the marks away.
void DocumentEditor::toggleWordMarks()
{
    // Existing marks are taken away whatever word the caret is on, so marking another word takes a
    // second call. With no word at the caret the range is empty, and so nothing is marked.
    if (!m_markWord.isEmpty()) {
        m_markWord.clear();
    } else {
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        const long from = SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
        const long to = SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(caret), 1L);
        m_markWord = bytesRange(from, to);
    }
    refreshWordMarks();
}

// Marks are drawn on the visible lines only, so a large document costs no more than a small one.
void DocumentEditor::refreshWordMarks()
{
    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(WordMarkIndicator));
    const long first
        = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    const long from = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    // One line more than fits, for a line partly shown at the bottom. Running from a line start to
    // a line end means no word is cut at either edge.
    const long lastLine = first + SendScintilla(SCI_LINESONSCREEN) + 1;
    long to = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine));
    to = std::min<long>(to, static_cast<long>(length()));
    SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), to - from);
    if (m_markWord.isEmpty()) {
        return;
    }
    // The target range is shared editor state and each successful search moves it, so it is saved
    // here and put back after the loop.
    const long savedStart = SendScintilla(SCI_GETTARGETSTART);
    const long savedEnd = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(SCFIND_MATCHCASE | SCFIND_WHOLEWORD));
    long start = from;
    while (start < to) {
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), to);
        const long found
            = SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(m_markWord.size()), m_markWord.constData());
        if (found < 0) {
            break;
        }
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(found), static_cast<long>(m_markWord.size()));
        // Resumes behind the match: a 5-byte word found at 120 continues at 125. The step is at
        // least 1, so the loop must advance.
        start = found + std::max<long>(1, m_markWord.size());
    }
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(savedStart), savedEnd);
}
