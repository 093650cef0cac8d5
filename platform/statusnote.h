#pragma once

#include <QString>

#include <functional>

// A short note in the main window's status bar, where a command with nothing to act on says so
// ("No element around the caret"). The window says how it shows them; without one they go nowhere.
void showStatusNote(const QString &note);
void setStatusNoteShower(std::function<void(const QString &)> shower);
