/*
 * Opens a document's file and streams its bytes to a caller, and answers small questions about
 * memory, file types and drags. Constructing a SourceFile checks the type, then opens and stamps
 * the file; read() passes each piece through the digest and the text judge before the caller's
 * function sees it. The digest enters the stamp at the end of the file, so stamp() is complete
 * only after read() has returned true. A check for non-text has to be set before read() to have a
 * say.
 */
#include "platform/files.h"

#include "core/filename.h"
#include "core/openchecks.h"
#include "platform/descriptor.h"
#include "platform/errors.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

OsError openError(const QString &path, const QString &reason)
{
    return OsError(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\": ") + reason);
}

namespace
{
constexpr qint64 kPieceSize = 4 << 20;

// Refuses anything but a regular file; a folder is told as the system tells it.
void requireRegular(const QString &path, const struct stat &st)
{
    if (S_ISDIR(st.st_mode)) {
        throw openError(path, systemReason(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        throw openError(path,
            QStringLiteral("It is ") + fileTypeName(st.st_mode)
                + QStringLiteral(", not a regular file; only regular files are opened as documents"));
    }
}
}

QString fileTypeName(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a named pipe (FIFO)");
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    default:
        return QStringLiteral("not a regular file");
    }
}

SourceFile::SourceFile(const QString &path)
    : m_path(path)
{
    const QByteArray name = encodeFileName(path);
    struct stat st {
    };
    if (::stat(name.constData(), &st) != 0) {
        throw openError(path, systemReason(errno));
    }
    requireRegular(path, st);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        throw openError(path, systemReason(errno));
    }
    m_fd = std::make_unique<Descriptor>(fd);
    // Looks at the descriptor, not the name: the stamp then describes the file whose bytes are
    // read, even when the name was given to another file after the first stat.
    if (::fstat(fd, &st) != 0) {
        throw openError(path, systemReason(errno));
    }
    requireRegular(path, st);
    m_stamp = stampOfStat(st);
}

// Defined here, where Descriptor is a complete type, as the unique_ptr needs to delete it.
SourceFile::~SourceFile() = default;

bool SourceFile::read(const std::function<bool(QByteArrayView)> &piece)
{
    std::vector<char> buffer(static_cast<size_t>(kPieceSize));
    ContentDigest digest;
    qint64 total = 0;
    for (;;) {
        const qsizetype n = readFullyAt(m_fd->get(), buffer.data(), kPieceSize, total);
        if (n < 0) {
            throw OsError(
                QStringLiteral("Cannot read file \"") + m_path + QStringLiteral("\": ") + systemReason(errno));
        }
        if (n == 0) {
            m_stamp.digest = digest.result();
            return true;
        }
        total += n;
        // A total equal to kMaxDocumentBytes is refused too, before the piece that reached it is
        // handed on.
        if (total >= kMaxDocumentBytes) {
            throw openError(m_path, QStringLiteral("The file grew past the largest size the editor can hold"));
        }
        const QByteArrayView bytes(buffer.data(), n);
        digest.add(bytes);
        // The verdicts before and after this piece are compared, so the check is asked at the
        // piece that turns it away from Text; with no check set, the reading goes on.
        const bool wasText = m_judge.kind() == TextKind::Text;
        m_judge.feed(bytes);
        if (wasText && m_judge.kind() != TextKind::Text && m_notTextCheck && !m_notTextCheck(m_judge.kind())) {
            return false;
        }
        if (!piece(bytes)) {
            return false;
        }
    }
}

qint64 availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray key("MemAvailable:");
    // A blank line would still hold its newline, so an empty one means the end.
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
        if (line.startsWith(key)) {
            bool ok = false;
            // A line "MemAvailable:  2048 kB" leaves "2048 kB" after the trim and 2048 after the
            // split, and 2097152 bytes are returned.
            const qint64 kib = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kib * 1024 : -1;
        }
    }
    return -1;
}

QStringList droppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (mime && mime->hasUrls()) {
        for (const QUrl &url : mime->urls()) {
            if (url.isLocalFile()) {
                files.append(url.toLocalFile());
            }
        }
    }
    return files;
}
