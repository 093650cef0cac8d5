#include "platform/savefile.h"

#include "core/filename.h"
#include "platform/descriptor.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
struct Target {
    QByteArray name; // links resolved
    bool exists = false;
    struct stat st {
    };
};

class SaveError
{
public:
    explicit SaveError(const QString &path)
        : m_path(path)
    {
    }
    OsError operator()(const QString &reason) const
    {
        return OsError(QStringLiteral("Cannot save file \"") + m_path + QStringLiteral("\": ") + reason);
    }
    OsError operator()(int error) const { return (*this)(systemReason(error)); }

private:
    QString m_path;
};

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

// Follows symbolic links to the name that is written, which may not exist yet.
Target resolve(const QString &path, const SaveError &fail)
{
    Target t;
    t.name = encodeFileName(path);
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(t.name.constData(), &t.st) != 0) {
            if (errno == ENOENT) {
                return t;
            }
            throw fail(errno);
        }
        if (!S_ISLNK(t.st.st_mode)) {
            t.exists = true;
            return t;
        }
        QByteArray link(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(t.name.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size()) {
            throw fail(n < 0 ? errno : ENAMETOOLONG);
        }
        link.truncate(n);
        t.name = link.startsWith('/') ? link : folderOf(t.name) + '/' + link;
    }
    throw fail(ELOOP);
}

// Runs `produce` into the file at fd from its start, feeding the digest. Returns 0, or the
// error that stopped the writing; `written` is the number of bytes written.
int produceInto(int fd, const std::function<void(const ByteSink &)> &produce, ContentDigest &digest, off_t &written)
{
    int error = 0;
    written = 0;
    produce([&](QByteArrayView piece) {
        if (error != 0) {
            return false;
        }
        if (!writeFullyAt(fd, piece, written)) {
            error = errno != 0 ? errno : EIO;
            return false;
        }
        digest.add(piece);
        written += piece.size();
        return true;
    });
    return error;
}

// Gives the new file the extended attributes of the old one (access control lists among them).
bool copyAttributes(const QByteArray &from, int to)
{
    const ssize_t size = ::llistxattr(from.constData(), nullptr, 0);
    if (size <= 0) {
        return true;
    }
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t got = ::llistxattr(from.constData(), names.data(), static_cast<size_t>(size));
    if (got < 0) {
        return false;
    }
    for (const QByteArray &name : names.left(got).split('\0')) {
        if (name.isEmpty()) {
            continue;
        }
        const ssize_t length = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        QByteArray value(std::max<ssize_t>(length, 0), Qt::Uninitialized);
        if (length < 0 || ::lgetxattr(from.constData(), name.constData(), value.data(), value.size()) != length
            || ::fsetxattr(to, name.constData(), value.constData(), static_cast<size_t>(length), 0) != 0) {
            return false;
        }
    }
    return true;
}

// A new file beside the target, not yet holding anything; -1 with errno set when none can be made.
int makeSibling(const Target &t, QByteArray &name)
{
    const QByteArray folder = folderOf(t.name);
    const QByteArray base = t.name.mid(t.name.lastIndexOf('/') + 1).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + '~' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
            t.exists ? S_IRUSR | S_IWUSR : 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The new file takes the old one's owner, group, mode and attributes; false when it cannot have
// all of them (the owner set first, since giving a file away clears its set-ID bits).
bool takeOver(const Target &t, int fd)
{
    if (!t.exists) {
        return true;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    if ((st.st_uid != t.st.st_uid || st.st_gid != t.st.st_gid) && ::fchown(fd, t.st.st_uid, t.st.st_gid) != 0) {
        return false;
    }
    const mode_t mode = t.st.st_mode & 07777;
    // The system may drop a set-ID bit it does not allow without saying so: look again.
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &st) != 0 || (st.st_mode & 07777) != mode) {
        return false;
    }
    return copyAttributes(t.name, fd);
}

