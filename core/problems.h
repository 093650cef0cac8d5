#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The problems a checker reports about a document, as the results of Validate list them.

enum class Severity { Info, Warning, Error };

struct Problem {
    qint64 line = 1; // 1-based, as the editor counts lines
    qint64 column = 0; // 1-based, as the checker counts (see columnOffset); 0 when it gave none
    Severity severity = Severity::Error;
    QString message; // the checker's own text
    QString extract = {}; // the text around the problem, when the checker quotes it

    bool operator==(const Problem &other) const
    {
        return line == other.line && column == other.column && severity == other.severity && message == other.message
            && extract == other.extract;
    }
};

// The bytes a checker is given: the document's, each lone CR made an LF. Both checkers take a
// lone CR for a line end, as the editor does, but libxml2 does not count it as a new line. The
// length stays, so every byte keeps its offset.
QByteArray checkerInput(QByteArray bytes);

// The offset in `line` (its bytes, without the line end) of the 1-based `column` as a checker
// counts: one per character (a UTF-8 sequence, or a byte that is not part of one), a tab moving
// to the next multiple of `tabWidth` (1: a tab is one character like any other), a byte-order mark
// at the start of the first line not counted. Column 0 or 1 is the line's start (after such a
// mark); a column past the end is the line's end.
qsizetype columnOffset(QByteArrayView line, qint64 column, int tabWidth, bool firstLine);

// The problems in line order (by column within a line, else in the order reported), each line kept
// within 1..lineCount, messages without surrounding blanks; a report repeated word for word at the
// same place is listed once.
QList<Problem> orderProblems(QList<Problem> problems, qint64 lineCount);

// "No problems found", "1 problem", "3 problems".
QString problemCount(qsizetype count);

// "Error", "Warning", "Info": the kind as the results list shows it.
QString severityName(Severity severity);

// What the checker program found about a document: it writes it to its output with encodeReport,
// the editor reads it back with decodeReport.
struct CheckerReport {
    bool dtdFound = false; // validated against the DTD the document names, not only parsed
    int tabWidth = 1; // how the checker counted columns (see columnOffset)
    QList<Problem> problems;

    bool operator==(const CheckerReport &other) const
    {
        return dtdFound == other.dtdFound && tabWidth == other.tabWidth && problems == other.problems;
    }
};

// The checker program's exit code when a checking library found no memory for what it needed.
constexpr int kCheckerOutOfMemory = 3;

// One line per fact, the last one "end"; messages as UTF-8 with each backslash and line end escaped.
QByteArray encodeReport(const CheckerReport &report);
// The report in `text`; nothing when the text is not a whole report (the program was stopped
// before it had written all of it, or wrote something else).
std::optional<CheckerReport> decodeReport(QByteArrayView text);
