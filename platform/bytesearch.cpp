/*
 * Searches raw UTF-8 bytes for a literal text or a regular expression and hands the matches to a
 * callback in text order. The constructor prepares the search once: a folded pattern for literals
 * that ignore case, compiled PCRE2 code for expressions, or an error text that makes forEachMatch
 * return at once. Literals run over the whole text, expressions over one line at a time, and both
 * put whole-word candidates through isWholeWord. Each regex match overwrites the match data held
 * in Regex, so two threads cannot share a searcher.
 */
#include "platform/bytesearch.h"

#include "core/regexsyntax.h"
#include "platform/lineregex.h"

#include <QChar>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace
{
enum class CharClass { Space, NewLine, Word, Punctuation };

// From this length on a line is matched without the library's look ahead (see Regex).
constexpr qint64 kLongLine = 64 << 10;

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The code point of the valid UTF-8 sequence at text[i] and its width; an invalid byte is the
// replacement character, one byte wide, as the editor reads it.
std::pair<char32_t, int> codePointAt(QByteArrayView text, qint64 i)
{
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned lead = t[i];
    if (lead < 0x80) {
        return { lead, 1 };
    }
    // Bytes 0x80 to 0xC1 get width 0: they are continuation bytes or could only begin overlong
    // forms. A lead above 0xF4 gets 3 here and is turned away by the next test.
    int width = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    if (lead > 0xF4 || width == 0 || text.size() - i < width) {
        return { kReplacement, 1 };
    }
    // The mask keeps the lead's payload bits: for E2 82 AC the width is 3 and the mask 0x0F, so cp
    // goes 0x2, 0x82, 0x20AC.
    char32_t cp = lead & (0x7F >> width);
    for (int k = 1; k < width; ++k) {
        if (!isContinuation(t[i + k])) {
            return { kReplacement, 1 };
        }
        cp = (cp << 6) | (t[i + k] & 0x3F);
    }
    // The smallest code point that needs each width, indexed by width: E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    static constexpr char32_t least[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (cp < least[width] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return { kReplacement, 1 };
    }
    return { cp, width };
}

// The code point of the character that ends just before text[i].
char32_t codePointBefore(QByteArrayView text, qint64 i)
{
    // Needs i > 0. The loop steps back over at most three continuation bytes to a possible lead.
    qint64 j = i - 1;
    while (j > 0 && i - j < 4 && isContinuation(static_cast<unsigned char>(text[j]))) {
        --j;
    }
    const auto [cp, width] = codePointAt(text, j);
    // The sequence must end exactly at i: with `a` and a stray 0x80 before i, the step back
    // reaches `a`, whose width of 1 falls short, so the stray byte reads as the replacement
    // character.
    return j + width == i ? cp : kReplacement;
}

// Letters, marks and numbers beyond ASCII fall to the default. The replacement character is
// Symbol_Other, so an invalid byte counts as punctuation.
CharClass classOf(char32_t c)
{
    if (c < 0x80) {
        if (c == '\r' || c == '\n') {
            return CharClass::NewLine;
        }
        if (c < 0x20 || c == ' ') {
            return CharClass::Space;
        }
        const bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        return word ? CharClass::Word : CharClass::Punctuation;
    }
    switch (QChar::category(c)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return CharClass::NewLine;
    case QChar::Separator_Space:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return CharClass::Space;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return CharClass::Punctuation;
    default:
        return CharClass::Word;
    }
}

bool isWordOrPunctuation(CharClass c)
{
    return c == CharClass::Word || c == CharClass::Punctuation;
}

// The end of the line counts as a start, so a match's end offset can be tested without reading
// past the line.
bool startsCharacter(QByteArrayView line, qint64 i)
{
    return i >= line.size() || isCharacterStart(line, i);
}

// The end of the line that starts at `from`: the next CR or LF, or the end of the text.
qint64 lineEndFrom(QByteArrayView text, qint64 from)
{
    const char *p = text.data();
    const qint64 n = text.size();
    const void *lf = std::memchr(p + from, '\n', static_cast<size_t>(n - from));
    const qint64 end = lf ? static_cast<const char *>(lf) - p : n;
    const void *cr = std::memchr(p + from, '\r', static_cast<size_t>(end - from));
    return cr ? static_cast<const char *>(cr) - p : end;
}
}

// An edge inside the text passes when the class changes there and the character on the match's
// side is a word or punctuation character. For `cat`, the edge at 3 in `concat` fails, since n and
// c are both word characters; in `(cat)` both edges pass. An empty range is refused.
bool isWholeWord(QByteArrayView text, qint64 start, qint64 end)
{
    if (start >= end) {
        return false;
    }
    if (start > 0) {
        const CharClass at = classOf(codePointAt(text, start).first);
        if (!isWordOrPunctuation(at) || at == classOf(codePointBefore(text, start))) {
            return false;
        }
    }
    if (end < text.size()) {
        const CharClass before = classOf(codePointBefore(text, end));
        if (!isWordOrPunctuation(before) || before == classOf(codePointAt(text, end).first)) {
            return false;
        }
    }
    return true;
}

// The expression compiled for fast matching (no deadline: a site search is cancelled between
// lines), with the same pattern, options and work limit as the find bar's.
struct ByteSearcher::Regex {
    pcre2_code *code = nullptr;
    // For long lines: without the library's look ahead for the bytes a match must hold, which
    // would run over the rest of the line anew for each match.
    pcre2_code *longLineCode = nullptr;
    pcre2_match_data *data = nullptr;
    pcre2_match_context *context = nullptr;
    // PCRE2's free functions accept null, so a Regex given up after a failed compile can be
    // destroyed half filled.
    ~Regex()
    {
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
        pcre2_code_free(longLineCode);
        pcre2_code_free(code);
    }
};