void syncFolder(const QByteArray &name)
{
    Descriptor dir(::open(folderOf(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

// A file being made beside the target: removed again unless it was renamed over the target.
class Sibling
{
public:
    explicit Sibling(const Target &t)
        : m_fd(makeSibling(t, m_name))
    {
    }
    ~Sibling()
    {
        if (!m_renamed && m_fd.get() >= 0) {
            ::unlink(m_name.constData());
        }
    }
    Sibling(const Sibling &) = delete;
    Sibling &operator=(const Sibling &) = delete;
    int fd() const { return m_fd.get(); }
    bool renameTo(const QByteArray &name)
    {
        m_renamed = ::rename(m_name.constData(), name.constData()) == 0;
        return m_renamed;
    }

private:
    QByteArray m_name;
    Descriptor m_fd;
    bool m_renamed = false;
};

// Writes a new file and renames it over the name. Returns nothing when the existing file has to
// be written in place instead.
std::optional<FileStamp> replaceByRename(
    const Target &t, const std::function<void(const ByteSink &)> &produce, const SaveError &fail)
{
    if (t.exists && t.st.st_nlink > 1) {
        return std::nullopt;
    }
    Sibling sibling(t);
    if (sibling.fd() < 0) {
        if (t.exists && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            return std::nullopt;
        }
        throw fail(errno);
    }
    if (!takeOver(t, sibling.fd())) {
        return std::nullopt;
    }
    ContentDigest digest;
    off_t written = 0;
    if (const int error = produceInto(sibling.fd(), produce, digest, written); error != 0) {
        throw fail(error);
    }
    if (::fsync(sibling.fd()) != 0) {
        throw fail(errno);
    }
    if (!sibling.renameTo(t.name)) {
        // A folder with the sticky bit keeps others from renaming over a file they do not own.
        if (t.exists && (errno == EPERM || errno == EACCES)) {
            return std::nullopt;
        }
        throw fail(errno);
    }
    syncFolder(t.name);
    FileStamp stamp = stampOfDescriptor(sibling.fd());
    stamp.digest = digest.result();
    return stamp;
}

// Writes the new bytes into the existing file, keeping a copy of the old ones to put back if
// anything fails.
FileStamp writeInPlace(const Target &t, const std::function<void(const ByteSink &)> &produce, const SaveError &fail)
{
    Descriptor fd(::open(t.name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        throw fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        throw fail(QStringLiteral("It is ") + fileTypeName(st.st_mode) + QStringLiteral(", not a regular file"));
    }
    QByteArray old;
    try {
        old = QByteArray(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        throw fail(QStringLiteral("Not enough memory to keep a copy of the old contents while writing"));
    }
    const qsizetype got = readFullyAt(fd.get(), old.data(), old.size(), 0);
    if (got != old.size()) {
        throw fail(got < 0 ? errno : EIO);
    }
    ContentDigest digest;
    off_t written = 0;
    int error = produceInto(fd.get(), produce, digest, written);
    if (error == 0 && (::ftruncate(fd.get(), written) != 0 || ::fsync(fd.get()) != 0)) {
        error = errno;
    }
    if (error != 0) {
        const bool restored
            = writeFullyAt(fd.get(), old, 0) && ::ftruncate(fd.get(), old.size()) == 0 && ::fsync(fd.get()) == 0;
        const int restoreError = errno;
        if (!restored) {
            throw fail(systemReason(error) + QStringLiteral("; the old contents could not be put back in full: ")
                + systemReason(restoreError));
        }
        throw fail(error);
    }
    FileStamp stamp = stampOfDescriptor(fd.get());
    stamp.digest = digest.result();
    return stamp;
}
}

FileStamp writeDocumentFile(const QString &path, const std::function<void(const ByteSink &sink)> &produce)
{
    const SaveError fail(path);
    const Target t = resolve(path, fail);
    if (t.exists && S_ISDIR(t.st.st_mode)) {
        throw fail(EISDIR);
    }
    if (t.exists && !S_ISREG(t.st.st_mode)) {
        throw fail(QStringLiteral("It is ") + fileTypeName(t.st.st_mode)
            + QStringLiteral(", not a regular file; nothing was written to it"));
    }
    if (std::optional<FileStamp> stamp = replaceByRename(t, produce, fail)) {
        return *stamp;
    }
    return writeInPlace(t, produce, fail);
}
