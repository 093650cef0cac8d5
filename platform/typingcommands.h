#pragma once

class QMainWindow;

// The typing help's commands as keys of the window (each acting on the active editor, each an
// action the command palette lists): Ctrl+Space shows the completion list, Ctrl+E expands the
// abbreviation before the caret, Ctrl+/ toggles comments, Ctrl+Shift+M goes to the matching tag,
// Ctrl+Shift+E selects the element.
void installTypingCommands(QMainWindow *window);
