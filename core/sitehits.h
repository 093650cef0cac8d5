#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// One match of a site search, as the results panel shows it.
struct SiteHit {
    // Bytes [start, end) of the file's text.
    qint64 start = 0;
    qint64 end = 0;
    // 1-based line, and screen column as the status bar counts it (a tab covers the columns to the
    // next tab stop).
    qint64 line = 0;
    qint64 column = 0;
    // The match's line, or for a long line the part around the match; the match is bytes
    // [shownFrom, shownTo) of it.
    QByteArray lineText;
    qint64 shownFrom = 0;
    qint64 shownTo = 0;
};

// The matches of one file, in text order.
struct SiteFileHits {
    QString path;
    QList<SiteHit> hits;
};

// Places matches of one text on their lines. Lines end at LF, CR LF or a lone CR, as the editor
// counts them. The matches must come in text order: each is placed from where the one before it
// was, so a text is read once however many matches it holds.
class LinePlacer
{
public:
    LinePlacer(QByteArrayView text, int tabWidth);
    SiteHit place(qint64 start, qint64 end);

    // At most this many bytes of a line are shown.
    static constexpr qint64 kShownBytes = 240;

private:
    QByteArrayView m_text;
    int m_tabWidth;
    qint64 m_line = 1;
    qint64 m_lineStart = 0;
    // Where the line was read up to, and the screen column there.
    qint64 m_counted = 0;
    qint64 m_column = 0;
    // Where the line of the match placed last ends (-1 before the first).
    qint64 m_lineEnd = -1;
};

enum class SiteSearchState { Running, Done, Cancelled };
// What the results panel says of a search: "Searching… 12 matches in 3 files", "12 matches in 3
// files, 2 skipped", "No matches", "Cancelled: 4 matches in 1 file".
QString siteSearchSummary(qint64 matches, qint64 files, qint64 skipped, SiteSearchState state);

// The question before Replace in Files changes anything: how many matches in which files, one file
// a line with its count (the first kListedFiles files, then how many more). `files` are names
// relative to the searched folder.
constexpr qsizetype kListedFiles = 30;
QString replacePreviewText(const QList<QPair<QString, qint64>> &files);

// What Replace in Files says once it wrote the files: each file with its count.
QString replacedFilesText(const QList<QPair<QString, qint64>> &files);
