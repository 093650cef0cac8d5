#include "core/problems.h"

#include <algorithm>

QByteArray checkerInput(QByteArray bytes)
{
    // Reads through a const view and writes only where a lone CR is, so a text without one is
    // handed on without a copy.
    const QByteArrayView view(bytes);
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
