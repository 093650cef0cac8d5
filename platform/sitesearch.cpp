/*
 * Runs one folder search at a time on background threads and hands the results back in batches.
 * start() builds a Run and gives it a thread, which walks the folder together with helper threads;
 * they search the files and append to the Run's pending list. A queued call to deliver() empties
 * that list on this object's thread, adds up the totals and emits the signals. The Run's mutex
 * guards the list and its two flags. A Run that is no longer m_run was cancelled, and what it
 * still delivers is dropped.
 */
#include "platform/sitesearch.h"

#include "core/filename.h"
#include "core/sitefiles.h"
#include "platform/bytesearch.h"
#include "platform/sitewalk.h"

#include <QFileInfo>
#include <QMetaObject>

#include <atomic>
#include <functional>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr unsigned kMostThreads = 8;
}

// One search: its query, the threads and what they found that the user-interface thread has not
// taken yet.
struct SiteSearch::Run {
    SiteQuery query;
    // Leads from device and inode to an index in query.openTexts. Both are filled before the
    // thread starts and only read afterwards, so the threads need no lock for them.
    std::map<std::pair<quint64, quint64>, qsizetype> openByIdentity;
    std::atomic_bool cancelled { false };
    std::atomic<qint64> kept { 0 };
    std::thread thread;
    std::mutex mutex;
    QList<SiteFileResult> pending;
    // Set from the moment a deliver() call is queued until that call takes the list.
    bool deliveryQueued = false;
    bool done = false;

    void walkAndSearch(SiteSearch *owner, const std::shared_ptr<Run> &self);
    SiteFileResult searchFile(const SiteEntry &file, ByteSearcher &searcher, QByteArray &buffer);
    void post(SiteSearch *owner, const std::shared_ptr<Run> &self, SiteFileResult result, bool last);
};

namespace
{
// Reads the whole file into `buffer`; returns why it is passed over, or nothing. `identity`
// receives the file's device and inode; a file `isOpen` knows by them (an open document, searched
// in its own text) is not read.
QString readFile(const QString &path, qint64 sizeLimit, QByteArray &buffer, std::pair<quint64, quint64> *identity,
    const std::function<bool(const std::pair<quint64, quint64> &)> &isOpen)
{
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang the thread before
    // fstat could turn it down.
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return QStringLiteral("not readable");
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QStringLiteral("not a regular file");
    }
    *identity = { static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino) };
    // Asked before the size check, so the limit does not apply to an open document.
    if (isOpen(*identity)) {
        ::close(fd);
        buffer.clear();
        return QString();
    }
    if (st.st_size > sizeLimit) {
        ::close(fd);
        return QStringLiteral("larger than %1").arg(sizeText(sizeLimit));
    }
    buffer.resize(st.st_size);
    qint64 got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, static_cast<size_t>(buffer.size() - got));
        if (n <= 0) {
            break;
        }
        got += n;
    }
    ::close(fd);
    // A file that shrank after fstat yields fewer bytes than the buffer was sized for; the unread
    // tail is cut off.
    buffer.resize(got);
    return QString();
}
}

SiteFileResult SiteSearch::Run::searchFile(const SiteEntry &file, ByteSearcher &searcher, QByteArray &buffer)
{
    SiteFileResult result;
    result.file.path = file.path;
    result.order = file.order;
    std::pair<quint64, quint64> identity;
    result.skipped = readFile(file.path, query.sizeLimit, buffer, &identity,
        [this](const std::pair<quint64, quint64> &id) { return openByIdentity.count(id) > 0; });
    const auto open = openByIdentity.find(identity);
    // A view, not a copy: it holds because the buffer is this thread's own and is refilled only
    // for its next file.
    QByteArrayView text = buffer;
    if (open != openByIdentity.end()) {
        result.skipped.clear();
        text = query.openTexts.at(open->second).text;
    } else if (!result.skipped.isEmpty()) {
        return result;
    } else if (sniffText(text) != TextKind::Text) {
        result.skipped = QStringLiteral("not text");
        return result;
    }
    LinePlacer placer(text, query.tabWidth);
    const bool complete = searcher.forEachMatch(text, [&](const TextMatch &m) {
        ++result.matches;
        // fetch_add returns the count before this match, so with 19999 met the match is still
        // placed and with 20000 it is only counted, whichever thread meets it.
        if (kept.fetch_add(1, std::memory_order_relaxed) < kKeptHits) {
            result.file.hits.append(placer.place(m.start, m.end));
        }
        return !cancelled.load(std::memory_order_relaxed);
    });
    if (!complete) {
        result.skipped = QStringLiteral("the expression is too costly on a line");
    }
    return result;
}

