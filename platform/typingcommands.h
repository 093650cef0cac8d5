#pragma once

class QMainWindow;

// The typing help's commands as keys of the window (each acting on the active editor, each an
// action the command palette lists): Ctrl+/ toggles comments, Ctrl+Shift+M goes to the matching
// tag, Ctrl+Shift+E selects the element.
void installTypingCommands(QMainWindow *window);
