// vellumark-check: the checker program behind Validate (F7). The editor starts it for each check
// with the document's bytes on its input and "html" (HTML Tidy) or "xml" (libxml2) as its one
// argument; it writes what it found to its output (see encodeReport) and ends with 0. The editor
// runs it under limits of memory and time and kills it when the check is no longer wanted, so no
// fault, blow-up or hang of a checking library reaches the editor.
#include "checker/checkers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace
{
// All of the input; false when it cannot be read.
bool readInput(QByteArray &bytes)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
        } else if (got == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

bool writeOutput(const QByteArray &text)
{
    return std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout)
        == static_cast<size_t>(text.size())
        && std::fflush(stdout) == 0;
}
} // namespace

int main(int argc, char *argv[])
{
    const bool xml = argc == 2 && std::strcmp(argv[1], "xml") == 0;
    if (argc != 2 || (!xml && std::strcmp(argv[1], "html") != 0)) {
        std::fputs("usage: vellumark-check html|xml < DOCUMENT\n", stderr);
        return 2;
    }
    std::set_new_handler(outOfMemory);
    prepareCheckers();
    QByteArray bytes;
    if (!readInput(bytes)) {
        std::perror("vellumark-check: reading the document");
        return 1;
    }
    return writeOutput(encodeReport(checkDocument(bytes, xml))) ? 0 : 1;
}
