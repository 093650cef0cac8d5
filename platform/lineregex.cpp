#include "platform/lineregex.h"

#include "core/regexsyntax.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace
{
// From this length on, a line is matched without the library's quick look ahead for the bytes a
// match must hold: it runs over the rest of the line anew for each match, which makes a long line
// with many matches cost the square of its length.
constexpr qint64 kLongLine = 64 << 10;
// The memory the library may take for one place of a line.
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
constexpr int kPastDeadline = PCRE2_ERROR_CALLOUT;
// The clock is read every few tries: a quick try costs no more than reading it.
constexpr unsigned kTriesPerClockReading = 16;

// What the library's call at every place it tries watches: the deadline.
struct Watch {
    QDeadlineTimer deadline;
    // The first place of the call: it is always tried, so every call makes headway.
    PCRE2_SIZE first = 0;
    PCRE2_SIZE stoppedAt = 0;
    unsigned tries = 0;
};

int onTry(pcre2_callout_block *block, void *data)
{
    auto *watch = static_cast<Watch *>(data);
    if (block->start_match > watch->first && ++watch->tries % kTriesPerClockReading == 0
        && watch->deadline.hasExpired()) {
        watch->stoppedAt = block->start_match;
        return kPastDeadline;
    }
    return 0;
}

bool startsCharacter(QByteArrayView line, qint64 i)
{
    return i >= line.size() || isCharacterStart(line, i);
}
}

LineRegex::LineRegex(QByteArrayView expression, bool matchCase)
{
    const RegexSyntax syntax = translateRegex(expression, matchCase);
    if (!syntax.isValid()) {
        m_error = syntax.error;
        return;
    }
    // The callout at the front is met once at every place the library tries.
    const QByteArray pattern = "(?C1)" + syntax.pattern;
    const uint32_t options = PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_USE_OFFSET_LIMIT;
    int code = 0;
    PCRE2_SIZE offset = 0;
    const auto compile = [&](uint32_t more) {
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), static_cast<PCRE2_SIZE>(pattern.size()),
            options | more, &code, &offset, nullptr);
    };
    m_code = compile(0);
    if (!m_code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        m_error = QString::fromUtf8(reinterpret_cast<const char *>(message));
        return;
    }
    m_longLineCode = compile(PCRE2_NO_START_OPTIMIZE);
    m_groupCount = syntax.groups;
    m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    m_context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(m_context, kMatchLimit);
    pcre2_set_heap_limit(m_context, kHeapLimitKiB);
}

LineRegex::~LineRegex()
{
    pcre2_match_context_free(m_context);
    pcre2_match_data_free(m_data);
    pcre2_code_free(m_longLineCode);
    pcre2_code_free(m_code);
}

LineRegex::Outcome LineRegex::matchFrom(
    QByteArrayView line, qint64 start, qint64 lastStart, QDeadlineTimer deadline, qint64 *resume)
{
    Watch watch { deadline, static_cast<PCRE2_SIZE>(start) };
    pcre2_set_callout(m_context, onTry, &watch);
    pcre2_set_offset_limit(m_context, static_cast<PCRE2_SIZE>(lastStart));
    static const char nothing = 0;
    const auto *subject = reinterpret_cast<PCRE2_SPTR>(line.isEmpty() ? &nothing : line.data());
    pcre2_real_code_8 *code = line.size() < kLongLine ? m_code : m_longLineCode;
    const int rc = pcre2_match(
        code, subject, static_cast<PCRE2_SIZE>(line.size()), static_cast<PCRE2_SIZE>(start), 0, m_data, m_context);
    if (rc >= 0) {
        return Outcome::Match;
    }
    if (rc == PCRE2_ERROR_NOMATCH) {
        return Outcome::NoMatch;
    }
    if (rc == kPastDeadline) {
        *resume = static_cast<qint64>(watch.stoppedAt);
        return Outcome::OutOfTime;
    }
    // The match limit, the memory limit or any other failure of the library.
    return Outcome::TooCostly;
}

LineRegex::Outcome LineRegex::find(
    QByteArrayView line, qint64 start, qint64 lastStart, QDeadlineTimer deadline, TextMatch *match, qint64 *resume)
{
    lastStart = std::min<qint64>(lastStart, line.size());
    while (start <= lastStart) {
        const Outcome outcome = matchFrom(line, start, lastStart, deadline, resume);
        if (outcome != Outcome::Match) {
            return outcome;
        }
        const PCRE2_SIZE *found = pcre2_get_ovector_pointer(m_data);
        TextMatch m { static_cast<qint64>(found[0]), static_cast<qint64>(found[1]) };
        if (!startsCharacter(line, m.start)) {
            start = m.start + 1;
            continue;
        }
        while (!startsCharacter(line, m.end)) {
            ++m.end;
        }
        *match = m;
        return Outcome::Match;
    }
    return Outcome::NoMatch;
}

QList<TextMatch> LineRegex::groups() const
{
    QList<TextMatch> groups;
    const PCRE2_SIZE *found = pcre2_get_ovector_pointer(m_data);
    const uint32_t pairs = pcre2_get_ovector_count(m_data);
    for (uint32_t i = 1; i <= 9; ++i) {
        const bool set = i < pairs && found[2 * i] != PCRE2_UNSET;
        groups.append(set ? TextMatch { static_cast<qint64>(found[2 * i]), static_cast<qint64>(found[2 * i + 1]) }
                          : TextMatch { -1, -1 });
    }
    return groups;
}
