/*
 * Turns the byte ranges of matches into what a results list shows, and words the messages about
 * them. A LinePlacer walks the text once and keeps its line, column and line end between calls, so
 * matches must be placed in ascending order of start; an earlier one would be given the line of a
 * later one. The message functions keep no state and share the count, total and fileList helpers.
 */
#include "core/sitehits.h"

#include <QChar>

namespace
{
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many bytes the character at p[i] takes: a valid UTF-8 sequence is one character; a byte
// outside one (a Latin-1 letter, a lone continuation byte, a cut, overlong or surrogate sequence,
// a non-character such as U+FFFF) is a character of its own, as the editor shows it.
qint64 characterWidth(const char *p, qint64 i, qint64 size)
{
    const auto lead = static_cast<unsigned char>(p[i]);
    const int width = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF             ? 3
        : lead >= 0xF0 && lead <= 0xF4             ? 4
                                                   : 1;
    if (width == 1 || size - i < width) {
        return 1;
    }
    // The mask keeps the lead byte's payload bits, and each further byte adds six. C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> width);
    for (int k = 1; k < width; ++k) {
        if (!isContinuation(p[i + k])) {
            return 1;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(p[i + k]) & 0x3F);
    }
    // The smallest code point that needs each width, indexed by width. E0 80 80 decodes to 0,
    // below 0x800, so it is overlong and its lead byte counts alone.
    static constexpr char32_t least[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (cp < least[width] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || QChar::isNonCharacter(cp)) {
        return 1;
    }
    return width;
}

QString count(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// One file a line, the first kListedFiles of them: a message box of thousands of lines would
// not fit on the screen.
QString fileList(const QList<QPair<QString, qint64>> &files)
{
    QString text;
    for (qsizetype i = 0; i < std::min(files.size(), kListedFiles); ++i) {
        text += QStringLiteral("\n%1: %2").arg(files.at(i).first).arg(files.at(i).second);
    }
    if (files.size() > kListedFiles) {
        text += QStringLiteral("\n\u2026 and %1").arg(count(files.size() - kListedFiles, "more file", "more files"));
    }
    return text;
}

qint64 total(const QList<QPair<QString, qint64>> &files)
{
    qint64 sum = 0;
    for (const auto &file : files) {
        sum += file.second;
    }
    return sum;
}
}

LinePlacer::LinePlacer(QByteArrayView text, int tabWidth)
    : m_text(text)
    , m_tabWidth(std::max(1, tabWidth))
{
}

SiteHit LinePlacer::place(qint64 start, qint64 end)
{
    const char *p = m_text.data();
    const qint64 size = m_text.size();
    qint64 i = m_counted;
    // Goes on from where the last call stopped. The CR of a CR LF pair adds neither a line nor a
    // column; the LF after it ends the line.
    while (i < start) {
        const char c = p[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= size || p[i + 1] != '\n'))) {
            ++m_line;
            m_lineStart = i + 1;
            m_column = 0;
        } else if (c == '\t') {
            // m_column counts from 0 here: with a tab width of 8, a tab at 3 leads to 8. The hit's
            // column is one more.
            m_column = (m_column / m_tabWidth + 1) * m_tabWidth;
        } else if (c != '\r') {
            ++m_column;
            i += characterWidth(p, i, size) - 1;
        }
        ++i;
    }
    m_counted = std::max(m_counted, i);
    // Matches on the same line reuse the end already found, so a very long line with many matches
    // is scanned for it only once.
    if (m_lineEnd < start) {
        m_lineEnd = start;
        while (m_lineEnd < size && p[m_lineEnd] != '\n' && p[m_lineEnd] != '\r') {
            ++m_lineEnd;
        }
    }
    const qint64 lineEnd = m_lineEnd;
    qint64 from = m_lineStart;
    if (lineEnd - from > kShownBytes) {
        // In a line too long to show whole, about a third of the window goes before the match.
        // Were kShownBytes 300, a match 1000 bytes into its line would be shown from 900.
        // Continuation bytes are then skipped so that the excerpt does not begin inside a
        // character.
        from = std::max(m_lineStart, start - kShownBytes / 3);
        while (from < start && isContinuation(p[from])) {
            ++from;
        }
    }
    // The window grows to take in a match longer than itself, but stops at the line's end, so a
    // match over several lines shows only its first line.
    qint64 to = std::min(lineEnd, std::max(from + kShownBytes, std::min(end, lineEnd)));
    while (to < lineEnd && isContinuation(p[to])) {
        ++to;
    }
    SiteHit hit;
    hit.start = start;
    hit.end = end;
    hit.line = m_line;
    hit.column = m_column + 1;
    hit.lineText = QByteArray(p + from, to - from);
    hit.shownFrom = start - from;
    // Offsets into lineText, cut to what is shown, while hit.end keeps the match's real end.
    hit.shownTo = std::min(end, to) - from;
    return hit;
}

QString siteSearchSummary(qint64 matches, qint64 files, qint64 skipped, SiteSearchState state)
{
    // "No matches" is final, so it waits for the search to be done; a running or cancelled one
    // reads "0 matches in 0 files".
    QString text = matches == 0 && state == SiteSearchState::Done
        ? QStringLiteral("No matches")
        : count(matches, "match", "matches") + QStringLiteral(" in ") + count(files, "file", "files");
    if (skipped > 0) {
        text += QStringLiteral(", %1 skipped").arg(skipped);
    }
    switch (state) {
    case SiteSearchState::Running:
        return QStringLiteral("Searching\u2026 ") + text;
    case SiteSearchState::Cancelled:
        return QStringLiteral("Cancelled: ") + text;
    case SiteSearchState::Done:
        break;
    }
    return text;
}

// The total covers all files, so it can exceed the sum of the lines listed when fileList cuts the
// list short.
QString replacePreviewText(const QList<QPair<QString, qint64>> &files)
{
    return count(total(files), "match", "matches") + QStringLiteral(" in ") + count(files.size(), "file", "files")
        + QStringLiteral(" will be replaced:\n") + fileList(files)
        + QStringLiteral("\n\nReplace opens each file as a document, changed and not saved (Save All "
                         "saves them); Replace and Save writes them at once.");
}

QString replacedFilesText(const QList<QPair<QString, qint64>> &files)
{
    return count(total(files), "match", "matches") + QStringLiteral(" replaced in ")
        + count(files.size(), "file", "files") + QStringLiteral(", saved:\n") + fileList(files);
}
