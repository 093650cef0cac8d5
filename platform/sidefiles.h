#pragma once

#include <QByteArray>

#include <sys/types.h>

// Files a save makes beside a document (or in the program's own folder) for a while: the new
// bytes before they replace the old, a copy of the old bytes while the file is written in place.
// Their names say they are the program's ("." + the document's name + ".vellumark-new-" + a random
// part), and the process that made one holds a lock on it while it lives, so a leftover of a
// process that was killed is told from one being written now.

// The folder part of a file name: "." when there is none.
QByteArray folderOf(const QByteArray &name);

// "<folder>/.<name's last part>.vellumark-<kind>-<random>"; `folder` empty: the name's own.
QByteArray sideFileName(const QByteArray &name, const char *kind, const QByteArray &folder = QByteArray());

// Makes a new file at `name`, locked by this process; -1 with errno set when it cannot (EEXIST
// when the name is taken).
int makeLockedFile(const QByteArray &name, mode_t mode);

// Locks an open file for this process; false, with errno set, when another process holds it.
bool lockFile(int fd, bool wait);

// Removes the new-bytes files in `folder` that saves killed midway left there (those no living
// process holds). What cannot be removed stays for the next save to try again.
void removeSaveLeftovers(const QByteArray &folder);

// Makes the file system keep a folder's entries (a name made, renamed or removed).
void syncFolder(const QByteArray &folder);
