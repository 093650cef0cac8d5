#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Starts `program` with `arguments`, each handed over as it stands (no shell is involved; a
// text holding raw file-name bytes is handed over as those bytes), and returns at once. The
// program runs in a session of its own with its input from /dev/null and is never stopped by
// us: it outlives `context` and the editor. While `context` lives, `failed` is called once the
// program has ended with a failure, with a message giving its exit status and what it wrote to
// its error output; it is called from the event loop once the watch on the program has ended,
// so it may show a modal window. Throws OsError with the operating system's reason when the program cannot
// be started.
void startProgram(const QString &program, const QStringList &arguments, QObject *context,
    const std::function<void(const QString &message)> &failed);