// The folder is walked by several threads, each searching the files it is handed as it goes.
void SiteSearch::Run::walkAndSearch(SiteSearch *owner, const std::shared_ptr<Run> &self)
{
    const QList<QByteArray> patterns = parseFilePatterns(query.filePatterns);
    // hardware_concurrency() may return 0 when the number is unknown, which becomes 1 here; 16
    // becomes 8.
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostThreads);
    std::vector<std::unique_ptr<ByteSearcher>> searchers;
    std::vector<QByteArray> buffers(threads);
    for (unsigned i = 0; i < threads; ++i) {
        // Each thread uses the searcher and buffer at its own number, so neither needs a lock.
        searchers.push_back(std::make_unique<ByteSearcher>(query.pattern));
    }
    walkSiteInParallel(
        query.folder, threads,
        [&](const SiteEntry &entry, unsigned thread) {
            if (entry.isFolder || !fitsFilePatterns(encodeFileName(entry.name), patterns)) {
                return;
            }
            SiteFileResult result = searchFile(entry, *searchers[thread], buffers[thread]);
            // Files searched without a match are not reported at all.
            if (result.matches > 0 || !result.skipped.isEmpty()) {
                post(owner, self, std::move(result), false);
            }
        },
        &cancelled);
    // The walking threads have been joined by now, so no result can follow `done`.
    post(owner, self, SiteFileResult(), true);
}

// Hands a result to the user-interface thread; one delivery is queued for all that arrive
// before it runs.
void SiteSearch::Run::post(SiteSearch *owner, const std::shared_ptr<Run> &self, SiteFileResult result, bool last)
{
    const std::lock_guard lock(mutex);
    if (last) {
        done = true;
    } else {
        pending.append(std::move(result));
    }
    if (!deliveryQueued) {
        deliveryQueued = true;
        // The captured `self` keeps the Run alive until the delivery has run, even if m_run has
        // let go of it.
        QMetaObject::invokeMethod(
            owner, [owner, self] { owner->deliver(self); }, Qt::QueuedConnection);
    }
}

SiteSearch::SiteSearch(QObject *parent)
    : QObject(parent)
{
}

SiteSearch::~SiteSearch()
{
    // The threads hold a bare pointer to this object, so they must have ended before it goes.
    cancel();
}

void SiteSearch::start(const SiteQuery &query)
{
    cancel();
    m_matches = m_files = m_skipped = 0;
    auto run = std::make_shared<Run>();
    run->query = query;
    for (qsizetype i = 0; i < query.openTexts.size(); ++i) {
        run->openByIdentity[{ query.openTexts.at(i).device, query.openTexts.at(i).inode }] = i;
    }
    m_run = run;
    run->thread = std::thread([this, run] { run->walkAndSearch(this, run); });
}

void SiteSearch::cancel()
{
    if (!m_run) {
        return;
    }
    // The threads queue their deliveries and do not wait for them, so joining here cannot deadlock
    // with post().
    m_run->cancelled = true;
    m_run->thread.join();
    m_run.reset();
}

bool SiteSearch::isRunning() const
{
    return m_run != nullptr;
}

void SiteSearch::deliver(const std::shared_ptr<Run> &run)
{
    QList<SiteFileResult> batch;
    bool done = false;
    {
        // The list is taken and the flag cleared under one lock, so a result posted later queues a
        // delivery of its own. The lock is released before the signals, so slow slots do not hold
        // up the threads.
        const std::lock_guard lock(run->mutex);
        batch.swap(run->pending);
        run->deliveryQueued = false;
        done = run->done;
    }
    if (run != m_run) {
        return;
    }
    for (const SiteFileResult &r : std::as_const(batch)) {
        m_matches += r.matches;
        m_files += r.matches > 0 ? 1 : 0;
        m_skipped += r.skipped.isEmpty() ? 0 : 1;
    }
    if (!batch.isEmpty()) {
        Q_EMIT found(batch);
    }
    // A slot of found() may have called cancel() or start(), which already joined this thread;
    // joining it again would throw.
    if (done && m_run == run) {
        run->thread.join();
        m_run.reset();
        Q_EMIT finished();
    }
}
