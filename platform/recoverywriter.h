#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// A document's bytes on their way from the user-interface thread, which copies them out of the
// editor a slice at a time, to the writer's thread. It holds a few slices at most, so a document
// of hundreds of megabytes is written without a second copy of it in memory.
class SliceChannel
{
public:
    explicit SliceChannel(int capacity);

    // User-interface side.
    bool hasRoom() const;
    void put(QByteArray slice);
    // Every byte has been put.
    void close();
    // The text changed: what was put is not the document any more, and its file is not written.
    void cancel();
    bool isCancelled() const;
    // Called on the writer's thread when a slice taken from a full channel made room again.
    void setRoomCallback(std::function<void()> callback);

    // Writer side: the next slice; nothing once the bytes are all taken or the write is cancelled.
    std::optional<QByteArray> take();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_slices;
    std::function<void()> m_room;
    int m_capacity;
    bool m_closed = false;
    bool m_cancelled = false;
};

// One thread that writes and removes recovery copies, in the order asked, so that a copy removed
// after it was written stays removed.
class RecoveryWriter
{
public:
    RecoveryWriter();
    // Waits for the work already asked for.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    // Writes `head` and then the channel's bytes to `path` by the program's safe write (a new file
    // renamed over the old one), as a file of mode 0600. `done` is called on the writer's thread
    // with an empty text once the copy is in place, with the reason when it could not be written,
    // and not at all when the channel was cancelled.
    void write(const QByteArray &path, const QByteArray &head, std::shared_ptr<SliceChannel> channel,
        std::function<void(const QString &error)> done);
    void remove(const QByteArray &path);
    // Waits until everything asked for so far is done.
    void waitIdle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
