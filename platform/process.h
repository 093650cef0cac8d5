#pragma once

#include <QString>
#include <QStringList>

// Starts `program` with `arguments`, each handed over as it stands (no shell is involved), and
// waits until it has ended; the user interface does not respond meanwhile. Throws OsError with the
// operating system's reason when the program cannot be started.
void runAndWait(const QString &program, const QStringList &arguments);
