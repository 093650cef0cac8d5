#include "platform/filestamp.h"

#include "core/filename.h"
#include "platform/descriptor.h"
#include "platform/errors.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The coarsest clock step of the file systems in use (FAT keeps modification times in steps
// of two seconds): a file changed again within it may keep its modification time.
constexpr qint64 kClockStep = qint64(2) * 1000 * 1000 * 1000;
constexpr size_t kSeed = 0x5eed;

qint64 nanoseconds(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000 * 1000 * 1000 + t.tv_nsec;
}

QString reason(const QString &path, int error)
{
    return QStringLiteral("Cannot look at file \"") + path + QStringLiteral("\": ") + systemReason(error);
}
}

bool digestOfPath(const QString &path, size_t *digest)
{
    const Descriptor fd(::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    ContentDigest content;
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;) {
        const qsizetype n = readFullyAt(fd.get(), buffer.data(), static_cast<qsizetype>(buffer.size()), at);
        if (n <= 0) {
            *digest = content.result();
            return n == 0;
        }
        content.add(QByteArrayView(buffer.data(), n));
        at += n;
    }
}

bool FileStamp::sameAs(const FileStamp &other) const
{
    if (known != other.known || exists != other.exists) {
        return false;
    }
    return !exists
        || (device == other.device && inode == other.inode && size == other.size && modified == other.modified
            && changed == other.changed);
}

void ContentDigest::addBlock(const char *block)
{
    m_digest = qHashBits(block, kBlock, m_digest ^ kSeed);
}

void ContentDigest::add(QByteArrayView bytes)
{
    m_total += bytes.size();
    if (!m_buffer.isEmpty()) {
        const qsizetype take = std::min(kBlock - m_buffer.size(), bytes.size());
        m_buffer.append(bytes.first(take));
        bytes = bytes.sliced(take);
        if (m_buffer.size() < kBlock) {
            return;
        }
        addBlock(m_buffer.constData());
        m_buffer.clear();
    }
    while (bytes.size() >= kBlock) {
        addBlock(bytes.data());
        bytes = bytes.sliced(kBlock);
    }
    m_buffer.append(bytes);
}

size_t ContentDigest::result()
{
    const size_t tail = qHashBits(m_buffer.constData(), static_cast<size_t>(m_buffer.size()), m_digest ^ kSeed);
    return qHashMulti(kSeed, tail, m_total);
}

FileStamp stampOfStat(const struct stat &st)
{
    FileStamp stamp;
    stamp.known = true;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = nanoseconds(st.st_mtim);
    stamp.changed = nanoseconds(st.st_ctim);
    struct timespec now {
    };
    clock_gettime(CLOCK_REALTIME, &now);
    stamp.takenAt = nanoseconds(now);
    return stamp;
}

FileStamp stampOfDescriptor(int fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        return FileStamp();
    }
    return stampOfStat(st);
}

FileStamp stampOfPath(const QString &path)
{
    struct stat st {
    };
    if (::stat(encodeFileName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            FileStamp gone;
            gone.known = true;
            return gone;
        }
        throw OsError(reason(path, errno));
    }
    return stampOfStat(st);
}

DiskChange compareWithDisk(const FileStamp &recorded, const QString &path, FileStamp *confirmed)
{
    if (!recorded.known) {
        return DiskChange::None;
    }
    FileStamp now;
    try {
        now = stampOfPath(path);
    } catch (const OsError &) {
        // The file cannot be looked at (a folder on its way became unreadable): nothing to tell.
        return DiskChange::None;
    }
    if (!now.exists) {
        return recorded.exists ? DiskChange::Vanished : DiskChange::None;
    }
    if (!recorded.exists || now.size != recorded.size) {
        return DiskChange::Changed;
    }
    // Everything the file system tells agrees, and the modification time is old enough to be
    // trusted: no change. Otherwise the bytes decide (a file replaced by the same bytes, or only
    // its permissions changed, is no change to the document).
    const bool withinClockStep = recorded.modified > recorded.takenAt - kClockStep;
    if (now.sameAs(recorded) && !withinClockStep) {
        return DiskChange::None;
    }
    size_t digest = 0;
    if (!digestOfPath(path, &digest)) {
        return now.sameAs(recorded) ? DiskChange::None : DiskChange::Changed;
    }
    if (digest != recorded.digest) {
        return DiskChange::Changed;
    }
    // A later write by anyone gives the file newer times than these.
    if (confirmed && std::max(now.modified, now.changed) <= now.takenAt - kClockStep) {
        *confirmed = now;
        confirmed->digest = digest;
    }
    return DiskChange::None;
}
