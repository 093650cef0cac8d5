#pragma once

#include "core/docfile.h"

#include <QByteArrayView>
#include <QString>

// Writes `text` in the document file format to `path` in a folder that every user can write to
// (the temporary folder), replacing a file we wrote there before. Only our own plain file is
// written: a name taken by a symbolic link, by anything but a plain file, by another user's file
// or by a file with further hard links is refused, so nobody can plant a name there that sends
// the write elsewhere. Throws OsError naming the reason; nothing is written then.
void writeOwnFile(const QString &path, QByteArrayView text, LineEnd lineEnd);