ByteSearcher::ByteSearcher(const SearchPattern &pattern)
    : m_pattern(pattern)
    , m_folded(pattern.matchCase || pattern.regularExpression ? QByteArrayView() : QByteArrayView(pattern.text))
{
    if (!pattern.regularExpression || pattern.text.isEmpty()) {
        return;
    }
    const RegexSyntax syntax = translateRegex(pattern.text, pattern.matchCase);
    if (!syntax.isValid()) {
        m_error = syntax.error;
        return;
    }
    int code = 0;
    PCRE2_SIZE offset = 0;
    auto regex = std::make_unique<Regex>();
    // Matching is by bytes, and the NEVER options stop a pattern from switching Unicode modes on
    // itself. Offsets can therefore fall inside a character, which forEachRegex corrects.
    const auto compile = [&](uint32_t more) {
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(syntax.pattern.constData()),
            static_cast<PCRE2_SIZE>(syntax.pattern.size()),
            PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | more, &code, &offset, nullptr);
    };
    regex->code = compile(0);
    if (!regex->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        m_error = QString::fromUtf8(reinterpret_cast<const char *>(message));
        return;
    }
    regex->longLineCode = compile(PCRE2_NO_START_OPTIMIZE);
    // The results can be ignored: without JIT code pcre2_match falls back to its interpreter.
    pcre2_jit_compile(regex->code, PCRE2_JIT_COMPLETE);
    pcre2_jit_compile(regex->longLineCode, PCRE2_JIT_COMPLETE);
    regex->data = pcre2_match_data_create_from_pattern(regex->code, nullptr);
    regex->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(regex->context, LineRegex::kMatchLimit);
    m_regex = std::move(regex);
}

ByteSearcher::~ByteSearcher() = default;

bool ByteSearcher::forEachMatch(QByteArrayView text, const std::function<bool(const TextMatch &)> &found)
{
    // An invalid expression leaves m_regex null, so it must not get past this test.
    if (m_pattern.text.isEmpty() || !m_error.isEmpty()) {
        return true;
    }
    return m_pattern.regularExpression ? forEachRegex(text, found) : forEachLiteral(text, found);
}

bool ByteSearcher::forEachLiteral(QByteArrayView text, const std::function<bool(const TextMatch &)> &found) const
{
    for (qint64 at = 0;;) {
        const std::optional<TextMatch> m
            = m_pattern.matchCase ? findExactFirst(text, m_pattern.text, at) : m_folded.findFirst(text, at);
        if (!m) {
            return true;
        }
        if (m_pattern.wholeWord && !isWholeWord(text, m->start, m->end)) {
            // Going on one byte later, not at the match's end, keeps overlapping candidates: for
            // `a-a` in `xa-a-a` the match at 1 follows x and is refused, but the one at 3 is a
            // whole word.
            at = m->start + 1;
            continue;
        }
        if (!found(*m)) {
            return true;
        }
        at = m->end;
    }
}

bool ByteSearcher::forEachRegex(QByteArrayView text, const std::function<bool(const TextMatch &)> &found)
{
    static const char nothing = 0;
    // With `<=` an empty text, and the empty line after a final line end, are searched too, so an
    // expression that matches nothing can be met there.
    for (qint64 lineStart = 0; lineStart <= text.size();) {
        const qint64 lineEnd = lineEndFrom(text, lineStart);
        const QByteArrayView line = text.sliced(lineStart, lineEnd - lineStart);
        // An empty view may hold a null pointer, which PCRE2 can refuse as a subject.
        const auto *subject = reinterpret_cast<PCRE2_SPTR>(line.isEmpty() ? &nothing : line.data());
        pcre2_code *code = line.size() < kLongLine ? m_regex->code : m_regex->longLineCode;
        for (qint64 start = 0; start <= line.size();) {
            // The whole line is passed with an offset, not just its rest, so lookbehinds still see
            // the bytes before `start`.
            const int rc = pcre2_match(code, subject, static_cast<PCRE2_SIZE>(line.size()),
                static_cast<PCRE2_SIZE>(start), 0, m_regex->data, m_regex->context);
            if (rc == PCRE2_ERROR_NOMATCH) {
                break;
            }
            // Other negative codes, such as the match limit being reached, end the search without
            // trying later lines.
            if (rc < 0) {
                return false;
            }
            const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(m_regex->data);
            TextMatch m { static_cast<qint64>(ov[0]), static_cast<qint64>(ov[1]) };
            if (!startsCharacter(line, m.start)) {
                start = m.start + 1;
                continue;
            }
            // A match of only the C3 in C3 A9 grows from [0, 1) to [0, 2).
            while (!startsCharacter(line, m.end)) {
                ++m.end;
            }
            const TextMatch inText { lineStart + m.start, lineStart + m.end };
            if ((!m_pattern.wholeWord || isWholeWord(text, inText.start, inText.end)) && !found(inText)) {
                return true;
            }
            // An empty match must step on by a character, or the same one would be found forever.
            start = m.end > m.start ? m.end : nextCharacter(line, m.start);
        }
        if (lineEnd >= text.size()) {
            break;
        }
        // CR LF is one line end: in `a\r\nb` the line ends at 1 and the next starts at 3.
        lineStart = lineEnd + (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n' ? 2 : 1);
    }
    return true;
}
