/*
 * Walks a folder tree with several threads that share one queue of folders and files. Each thread
 * takes a task, visits it outside the lock and, for a folder, lists its entries and queues them as
 * new tasks. The walk ends when the queue is empty and no thread is busy, since a busy one may
 * still add tasks. walkSite() builds on this: it collects the entries from the threads, sorts them
 * by their order keys and visits them on the calling thread.
 */
#include "platform/sitewalk.h"

#include "core/filename.h"
#include "core/sitefiles.h"
#include "platform/gitignore.h"

#include <QDir>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
// Below any character of a name: ends a folder's part of an order key.
const QChar kEndOfFolder(0x1);

// What is left to do: folders to read and files to visit, shared by the threads.
class Walk
{
public:
    Walk(const QString &top, const std::function<void(const SiteEntry &, unsigned)> &visit,
        const std::atomic_bool *cancel)
        : m_top(top)
        , m_visit(visit)
        , m_cancel(cancel)
    {
        // The top folder has an empty name and order, by which work() knows to read it without
        // visiting it.
        m_tasks.push_back({ QDir(top).absolutePath(), QString(), true, QString() });
    }

    // One thread's share: takes tasks until none is left and no thread can make more.
    void work(unsigned thread)
    {
        // Each thread has its own GitIgnore, so readFolder() can ask it without holding the lock.
        const GitIgnore ignore(m_top);
        std::unique_lock lock(m_mutex);
        for (;;) {
            // An empty queue alone is no reason to leave: a busy thread may be reading a folder
            // whose entries are still to come.
            m_ready.wait(lock, [this] { return !m_tasks.empty() || m_busy == 0 || cancelled(); });
            if (m_tasks.empty() || cancelled()) {
                m_ready.notify_all();
                return;
            }
            SiteEntry task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // Counted before the lock is released; otherwise another thread could see an empty
            // queue with nobody busy and leave too early.
            ++m_busy;
            lock.unlock();
            if (task.isFolder) {
                if (!task.order.isEmpty() || !task.name.isEmpty()) {
                    m_visit(task, thread);
                }
                readFolder(task, ignore);
            } else {
                m_visit(task, thread);
            }
            lock.lock();
            --m_busy;
            // Wakes the waiting threads both for tasks readFolder() has just queued and for the
            // end, when this was the last busy thread.
            m_ready.notify_all();
        }
    }

private:
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    // Lists a folder: its files go first in line (they are quick to hand out), its folders last.
    void readFolder(const SiteEntry &folder, const GitIgnore &ignore)
    {
        std::vector<SiteEntry> files;
        std::vector<SiteEntry> folders;
        const QByteArray path = encodeFileName(folder.path);
        DIR *dir = ::opendir(path.constData());
        if (!dir) {
            return;
        }
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray raw(e->d_name);
            if (raw == "." || raw == "..") {
                continue;
            }
            const QByteArray entryPath = path + '/' + raw;
            bool isFolder = e->d_type == DT_DIR;
            // Some file systems report no type, so stat is asked. It also fails for a link whose
            // target is gone, which leaves that link out.
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st {
                };
                // A link counts as what it leads to, but a link to a folder is not followed.
                if (::stat(entryPath.constData(), &st) != 0 || (e->d_type == DT_LNK && S_ISDIR(st.st_mode))) {
                    continue;
                }
                isFolder = S_ISDIR(st.st_mode);
            }
            const QString name = decodeFileName(raw);
            if (isLeftOutByName(name, isFolder)) {
                continue;
            }
            // Folders get '0' and files '1', so folders sort first. With a folder "img" holding
            // "a.png", the keys are "0img", "0img" + 0x1 + "1a.png" and, for a file beside it,
            // "1index.html"; the folder's own key also gets the 0x1 below.
            SiteEntry entry { decodeFileName(entryPath), name, isFolder,
                folder.order + (isFolder ? QLatin1Char('0') : QLatin1Char('1')) + name };
            if (ignore.isIgnored(entry.path, isFolder)) {
                continue;
            }
            if (isFolder) {
                // Keeps a folder's entries together: without it "0img1a.png" would sort after
                // "0img-old", as '-' is below '1'.
                entry.order += kEndOfFolder;
            }
            (isFolder ? folders : files).push_back(std::move(entry));
        }
        ::closedir(dir);
        // The entries were gathered without the lock, which is taken just once per folder.
        const std::lock_guard lock(m_mutex);
        for (SiteEntry &file : files) {
            m_tasks.push_front(std::move(file));
        }
        for (SiteEntry &sub : folders) {
            m_tasks.push_back(std::move(sub));
        }
    }

    const QString m_top;
    // Only a reference: the caller's function must outlive the walk, which it does as
    // walkSiteInParallel() joins its threads before returning.
    const std::function<void(const SiteEntry &, unsigned)> &m_visit;
    const std::atomic_bool *m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<SiteEntry> m_tasks;
    unsigned m_busy = 0;
};
}

void walkSiteInParallel(const QString &folder, unsigned threads,
    const std::function<void(const SiteEntry &, unsigned thread)> &visit, const std::atomic_bool *cancel)
{
    Walk walk(folder, visit, cancel);
    std::vector<std::thread> others;
    // The calling thread is number 0, so `threads` of 0 or 1 starts no other.
    for (unsigned i = 1; i < std::max(threads, 1U); ++i) {
        others.emplace_back([&walk, i] { walk.work(i); });
    }
    walk.work(0);
    for (std::thread &t : others) {
        t.join();
    }
}

void walkSite(const QString &folder, const std::function<void(const SiteEntry &)> &visit)
{
    std::mutex mutex;
    std::vector<SiteEntry> entries;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    walkSiteInParallel(folder, threads, [&](const SiteEntry &entry, unsigned) {
        // The visits come from several threads at once, so the shared list needs the lock.
        const std::lock_guard lock(mutex);
        entries.push_back(entry);
    });
    std::sort(entries.begin(), entries.end(), [](const SiteEntry &a, const SiteEntry &b) { return a.order < b.order; });
    for (const SiteEntry &entry : entries) {
        visit(entry);
    }
}
