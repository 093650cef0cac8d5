#pragma once

#include "platform/foldedsearch.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

// A regular expression of the find bar (core/regexsyntax.h) made ready for the matching library
// and matched against the bytes of one line at a time. The library's work on one place of a line
// is limited, so an expression too costly there is stopped rather than holding the window up.
class LineRegex
{
public:
    LineRegex(QByteArrayView expression, bool matchCase);
    ~LineRegex();
    LineRegex(const LineRegex &) = delete;
    LineRegex &operator=(const LineRegex &) = delete;

    bool isValid() const { return m_code != nullptr; }
    // Why the expression is invalid.
    QString error() const { return m_error; }
    int groupCount() const { return m_groupCount; }

    enum class Outcome { Match, NoMatch, TooCostly, OutOfTime };
    // The first match in `line` that starts at or after `start`, no later than `lastStart`, and
    // where a character starts; its end is moved on out of a character it ends inside. OutOfTime:
    // `deadline` passed before an answer; `*resume` is where to search on (matches cannot start
    // before it).
    Outcome find(
        QByteArrayView line, qint64 start, qint64 lastStart, QDeadlineTimer deadline, TextMatch *match, qint64 *resume);
    // The groups \1 to \9 of the match found last, [start, end) in its line; {-1, -1} for a group
    // that took no part or does not exist.
    QList<TextMatch> groups() const;

    // The most steps the library may take from one place of a line.
    static constexpr unsigned kMatchLimit = 5000000;

private:
    Outcome matchFrom(QByteArrayView line, qint64 start, qint64 lastStart, QDeadlineTimer deadline, qint64 *resume);

    pcre2_real_code_8 *m_code = nullptr;
    pcre2_real_code_8 *m_longLineCode = nullptr;
    pcre2_real_match_data_8 *m_data = nullptr;
    pcre2_real_match_context_8 *m_context = nullptr;
    QString m_error;
    int m_groupCount = 0;
};
