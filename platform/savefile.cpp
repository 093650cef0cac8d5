#include "platform/savefile.h"

#include "core/filename.h"
#include "platform/descriptor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/oldbytes.h"
#include "platform/sidefiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Whether a file made without a name can be given one: linking it needs its name under /proc.
bool canLinkUnnamed()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

// The new bytes' file: made without a name where the file system allows it, so that a save
// killed midway leaves nothing behind, and named only once it is complete. Elsewhere it is made
// under a name the program knows for its own (see sidefiles.h). Locked while it is written, and
// removed again unless it was renamed over the target.
class NewFile
{
public:
    explicit NewFile(const Target &t)
        : m_target(t.name)
    {
        const mode_t mode = t.exists ? S_IRUSR | S_IWUSR : 0666;
        if (canLinkUnnamed()) {
            m_fd.reset(::open(folderOf(t.name).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
            if (m_fd.get() >= 0 && lockFile(m_fd.get(), true)) {
                return;
            }
            // Not every file system makes files without names.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                return;
            }
        }
        do {
            m_name = sideFileName(t.name, "new");
            m_fd.reset(makeLockedFile(m_name, mode));
        } while (m_fd.get() < 0 && errno == EEXIST);
        if (m_fd.get() < 0) {
            m_name.clear();
        }
    }
    ~NewFile()
    {
        if (!m_renamed && !m_name.isEmpty()) {
            ::unlink(m_name.constData());
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;
    int fd() const { return m_fd.get(); }
    // Puts the file in the target's place; false, with errno set, when it cannot.
    bool replaceTarget()
    {
        while (m_name.isEmpty()) {
            const QByteArray name = sideFileName(m_target, "new");
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd.get());
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
            } else if (errno != EEXIST) {
                return false;
            }
        }
        m_renamed = ::rename(m_name.constData(), m_target.constData()) == 0;
        return m_renamed;
    }

private:
    QByteArray m_target;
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
    NewFile sibling(t);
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
    if (!sibling.replaceTarget()) {
        // A folder with the sticky bit keeps others from renaming over a file they do not own.
        if (t.exists && (errno == EPERM || errno == EACCES)) {
            return std::nullopt;
        }
        throw fail(errno);
    }
    syncFolder(folderOf(t.name));
    FileStamp stamp = stampOfDescriptor(sibling.fd());
    stamp.digest = digest.result();
    return stamp;
}

// Writes the new bytes into the existing file, keeping a copy of the old ones to put back if
// anything fails, or for the next start of the program to offer if this one is killed midway.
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
    OldBytes old(t.name, fd.get(), st.st_size, [&fail](const QString &reason) { return fail(reason); });
    ContentDigest digest;
    off_t written = 0;
    int error = produceInto(fd.get(), produce, digest, written);
    if (error == 0 && (::ftruncate(fd.get(), written) != 0 || ::fsync(fd.get()) != 0)) {
        error = errno;
    }
    if (error != 0) {
        if (!old.putBack(fd.get())) {
            const QString why = systemReason(errno);
            throw fail(systemReason(error) + QStringLiteral("; the old contents could not be put back in full (") + why
                + QStringLiteral("): they are kept in \"") + old.copyName() + QStringLiteral("\""));
        }
        old.drop();
        throw fail(error);
    }
    old.drop();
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
    removeSaveLeftovers(folderOf(t.name));
    if (std::optional<FileStamp> stamp = replaceByRename(t, produce, fail)) {
        return *stamp;
    }
    return writeInPlace(t, produce, fail);
}
