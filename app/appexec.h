#pragma once

#include <QString>

class QObject;

// Hands a file name or an address to the desktop's opener (which opens it with the application
// chosen for it) as one argument, and returns at once; when the opener fails while `context`
// lives, its exit code and what it wrote to its error output are shown. The preview and the
// About window's links use it.
void AppExec(const QString &App, QObject *context);
