#pragma once

#include <QByteArrayView>

#include <sys/types.h>

// An open file descriptor, closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor();
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int release();
    void reset(int fd);

private:
    int m_fd;
};

// Writes all of `bytes` at offset `at`, going on after interruptions and short writes; false,
// with errno set, when the system stops it.
bool writeFullyAt(int fd, QByteArrayView bytes, off_t at);
// Reads up to `n` bytes at offset `at`, going on until the end of the file; returns the number
// read, or -1 with errno set.
qsizetype readFullyAt(int fd, char *data, qsizetype n, off_t at);
