#include "checker/checkers.h"

#include <cstdlib>
#include <limits>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace
{
// The document's bytes as Tidy reads them, byte by byte.
struct ByteSource {
    const QByteArray *bytes;
    qsizetype at = 0;
};

int TIDY_CALL getByte(void *data)
{
    auto *source = static_cast<ByteSource *>(data);
    if (source->at >= source->bytes->size()) {
        return static_cast<int>(EndOfStream);
    }
    return static_cast<unsigned char>(source->bytes->at(source->at++));
}

void TIDY_CALL ungetByte(void *data, byte)
{
    auto *source = static_cast<ByteSource *>(data);
    if (source->at > 0) {
        --source->at;
    }
}

Bool TIDY_CALL atEnd(void *data)
{
    const auto *source = static_cast<ByteSource *>(data);
    return source->at >= source->bytes->size() ? yes : no;
}

// Keeps Tidy's warnings and errors (what its -errors option shows) and leaves out its notes on
// markup usage, configuration and summaries. Returns no: Tidy prints nothing itself. (Whether a
// message is muted is not asked: this version of Tidy decides that only after this call, and no
// message is muted here anyway.)
Bool TIDY_CALL onMessage(TidyMessage message)
{
    const TidyReportLevel level = tidyGetMessageLevel(message);
    const bool warning = level == TidyWarning || level == TidyAccess;
    const bool error = level == TidyError || level == TidyBadDocument || level == TidyFatal;
    if (warning || error) {
        auto *problems = static_cast<QList<Problem> *>(tidyGetAppData(tidyGetMessageDoc(message)));
        problems->append({ tidyGetMessageLine(message), tidyGetMessageColumn(message),
            error ? Severity::Error : Severity::Warning, QString::fromUtf8(tidyGetMessage(message)) });
    }
    return no;
}
// Tidy's memory calls: where Tidy finds no memory, the program ends.
void *TIDY_CALL allocate(TidyAllocator *, size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block) {
        outOfMemory();
    }
    return block;
}

void *TIDY_CALL reallocate(TidyAllocator *, void *block, size_t size)
{
    void *grown = std::realloc(block, size == 0 ? 1 : size);
    if (!grown) {
        outOfMemory();
    }
    return grown;
}

void TIDY_CALL release(TidyAllocator *, void *block)
{
    std::free(block);
}

void TIDY_CALL panic(TidyAllocator *, ctmbstr)
{
    outOfMemory();
}

const TidyAllocatorVtbl kAllocatorCalls = { allocate, reallocate, release, panic };
} // namespace

QList<Problem> checkWithTidy(const QByteArray &bytes)
{
    QList<Problem> problems;
    TidyAllocator allocator { &kAllocatorCalls };
    TidyDoc doc = tidyCreateWithAllocator(&allocator);
    TidyBuffer sink;
    tidyBufInitWithAllocator(&sink, &allocator);
    tidySetErrorBuffer(doc, &sink);
    tidySetAppData(doc, &problems);
    tidySetMessageCallback(doc, onMessage);
    tidyOptSetValue(doc, TidyInCharEncoding, "utf8");
    tidyOptSetInt(doc, TidyShowErrors, std::numeric_limits<int>::max());
    tidyOptSetInt(doc, TidyTabSize, kTidyTabWidth);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyQuiet, yes);
    ByteSource source { &bytes, 0 };
    TidyInputSource input;
    tidyInitSource(&input, &source, getByte, ungetByte, atEnd);
    // The repairs and the diagnostics after the parse report what the command line's -errors does:
    // obsolete and proprietary markup, attributes the HTML version does not allow.
    if (tidyParseSource(doc, &input) >= 0 && tidyCleanAndRepair(doc) >= 0) {
        tidyRunDiagnostics(doc);
    }
    tidyRelease(doc);
    tidyBufFree(&sink);
    return problems;
}
