#include "platform/files.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace
{
QString failure(const char *what, const QString &path, const QString &reason)
{
    return QString::fromUtf8(what) + QStringLiteral(" \"") + path + QStringLiteral("\": ") + reason;
}
}

void readFilePieces(const QString &path, const std::function<void(QByteArrayView)> &piece, qint64 pieceSize)
{
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        throw OsError(failure("Cannot open file", path, QStringLiteral("Is a directory")));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw OsError(failure("Cannot open file", path, file.errorString()));
    }
    std::vector<char> buffer(static_cast<size_t>(pieceSize));
    for (;;) {
        const qint64 n = file.read(buffer.data(), pieceSize);
        if (n < 0) {
            throw OsError(failure("Cannot read file", path, file.errorString()));
        }
        if (n == 0) {
            return;
        }
        piece(QByteArrayView(buffer.data(), n));
    }
}

qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

void writeFileSafely(
    const QString &path, const std::function<void(const std::function<bool(QByteArrayView)> &sink)> &produce)
{
    if (QFileInfo(path).isDir()) {
        throw OsError(failure("Cannot save file", path, QStringLiteral("Is a directory")));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw OsError(failure("Cannot save file", path, file.errorString()));
    }
    produce([&file](QByteArrayView bytes) { return file.write(bytes.data(), bytes.size()) == bytes.size(); });
    if (file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw OsError(failure("Cannot save file", path, reason));
    }
    if (!file.commit()) {
        throw OsError(failure("Cannot save file", path, file.errorString()));
    }
}
