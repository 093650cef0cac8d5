/*
 * Owns a file descriptor, and reads or writes whole ranges at given offsets without moving the
 * file position.
 */
#include "platform/descriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

Descriptor::~Descriptor()
{
    reset(-1);
}

int Descriptor::release()
{
    // The caller now has to close it; the destructor finds -1 and does nothing.
    return std::exchange(m_fd, -1);
}

void Descriptor::reset(int fd)
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

bool writeFullyAt(int fd, QByteArrayView bytes, off_t at)
{
    while (!bytes.isEmpty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), static_cast<size_t>(bytes.size()), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                // A write of nothing sets no errno, so the caller is given one.
                errno = EIO;
            }
            return false;
        }
        // If 4 of 10 bytes at offset 100 were written, 6 remain for offset 104.
        bytes = bytes.sliced(n);
        at += n;
    }
    return true;
}

qsizetype readFullyAt(int fd, char *data, qsizetype n, off_t at)
{
    qsizetype have = 0;
    while (have < n) {
        const ssize_t got = ::pread(fd, data + have, static_cast<size_t>(n - have), at + have);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        // End of file: the result is less than n.
        if (got == 0) {
            break;
        }
        have += got;
    }
    return have;
}
