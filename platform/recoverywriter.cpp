/*
 * Moves text from the thread that owns the editor to one writer thread, which puts it into files.
 * A SliceChannel is the queue between them for one copy, and RecoveryWriter runs its jobs one at a
 * time in the order they were queued. A write job blocks in take until the feeder supplies a
 * slice, closes or cancels. Each channel must therefore be closed or cancelled in the end, or
 * waitIdle and the destructor wait forever.
 */
#include "platform/recoverywriter.h"

#include "core/filename.h"
#include "platform/errors.h"
#include "platform/savefile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Ends a write whose channel was cancelled; the safe write then leaves nothing behind.
struct Cancelled {
};
}

SliceChannel::SliceChannel(int capacity)
    : m_capacity(capacity)
{
}

bool SliceChannel::hasRoom() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_slices.size()) < m_capacity;
}

// Does not check the capacity: the feeder asks hasRoom first. A slice put after cancel is never
// handed out.
void SliceChannel::put(QByteArray slice)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_slices.push_back(std::move(slice));
    m_changed.notify_all();
}

// Slices still queued are delivered before take reports the end.
void SliceChannel::close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

void SliceChannel::cancel()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
    m_slices.clear();
    m_changed.notify_all();
}

bool SliceChannel::isCancelled() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancelled;
}

// The callback runs on the thread that calls take, so it must pass editor work on to the editor's
// own thread.
void SliceChannel::setRoomCallback(std::function<void()> callback)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_room = std::move(callback);
}

std::optional<QByteArray> SliceChannel::take()
{
    std::function<void()> room;
    QByteArray slice;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_cancelled || m_closed || !m_slices.empty(); });
        // An empty result means cancelled, or closed and drained; isCancelled tells them apart.
        if (m_cancelled || m_slices.empty()) {
            return std::nullopt;
        }
        // Only the step from full to not full calls back: with a capacity of 8, going from 8 to 7
        // does, from 7 to 6 does not.
        const bool wasFull = static_cast<int>(m_slices.size()) >= m_capacity;
        slice = std::move(m_slices.front());
        m_slices.pop_front();
        if (wasFull) {
            room = m_room;
        }
    }
    // Called after the lock is released, since a callback that used hasRoom or put would otherwise
    // deadlock on the mutex.
    if (room) {
        room();
    }
    return slice;
}

// The thread starts at once, so the members run uses must be declared before m_thread.
RecoveryWriter::RecoveryWriter()
    : m_thread(&RecoveryWriter::run, this)
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void RecoveryWriter::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_busy = false;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping ends the loop only once the queue is empty, so removals queued before
            // destruction are still carried out.
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
        }
        job();
    }
}

void RecoveryWriter::write(const QByteArray &path, const QByteArray &head, std::shared_ptr<SliceChannel> channel,
    std::function<void(const QString &)> done)
{
    // Captured by value, as the job outlives this call. `done` runs on the writer thread, with an
    // empty text on success, and not at all after a cancel.
    auto job = [path, head, channel, done] {
        // A copy's file is its owner's alone from the start: the safe write keeps the mode of the
        // file it replaces. One made here and never completed is taken away again.
        const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // A failed exclusive create usually means an earlier copy exists; `made` then stays
        // negative, and a cancel or failure does not delete that copy.
        if (made >= 0) {
            ::close(made);
        }
        try {
            writeDocumentFile(decodeFileName(path), [&](const ByteSink &sink) {
                if (!sink(head)) {
                    return;
                }
                while (const std::optional<QByteArray> slice = channel->take()) {
                    if (!sink(*slice)) {
                        return;
                    }
                }
                // Without this throw a cancelled copy would look finished and be kept cut short.
                if (channel->isCancelled()) {
                    throw Cancelled();
                }
            });
            done(QString());
        } catch (const Cancelled &) {
            if (made >= 0) {
                ::unlink(path.constData());
            }
        } catch (const OsError &e) {
            if (made >= 0) {
                ::unlink(path.constData());
            }
            done(e.message());
        }
    };
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

// Queued rather than done at once, so that a write of the same path queued earlier cannot bring
// the file back.
void RecoveryWriter::remove(const QByteArray &path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back([path] { ::unlink(path.constData()); });
    m_changed.notify_all();
}

void RecoveryWriter::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Both conditions are needed: a job being run has already left the queue.
    m_changed.wait(lock, [this] { return !m_busy && m_jobs.empty(); });
}
