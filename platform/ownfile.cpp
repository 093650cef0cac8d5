#include "platform/ownfile.h"

#include "platform/descriptor.h"
#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write file \"") + path + QStringLiteral("\": ") + reason;
}

// Why the file found at the name is not ours to write, or an empty text when it is.
const char kLink[] = "The name is taken by a symbolic link";

QString refusal(const struct stat &st)
{
    if (S_ISLNK(st.st_mode)) {
        return QString::fromUtf8(kLink);
    }
    if (!S_ISREG(st.st_mode)) {
        return QStringLiteral("The name is taken by something that is not a plain file");
    }
    if (st.st_uid != geteuid()) {
        return QStringLiteral("The file belongs to another user");
    }
    if (st.st_nlink > 1) {
        return QStringLiteral("The file has further hard links");
    }
    return QString();
}
}

void writeOwnFile(const QString &path, QByteArrayView text, LineEnd lineEnd)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {
    };
    if (::lstat(name.constData(), &st) == 0) {
        if (const QString why = refusal(st); !why.isEmpty()) {
            throw OsError(failure(path, why));
        }
    } else if (errno != ENOENT) {
        throw OsError(failure(path, systemReason(errno)));
    }
    // The name may change hands between the look above and the opening: the opening follows no
    // link, does not wait on a pipe, and what it opened is checked again before anything is
    // written (it is emptied only then).
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        throw OsError(failure(path, errno == ELOOP ? QString::fromUtf8(kLink) : systemReason(errno)));
    }
    if (::fstat(fd.get(), &st) != 0) {
        throw OsError(failure(path, systemReason(errno)));
    }
    if (const QString why = refusal(st); !why.isEmpty()) {
        throw OsError(failure(path, why));
    }
    if (::ftruncate(fd.get(), 0) != 0) {
        throw OsError(failure(path, systemReason(errno)));
    }
    int error = 0;
    off_t written = 0;
    writeFileBytes(text, lineEnd, [&](QByteArrayView piece) {
        if (!writeFullyAt(fd.get(), piece, written)) {
            error = errno != 0 ? errno : EIO;
            return false;
        }
        written += piece.size();
        return true;
    });
    if (::close(fd.release()) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        throw OsError(failure(path, systemReason(error)));
    }
}
