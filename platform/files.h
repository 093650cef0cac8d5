#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Reads a whole file in pieces of about `pieceSize` bytes, handing each to `piece`.
// Throws OsError with the operating system's reason when the file cannot be read.
void readFilePieces(const QString &path, const std::function<void(QByteArrayView)> &piece, qint64 pieceSize = 4 << 20);

// The file's size in bytes, or -1 when it cannot be told.
qint64 fileSize(const QString &path);

// Writes a file safely: the bytes go to a temporary file in the same folder, which replaces the
// old file (keeping its permissions) only once it is complete. `produce` is given a sink to hand
// the bytes to in order. Throws OsError with the operating system's reason; the old file is then
// left as it was.
void writeFileSafely(
    const QString &path, const std::function<void(const std::function<bool(QByteArrayView)> &sink)> &produce);
