/*
 * Carries a checker's findings from its raw output to the results list. checkerInput readies the
 * bytes to check, encodeReport writes the findings as lines of text, and decodeReport reads them
 * back or refuses the whole. orderProblems then puts them in list order, and columnOffset turns a
 * checker's column into a byte offset. The two directions must change together: escaped with
 * unescaped, and the words of severityName with those decodeProblem accepts.
 */
#include "core/problems.h"

#include <algorithm>

QByteArray checkerInput(QByteArray bytes)
{
    // Reads through a const view and writes only where a lone CR is, so a text without one is
    // handed on without a copy.
    const QByteArrayView view(bytes);
    // Each step looks only at bytes from i on, so an LF already written cannot affect the search.
    // "a\rb\r\nc" becomes "a\nb\r\nc": the CR of a CR LF pair stays.
    for (qsizetype i = view.indexOf('\r'); i >= 0; i = view.indexOf('\r', i + 1)) {
        if (i + 1 == view.size() || view[i + 1] != '\n') {
            bytes[i] = '\n';
        }
    }
    return bytes;
}

namespace
{
// The length of the UTF-8 sequence that starts at `at`, or 1 for a byte that does not start a
// whole, well-formed one.
qsizetype sequenceLength(QByteArrayView text, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const qsizetype length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    // A sequence cut off by the end of the text counts byte by byte, so a caller that adds the
    // result never steps past the end.
    if (length == 1 || at + length > text.size()) {
        return 1;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}
} // namespace

qsizetype columnOffset(QByteArrayView line, qint64 column, int tabWidth, bool firstLine)
{
    qsizetype at = firstLine && line.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qint64 counted = 1;
    // `counted` is the column of the character at `at`. With tabWidth 8, a tab at column 3 moves
    // it to 3 + 8 - 2 = 9; a column asked for inside that span gives the offset just after the
    // tab.
    while (at < line.size() && counted < column) {
        if (line[at] == '\t' && tabWidth > 1) {
            counted += tabWidth - (counted - 1) % tabWidth;
        } else {
            ++counted;
        }
        at += sequenceLength(line, at);
    }
    return at;
}

QList<Problem> orderProblems(QList<Problem> problems, qint64 lineCount)
{
    for (Problem &p : problems) {
        p.line = std::clamp<qint64>(p.line, 1, std::max<qint64>(lineCount, 1));
        p.message = p.message.trimmed();
    }
    std::stable_sort(problems.begin(), problems.end(),
        [](const Problem &a, const Problem &b) { return a.line != b.line ? a.line < b.line : a.column < b.column; });
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

QString problemCount(qsizetype count)
{
    if (count == 0) {
        return QStringLiteral("No problems found");
    }
    return count == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(count);
}

// encodeReport writes these words in lower case and decodeProblem compares against them, so a new
// wording here changes the report format too.
QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("Error");
    case Severity::Warning:
        return QStringLiteral("Warning");
    case Severity::Info:
        break;
    }
    return QStringLiteral("Info");
}

namespace
{
QByteArray escaped(const QString &message)
{
    QByteArray text = message.toUtf8();
    // The backslash goes first; done later, it would double the backslashes that the line ends had
    // just been given.
    text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return text;
}

QString unescaped(QByteArrayView text)
{
    QByteArray plain;
    plain.reserve(text.size());
    // One pass from left to right, so an escaped backslash followed by an n stays those two
    // characters and does not become a line end. A lone backslash at the end is kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            plain += c;
        }
    }
    return QString::fromUtf8(plain);
}

// "problem LINE COLUMN error|warning|info MESSAGE"
bool decodeProblem(QByteArrayView line, Problem &problem)
{
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() < 4 || (fields.at(3) != "error" && fields.at(3) != "warning" && fields.at(3) != "info")) {
        return false;
    }
    bool lineOk = false;
    bool columnOk = false;
    problem.line = fields.at(1).toLongLong(&lineOk);
    problem.column = fields.at(2).toLongLong(&columnOk);
    problem.severity = fields.at(3) == "error" ? Severity::Error
        : fields.at(3) == "warning"            ? Severity::Warning
                                               : Severity::Info;
    // The message may hold blanks itself, so it is cut from the line and not taken from the split
    // fields. For "problem 12 5 error Bad tag" that is 7 + 2 + 1 + 5 and 4 blanks: it starts at
    // 19.
    const qsizetype skipped = fields.at(0).size() + fields.at(1).size() + fields.at(2).size() + fields.at(3).size() + 4;
    problem.message = unescaped(line.size() > skipped ? line.sliced(skipped) : QByteArrayView());
    return lineOk && columnOk;
}
} // namespace

QByteArray encodeReport(const CheckerReport &report)
{
    QByteArray text
        = "dtd " + QByteArray::number(report.dtdFound ? 1 : 0) + "\ntab " + QByteArray::number(report.tabWidth) + '\n';
    for (const Problem &p : report.problems) {
        text += "problem " + QByteArray::number(p.line) + ' ' + QByteArray::number(p.column) + ' '
            + severityName(p.severity).toLatin1().toLower() + ' ' + escaped(p.message) + '\n';
    }
    return text + "end\n";
}

std::optional<CheckerReport> decodeReport(QByteArrayView text)
{
    if (!text.endsWith("\nend\n")) {
        return std::nullopt;
    }
    CheckerReport report;
    // Dropping the five bytes of the end mark leaves no empty last line, which the loop would
    // refuse as unknown.
    const QList<QByteArray> lines = text.first(text.size() - 5).toByteArray().split('\n');
    for (const QByteArray &line : lines) {
        bool ok = true;
        if (line.startsWith("dtd ")) {
            report.dtdFound = line.mid(4) == "1";
        } else if (line.startsWith("tab ")) {
            report.tabWidth = line.mid(4).toInt(&ok);
        } else if (line.startsWith("problem ")) {
            Problem problem;
            ok = decodeProblem(line, problem);
            report.problems << problem;
        } else {
            ok = false;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return report;
}
