#pragma once

#include <QList>
#include <Qt>

// The editor's keystroke table. An action is either a Scintilla command message or one of the
// editor's own actions below (numbered above every Scintilla message).
enum EditorAction : int {
    ActionPageTop = 100000,
    ActionPageTopExtend,
    ActionPageBottom,
    ActionPageBottomExtend,
    ActionColumnPageTop,
    ActionColumnPageBottom,
    ActionColumnTextStart,
    ActionColumnTextEnd,
    ActionSmartTab,
    ActionBlockIndent,
    ActionBlockUnindent,
    ActionToggleWordMarks,
    ActionNormalSelection,
    ActionColumnSelection,
    ActionLineSelection,
    ActionMatchingBracket,
};

struct KeyBinding {
    int key;
    Qt::KeyboardModifiers modifiers;
    int action;
};

// All 72 bindings.
const QList<KeyBinding> &keystrokeTable();
// The action bound to a key, or -1. Keypad and the Shift of Backtab are taken into account.
int actionForKey(int key, Qt::KeyboardModifiers modifiers);
