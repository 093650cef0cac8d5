/*
 * Runs one document through libxml2 or HTML Tidy and returns the problems in order, and ends the
 * process when memory runs out.
 */
#include "checker/checkers.h"

#include <unistd.h>

void outOfMemory()
{
    static const char text[] = "vellumark-check: out of memory\n";
    // Nothing that could need memory: a plain write, then the end.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
    // Unlike exit, this runs no exit handlers and flushes no stdio buffers, work that might
    // allocate again.
    _exit(kCheckerOutOfMemory);
}

CheckerReport checkDocument(QByteArray bytes, bool xml)
{
    CheckerReport report;
    const QByteArray input = checkerInput(std::move(bytes));
    if (xml) {
        XmlOutcome outcome = checkWithLibxml2(input, findDoctype(input));
        report.dtdFound = outcome.dtdFound;
        report.problems = std::move(outcome.problems);
    } else {
        report.problems = checkWithTidy(input);
        report.tabWidth = kTidyTabWidth;
    }
    // The last argument is the line count: "a\nb" has one newline, so 2.
    report.problems = orderProblems(std::move(report.problems), input.count('\n') + 1);
    return report;
}
