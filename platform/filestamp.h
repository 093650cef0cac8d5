#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

// What a document's file was when it was loaded or last saved: its identity on disk (device,
// inode), size, modification and status-change times, and a digest of its bytes for the cases
// where those agree but may not tell (a change within the clock step of the file system, times
// set back by another program).
struct FileStamp {
    bool known = false; // false: nothing recorded (a document without a file)
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 changed = 0; // status change, nanoseconds since the epoch
    qint64 takenAt = 0; // when the stamp was taken, same clock
    size_t digest = 0;

    // The same file in the same state, as far as the file system tells.
    bool sameAs(const FileStamp &other) const;
};

// A digest of bytes handed over in pieces of any size: the same bytes give the same digest
// however they are cut.
class ContentDigest
{
public:
    void add(QByteArrayView bytes);
    size_t result();

private:
    void addBlock(const char *block);
    static constexpr qsizetype kBlock = 64 << 10;
    QByteArray m_buffer;
    size_t m_digest = 0;
    qint64 m_total = 0;
};

// The stamp of what `st` describes, taken now, its digest left to the caller.
FileStamp stampOfStat(const struct stat &st);
// The stamp of an open file, its digest left to the caller (known is false when fstat fails).
FileStamp stampOfDescriptor(int fd);
// The stamp of the file a path names now (links followed), without its digest; exists is false
// when there is no file. Throws OsError when the file cannot be looked at.
FileStamp stampOfPath(const QString &path);

// The digest of a whole regular file, or false when it cannot be read. A digest holds only within
// the run of the program that took it (the hash is seeded anew for each run).
bool digestOfPath(const QString &path, size_t *digest);

enum class DiskChange { None, Changed, Vanished };

// Whether the file at `path` still holds what `recorded` says. The bytes are read again when
// identity and times differ but the size agrees, and when they all agree but may not tell; a
// file holding the same bytes is no change. When the bytes were read, are the ones recorded and
// the file's times are now older than the clock step, `confirmed` (when given) gets the file's
// stamp as it is now, digest included, which later checks can trust without reading the bytes;
// otherwise it is left as it was.
DiskChange compareWithDisk(const FileStamp &recorded, const QString &path, FileStamp *confirmed = nullptr);
