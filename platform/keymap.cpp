/*
 * Maps a key press to an editor action through one fixed table. The lookup first brings the key
 * and its modifiers to the form the table uses, then scans the rows in order for an exact match. A
 * row therefore has to be written in that normal form: Return and never Enter, Backtab with Shift
 * and never Tab with Shift, and no modifiers beyond Shift, Ctrl, Alt and Meta. A row written
 * otherwise would compile but never match.
 */
#include "platform/keymap.h"

#include <Qsci/qsciscintillabase.h>

namespace
{
using S = QsciScintillaBase;
// Each constant stands for a whole combination, not for a flag to test: a row matches only when
// the modifiers are equal, so Shift with an arrow key needs a row of its own beside the plain one.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers AltShift = Qt::AltModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
}

// The table is built on the first call and shared by later ones, so callers may keep the
// reference.
const QList<KeyBinding> &keystrokeTable()
{
    // One action may have several keys (copy is on Ctrl+Insert and Ctrl+C), but a key with its
    // modifiers should appear once: the scan stops at the first match, so a second row for the
    // same pair would have no effect.
    static const QList<KeyBinding> table = {
        // caret movement; Shift extends the selection
        { Qt::Key_Up, None, S::SCI_LINEUP },
        { Qt::Key_Up, Shift, S::SCI_LINEUPEXTEND },
        { Qt::Key_Down, None, S::SCI_LINEDOWN },
        { Qt::Key_Down, Shift, S::SCI_LINEDOWNEXTEND },
        { Qt::Key_Left, None, S::SCI_CHARLEFT },
        { Qt::Key_Left, Shift, S::SCI_CHARLEFTEXTEND },
        { Qt::Key_Right, None, S::SCI_CHARRIGHT },
        { Qt::Key_Right, Shift, S::SCI_CHARRIGHTEXTEND },
        { Qt::Key_Left, Ctrl, S::SCI_WORDLEFT },
        { Qt::Key_Left, CtrlShift, S::SCI_WORDLEFTEXTEND },
        { Qt::Key_Right, Ctrl, S::SCI_WORDRIGHT },
        { Qt::Key_Right, CtrlShift, S::SCI_WORDRIGHTEXTEND },
        { Qt::Key_PageUp, None, S::SCI_PAGEUP },
        { Qt::Key_PageUp, Shift, S::SCI_PAGEUPEXTEND },
        { Qt::Key_PageDown, None, S::SCI_PAGEDOWN },
        { Qt::Key_PageDown, Shift, S::SCI_PAGEDOWNEXTEND },
        { Qt::Key_PageUp, Ctrl, ActionPageTop },
        { Qt::Key_PageUp, CtrlShift, ActionPageTopExtend },
        { Qt::Key_PageDown, Ctrl, ActionPageBottom },
        { Qt::Key_PageDown, CtrlShift, ActionPageBottomExtend },
        { Qt::Key_Home, None, S::SCI_HOME },
        { Qt::Key_Home, Shift, S::SCI_HOMEEXTEND },
        { Qt::Key_End, None, S::SCI_LINEEND },
        { Qt::Key_End, Shift, S::SCI_LINEENDEXTEND },
        { Qt::Key_Home, Ctrl, S::SCI_DOCUMENTSTART },
        { Qt::Key_Home, CtrlShift, S::SCI_DOCUMENTSTARTEXTEND },
        { Qt::Key_End, Ctrl, S::SCI_DOCUMENTEND },
        { Qt::Key_End, CtrlShift, S::SCI_DOCUMENTENDEXTEND },
        { Qt::Key_Up, Ctrl, S::SCI_LINESCROLLUP },
        { Qt::Key_Down, Ctrl, S::SCI_LINESCROLLDOWN },
        // column selection
        { Qt::Key_Up, AltShift, S::SCI_LINEUPRECTEXTEND },
        { Qt::Key_Down, AltShift, S::SCI_LINEDOWNRECTEXTEND },
        { Qt::Key_Left, AltShift, S::SCI_CHARLEFTRECTEXTEND },
        { Qt::Key_Right, AltShift, S::SCI_CHARRIGHTRECTEXTEND },
        { Qt::Key_PageUp, AltShift, S::SCI_PAGEUPRECTEXTEND },
        { Qt::Key_PageDown, AltShift, S::SCI_PAGEDOWNRECTEXTEND },
        { Qt::Key_Home, AltShift, S::SCI_HOMERECTEXTEND },
        { Qt::Key_End, AltShift, S::SCI_LINEENDRECTEXTEND },
        { Qt::Key_PageUp, CtrlAltShift, ActionColumnPageTop },
        { Qt::Key_PageDown, CtrlAltShift, ActionColumnPageBottom },
        { Qt::Key_Home, CtrlAltShift, ActionColumnTextStart },
        { Qt::Key_End, CtrlAltShift, ActionColumnTextEnd },
        // overwrite and the clipboard
        { Qt::Key_Insert, None, S::SCI_EDITTOGGLEOVERTYPE },
        { Qt::Key_Insert, Ctrl, S::SCI_COPY },
        { Qt::Key_C, Ctrl, S::SCI_COPY },
        { Qt::Key_Insert, Shift, S::SCI_PASTE },
        { Qt::Key_V, Ctrl, S::SCI_PASTE },
        { Qt::Key_Delete, Shift, S::SCI_CUT },
        { Qt::Key_X, Ctrl, S::SCI_CUT },
        { Qt::Key_A, Ctrl, S::SCI_SELECTALL },
        // deleting
        { Qt::Key_Delete, None, S::SCI_CLEAR },
        { Qt::Key_Backspace, None, S::SCI_DELETEBACK },
        { Qt::Key_Backspace, Shift, S::SCI_DELETEBACK },
        { Qt::Key_Backspace, Ctrl, S::SCI_DELWORDLEFT },
        { Qt::Key_T, Ctrl, S::SCI_DELWORDRIGHT },
        { Qt::Key_Y, Ctrl, S::SCI_LINEDELETE },
        { Qt::Key_Y, CtrlShift, S::SCI_DELLINERIGHT },
        // undo and redo
        { Qt::Key_Backspace, Alt, S::SCI_UNDO },
        { Qt::Key_Z, Ctrl, S::SCI_UNDO },
        { Qt::Key_Backspace, AltShift, S::SCI_REDO },
        { Qt::Key_Z, CtrlShift, S::SCI_REDO },
        // line breaks, tabs and block indent
        { Qt::Key_Return, None, S::SCI_NEWLINE },
        { Qt::Key_M, Ctrl, S::SCI_NEWLINE },
        { Qt::Key_Tab, None, ActionSmartTab },
        { Qt::Key_Backtab, Shift, S::SCI_BACKTAB },
        { Qt::Key_I, CtrlShift, ActionBlockIndent },
        { Qt::Key_U, CtrlShift, ActionBlockUnindent },
        // word marks, selection modes, brackets
        { Qt::Key_M, Alt, ActionToggleWordMarks },
        { Qt::Key_N, CtrlShift, ActionNormalSelection },
        { Qt::Key_C, CtrlShift, ActionColumnSelection },
        { Qt::Key_L, CtrlShift, ActionLineSelection },
        { Qt::Key_B, CtrlShift, ActionMatchingBracket },
    };
    return table;
}

// Normalises first and searches after; the steps change only the local copies of the arguments.
int actionForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt also sets flags such as KeypadModifier, which would defeat the exact comparison below: an
    // arrow key on the keypad would miss its row. Meta is kept on purpose of the comparison: no
    // row has it, so Meta with a bound key gives -1 and not the plain key's action.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Qt reports the keypad's Enter as a key of its own; renamed, it finds the rows of Return.
    if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    // Shift+Tab can arrive as Tab with Shift or as Backtab, with or without the Shift flag. This
    // step and the next turn each form into Backtab with Shift, which finds SCI_BACKTAB. Other
    // modifiers are kept, so Ctrl+Shift+Tab ends as Backtab with Ctrl and Shift and gives -1.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) {
        key = Qt::Key_Backtab;
    }
    if (key == Qt::Key_Backtab) {
        modifiers |= Qt::ShiftModifier;
    }
    for (const KeyBinding &b : keystrokeTable()) {
        if (b.key == key && b.modifiers == modifiers) {
            return b.action;
        }
    }
    // No Scintilla message or editor action in the table is negative, so -1 cannot be mistaken for
    // one.
    return -1;
}
