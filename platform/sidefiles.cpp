/*
 * Names, makes, locks and clears away the hidden files that stand beside a document during a save.
 * A file counts as in use while a process holds its flock lock, so makeLockedFile locks before it
 * hands out the descriptor, and removeSaveLeftovers deletes only what it can lock at once. Both
 * then compare device and inode, because the name may have come to mean another file before the
 * lock was taken.
 */
#include "platform/sidefiles.h"

#include "platform/descriptor.h"

#include <QRandomGenerator>
#include <QStringBuilder>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char kNewMark[] = ".vellumark-new-";

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A leftover of a killed save: ".<name>.vellumark-new-<random>".
bool isNewBytesName(const char *name)
{
    return name[0] == '.' && std::strstr(name + 1, kNewMark) != nullptr;
}
}

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    // "notes.txt" gives ".", "/notes.txt" gives "/" and "/a/notes.txt" gives "/a".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

QByteArray sideFileName(const QByteArray &name, const char *kind, const QByteArray &folder)
{
    // The cut at 180 bytes leaves room for the mark, the kind and up to 13 base-36 digits within
    // the usual limit of 255 bytes for a file name.
    const QByteArray base = name.mid(name.lastIndexOf('/') + 1).left(180);
    const quint64 random = QRandomGenerator::global()->generate64();
    QByteArray place = folder.isEmpty() ? folderOf(name) : folder;
    return place + "/." + base + ".vellumark-" + kind + '-' + QByteArray::number(random, 36);
}

bool lockFile(int fd, bool wait)
{
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

int makeLockedFile(const QByteArray &name, mode_t mode)
{
    Descriptor fd(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.get() < 0) {
        return -1;
    }
    // Between the making and the locking a cleanup may have taken the file for a leftover: the
    // name must still be this file once it is locked.
    struct stat mine {
    }, named {};
    if (!lockFile(fd.get(), false) || ::fstat(fd.get(), &mine) != 0 || ::lstat(name.constData(), &named) != 0
        || !sameFile(mine, named)) {
        // Whichever check failed, the caller sees a taken name.
        errno = EEXIST;
        return -1;
    }
    return fd.release();
}

void removeSaveLeftovers(const QByteArray &folder)
{
    Descriptor dirFd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // closedir() closes the descriptor it reads from, so it gets a duplicate; dirFd is still
    // needed for the sync at the end.
    DIR *dir = dirFd.get() >= 0 ? ::fdopendir(::dup(dirFd.get())) : nullptr;
    if (!dir) {
        return;
    }
    bool removed = false;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isNewBytesName(entry->d_name)) {
            continue;
        }
        // Without O_NONBLOCK, opening a named pipe that carries such a name would wait for a
        // writer.
        Descriptor fd(::openat(dirFd.get(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {
        }, named {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) && lockFile(fd.get(), false)
            && ::fstatat(dirFd.get(), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named)) {
            // The unlink stands left of the || so that it runs for every leftover, even once one
            // has been removed.
            removed = ::unlinkat(dirFd.get(), entry->d_name, 0) == 0 || removed;
        }
    }
    ::closedir(dir);
    if (removed) {
        ::fsync(dirFd.get());
    }
}

void syncFolder(const QByteArray &folder)
{
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}
