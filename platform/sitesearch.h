#pragma once

#include "core/openchecks.h"
#include "core/sitehits.h"
#include "platform/textsearch.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// What Find in Files looks for, and where.
struct SiteQuery {
    QString folder;
    // Shell wildcards separated by semicolons (core/sitefiles.h); empty: every file.
    QString filePatterns;
    SearchPattern pattern;
    int tabWidth = 8;
    // Larger files are skipped, as files that are not text are.
    qint64 sizeLimit = kLargeDocumentBytes;
    // Open documents are searched in their text now rather than on disk; each is known by its
    // file's identity (device and inode), so any spelling of its name finds it.
    struct OpenText {
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray text;
    };
    QList<OpenText> openTexts;
};

// A file with matches, or one passed over, as the search reports it.
struct SiteFileResult {
    SiteFileHits file;
    // Its place in the folder's tree (see SiteEntry::order), for showing results in order.
    QString order;
    // How many matches it holds; more than `file.hits` once the search stopped keeping them.
    qint64 matches = 0;
    // Why it was passed over ("not text", "larger than 256 MB", ...); empty when searched.
    QString skipped;
};

// Find in Files off the user-interface thread: the folder is walked by several threads at once
// (platform/sitewalk.h), each reading and searching the files that fit the patterns as it meets
// them. Results come back
// to the user-interface thread as they are found, in batches; a new search or cancel() ends the
// one running, and nothing of it arrives after that.
class SiteSearch : public QObject
{
    Q_OBJECT

public:
    explicit SiteSearch(QObject *parent = nullptr);
    ~SiteSearch() override;

    void start(const SiteQuery &query);
    void cancel();
    bool isRunning() const;

    // The totals of the search running or done: matches, files with matches, files skipped.
    qint64 matchCount() const { return m_matches; }
    qint64 fileCount() const { return m_files; }
    qint64 skippedCount() const { return m_skipped; }

    // Matches kept for showing, at most; the rest are only counted.
    static constexpr qint64 kKeptHits = 20000;

Q_SIGNALS:
    // Files searched with matches, and files skipped, since the last batch.
    void found(const QList<SiteFileResult> &results);
    // The search went through every file (not after cancel()).
    void finished();

private:
    struct Run;
    void deliver(const std::shared_ptr<Run> &run);

    std::shared_ptr<Run> m_run;
    qint64 m_matches = 0;
    qint64 m_files = 0;
    qint64 m_skipped = 0;
};
