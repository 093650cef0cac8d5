/*
 * Translates a find expression into a PCRE2 pattern in one pass from left to right, or says why it
 * is invalid. Translator::run looks at the next byte and hands it to the method for sets, escapes,
 * repeats, groups or literals. Each of these moves m_pos past what it read, appends to m_out and
 * records in m_last what a following repeat would apply to. The first failure stops the pass, and
 * the caller then gets the error without a pattern.
 */
#include "core/regexsyntax.h"

#include "core/searchtext.h"

#include <QList>

#include <bitset>
#include <optional>

namespace
{
using ByteSet = std::bitset<256>;

// A reference is a backslash and one digit from 1 to 9, so a tenth group could not be named.
constexpr int kMaxGroups = 9;

bool isWordByte(int c)
{
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The bytes \d \D \s \S \w \W stand for, or nothing for another letter.
std::optional<ByteSet> classOf(char letter)
{
    ByteSet set;
    for (int c = 0; c < 256; ++c) {
        // Setting bit 0x20 makes an ASCII capital small, so \D is built as \d and flipped after
        // the loop.
        switch (letter | 0x20) {
        case 'd':
            set[c] = c >= '0' && c <= '9';
            break;
        case 's':
            set[c] = c == ' ' || (c >= '\t' && c <= '\r');
            break;
        case 'w':
            set[c] = isWordByte(c);
            break;
        default:
            return std::nullopt;
        }
    }
    if (letter >= 'A' && letter <= 'Z') {
        set.flip();
    }
    return set;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
        return (c | 0x20) - 'a' + 10;
    }
    return -1;
}

// How many bytes the UTF-8 character at s[i] takes; 1 for ASCII and for a byte that starts none.
qsizetype characterLength(QByteArrayView s, qsizetype i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    const qsizetype length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    if (i + length > s.size()) {
        return 1;
    }
    for (qsizetype k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

QByteArray byteText(int c)
{
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Only letters and digits are written as they are. Anything else becomes two hex digits, such
    // as \x2e for a dot, so no literal byte can act as syntax in the pattern.
    return plain ? QByteArray(1, char(c)) : QByteArray("\\x") + QByteArray::number(c, 16).rightJustified(2, '0');
}

QByteArray setText(const ByteSet &set, bool negated)
{
    // PCRE2 by default takes a ] right after [ as a member, so empty brackets cannot express an
    // empty set. The empty negative lookahead fails everywhere instead.
    if (set.none() && !negated) {
        return "(?!)";
    }
    QByteArray text = negated ? "[^" : "[";
    for (int c = 0; c < 256; ++c) {
        if (!set[c]) {
            continue;
        }
        // Neighbouring bytes are joined into one range, so the ten digits come out as 0-9.
        int last = c;
        while (last + 1 < 256 && set[last + 1]) {
            ++last;
        }
        text += byteText(c);
        if (last > c) {
            text += '-' + byteText(last);
        }
        c = last;
    }
    return text + ']';
}

// \\< and \\>: a word character is not before (after) the place, and one is after (before) it.
QByteArray wordBoundary(bool start)
{
    const QByteArray word = setText(*classOf('w'), false);
    // Both halves are lookarounds, so the boundary takes up no bytes of the match.
    return start ? "(?<!" + word + ")(?=" + word + ")" : "(?<=" + word + ")(?!" + word + ")";
}

// What the last thing read was, for the repeat that may follow it.
enum class Item { Nothing, Repeatable, Repeated, Lazy, Group, Anchor, Reference };

// Serves one expression: run starts from the initial field values and nothing resets them. m_in is
// a view, so the expression's bytes must outlive the object.
class Translator
{
public:
    Translator(QByteArrayView in, bool matchCase)
        : m_in(in)
        , m_matchCase(matchCase)
    {
    }
    RegexSyntax run();

private:
    QString quoted(qsizetype from, qsizetype to) const { return QString::fromUtf8(m_in.sliced(from, to - from)); }
    bool fail(const QString &why);
    void item(const QByteArray &text, bool multibyte = false);
    void literal(qsizetype length);
    bool escape();
    bool set();
    bool repeat();
    bool group(bool open);
    bool countedRepeatAt(qsizetype i, qsizetype *end) const;
    // One member of a set, at m_pos, which it passes: a byte, or a class such as \d.
    std::optional<ByteSet> setMember(int *byte);

    // Adds the other case of the ASCII letters in `set` unless case must match.
    ByteSet withCases(ByteSet set) const;

    QByteArrayView m_in;
    bool m_matchCase = true;
    // The next byte to read; on success each step leaves it just past what it handled.
    qsizetype m_pos = 0;
    QByteArray m_out;
    QString m_error;
    Item m_last = Item::Nothing;
    // Where the last item begins in m_out, so that repeat can still put a bracket before it.
    qsizetype m_itemStart = 0;
    bool m_itemMultibyte = false;
    // The numbers of the groups still open, the innermost last.
    QList<int> m_open;
    // Indexed by group number, hence the extra bit; bit 0 stays unused.
    std::bitset<kMaxGroups + 1> m_closed;
    int m_groups = 0;
};

bool Translator::fail(const QString &why)
{
    // Returns false so that a caller can store the reason and stop in one statement.
    m_error = why;
    return false;
}

// Something a repeat may follow: one character (of `multibyte` bytes), a set or a class.
void Translator::item(const QByteArray &text, bool multibyte)
{
    m_itemStart = m_out.size();
    m_itemMultibyte = multibyte;
    m_out += text;
    m_last = Item::Repeatable;
}

ByteSet Translator::withCases(ByteSet set) const
{
    for (int c = 'A'; !m_matchCase && c <= 'Z'; ++c) {
        // In ASCII a small letter is 32 above its capital; if either is in the set, both are put
        // in.
        const bool either = set[c] || set[c + 32];
        set[c] = either;
        set[c + 32] = either;
    }
    return set;
}

// The next `length` bytes of the expression, standing for themselves (a letter in either case
// unless case must match).
void Translator::literal(qsizetype length)
{
    const auto first = static_cast<unsigned char>(m_in[m_pos]);
    // When case is ignored, k is written as the set [Kk], which a repeat can follow like any
    // single item.
    if (length == 1 && !m_matchCase && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) {
        ++m_pos;
        item(setText(withCases(ByteSet().set(first)), false));
        return;
    }
    QByteArray text;
    for (qsizetype k = 0; k < length; ++k) {
        text += byteText(static_cast<unsigned char>(m_in[m_pos + k]));
    }
    m_pos += length;
    item(text, length > 1);
}

std::optional<ByteSet> Translator::setMember(int *byte)
{
    const char c = m_in[m_pos];
    // A backslash that ends the expression is taken as a plain byte; the set around it then fails
    // as not closed.
    if (c != '\\' || m_pos + 1 == m_in.size()) {
        *byte = static_cast<unsigned char>(c);
        ++m_pos;
        return std::nullopt;
    }
    const char e = m_in[m_pos + 1];
    m_pos += 2;
    if (const std::optional<ByteSet> cls = classOf(e)) {
        return cls;
    }
    // m_pos is already past the x here, so the two digits are at m_pos and m_pos + 1.
    if (e == 'x' && m_pos + 1 < m_in.size() && hexDigit(m_in[m_pos]) >= 0 && hexDigit(m_in[m_pos + 1]) >= 0) {
        *byte = hexDigit(m_in[m_pos]) * 16 + hexDigit(m_in[m_pos + 1]);
        m_pos += 2;
    } else {
        *byte = controlEscape(e) ? controlEscape(e) : static_cast<unsigned char>(e);
    }
    return std::nullopt;
}

// A set [...]: a leading ^ negates it, a leading - or ] stands for itself, a-z is a range and a
// dash next to a class such as \d stands for itself.
bool Translator::set()
{
    ++m_pos;
    const bool negated = m_pos < m_in.size() && m_in[m_pos] == '^';
    m_pos += negated ? 1 : 0;
    ByteSet members;
    int previous = -1; // the last member, when it was a byte (a range may start there)
    // The dash is tried before the bracket. In []-a] the bracket is a member and then starts the
    // range from ] to a.
    for (const char leading : { '-', ']' }) {
        if (m_pos < m_in.size() && m_in[m_pos] == leading) {
            members.set(static_cast<unsigned char>(leading));
            previous = leading;
            ++m_pos;
        }
    }
    while (m_pos < m_in.size() && m_in[m_pos] != ']') {
        const qsizetype at = m_pos;
        // A dash makes a range only between a byte and another member. In [a-] and [\d-z] it
        // stands for itself. The end of one range may start the next, so [a-c-e] holds a to e.
        const bool range = m_in[m_pos] == '-' && previous >= 0 && m_pos + 1 < m_in.size() && m_in[m_pos + 1] != ']';
        m_pos += range ? 1 : 0;
        int byte = 0;
        if (const std::optional<ByteSet> cls = setMember(&byte)) {
            members |= *cls;
            // In [a-\d] the dash was skipped as a range sign before the class was seen, so it is
            // added as a member now.
            if (range) {
                members.set('-');
            }
            previous = -1;
        } else if (range) {
            if (byte < previous) {
                // at is the place of the dash, so one byte before it is quoted as well: [z-a]
                // reports z-a.
                return fail(QStringLiteral("the range %1 runs backwards").arg(quoted(at - 1, m_pos)));
            }
            for (int c = previous; c <= byte; ++c) {
                members.set(c);
            }
            previous = byte;
        } else {
            members.set(byte);
            previous = byte;
        }
    }
    if (m_pos >= m_in.size()) {
        return fail(QStringLiteral("[ is not closed"));
    }
    ++m_pos;
    // Cases are added before the negation, so [^a] shuts out both a and A when case is ignored.
    item(setText(withCases(members), negated));
    return true;
}

bool Translator::escape()
{
    if (m_pos + 1 == m_in.size()) {
        literal(1); // a backslash at the end stands for itself
        return true;
    }
    const char e = m_in[m_pos + 1];
    if (e == '<' || e == '>') {
        m_out += wordBoundary(e == '<');
        m_pos += 2;
        m_last = Item::Anchor;
        return true;
    }
    if (e >= '1' && e <= '9') {
        // A group counts as closed only after its bracket has been read, so (a\1) is refused as
        // well as a reference to a later group.
        if (!m_closed[e - '0']) {
            return fail(QStringLiteral("\\%1 comes before group %1 is closed").arg(QLatin1Char(e)));
        }
        // The braces end the number: a reference to group 1 followed by the digit 0 must not read
        // as group 10.
        const QByteArray reference = "\\g{" + QByteArray(1, e) + '}';
        // Elsewhere either case is allowed by writing both letters into a set. The text a
        // reference repeats is not known here, so the library is asked to ignore case for this
        // part.
        m_out += m_matchCase ? reference : "(?i:" + reference + ')';
        m_pos += 2;
        m_last = Item::Reference;
        return true;
    }
    if (const std::optional<ByteSet> cls = classOf(e)) {
        m_pos += 2;
        // No cases need adding, as each of these classes holds both cases of a letter or neither.
        item(setText(*cls, false));
        return true;
    }
    // m_pos is still on the backslash, so the digits are two and three bytes on. Without two hex
    // digits the x is handled further down.
    if (e == 'x' && m_pos + 3 < m_in.size() && hexDigit(m_in[m_pos + 2]) >= 0 && hexDigit(m_in[m_pos + 3]) >= 0) {
        item(byteText(hexDigit(m_in[m_pos + 2]) * 16 + hexDigit(m_in[m_pos + 3])));
        m_pos += 4;
        return true;
    }
    // Skips the backslash, so that what follows reads the escaped character itself.
    ++m_pos;
    if (const char control = controlEscape(e)) {
        item(byteText(static_cast<unsigned char>(control)));
        ++m_pos;
        return true;
    }
    // Any other character after a backslash stands for itself.
    literal(characterLength(m_in, m_pos));
    return true;
}

// * + ? repeat the character or set before them; *? and +? take as little as they can.
bool Translator::repeat()
{
    const char c = m_in[m_pos];
    const QString what = QString(QLatin1Char(c));
    switch (m_last) {
    case Item::Nothing:
        return fail(QStringLiteral("%1 has nothing to repeat").arg(what));
    case Item::Group:
    case Item::Anchor:
    case Item::Reference:
        return fail(QStringLiteral("%1 repeats only a character or a set").arg(what));
    case Item::Lazy:
        return fail(QStringLiteral("%1 follows another repeat").arg(what));
    case Item::Repeated:
        if (c != '?' || m_out.endsWith('?')) {
            return fail(QStringLiteral("%1 follows another repeat").arg(what));
        }
        m_last = Item::Lazy;
        break;
    case Item::Repeatable:
        if (m_itemMultibyte) {
            // A repeat in the pattern would apply to the last byte only. An é is written as
            // \xc3\xa9 and must become (?:\xc3\xa9)* for the whole character to repeat.
            m_out.insert(m_itemStart, "(?:");
            m_out += ')';
        }
        m_last = Item::Repeated;
        break;
    }
    m_out += c;
    ++m_pos;
    return true;
}

bool Translator::group(bool open)
{
    if (open) {
        if (m_groups == kMaxGroups) {
            return fail(QStringLiteral("more than %1 groups").arg(kMaxGroups));
        }
        // Groups are numbered as they open. That matches the library's own count, because the
        // other brackets written to the pattern are (?: groups and lookarounds, which capture
        // nothing.
        m_open.append(++m_groups);
        m_out += '(';
        // A repeat right after the opening bracket has nothing to apply to and is refused.
        m_last = Item::Nothing;
    } else {
        if (m_open.isEmpty()) {
            return fail(QStringLiteral(") closes no group"));
        }
        // A literal bracket is written as \x28, so the output ends in ( only right after a group
        // was opened.
        if (m_out.endsWith('(')) {
            return fail(QStringLiteral("() holds nothing"));
        }
        m_closed.set(m_open.takeLast());
        m_out += ')';
        m_last = Item::Group;
    }
    ++m_pos;
    return true;
}

// {2}, {2,}, {2,5} or {,5} at s[i].
bool Translator::countedRepeatAt(qsizetype i, qsizetype *end) const
{
    // At least one digit is needed, so {} and {,} are plain text, as is a brace that is never
    // closed. end is meaningful only when the result is true.
    qsizetype j = i + 1;
    int digits = 0;
    for (bool comma = false;; ++j) {
        if (j == m_in.size()) {
            return false;
        }
        const char c = m_in[j];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == ',' && !comma) {
            comma = true;
        } else {
            *end = j + 1;
            return c == '}' && digits > 0;
        }
    }
}
}

RegexSyntax Translator::run()
{
    bool ok = true;
    while (ok && m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        qsizetype end = 0;
        if (c == '.') {
            item(".");
            ++m_pos;
        } else if ((c == '^' && m_pos == 0) || (c == '$' && m_pos + 1 == m_in.size())) {
            m_out += c;
            ++m_pos;
            m_last = Item::Anchor;
        } else if (c == '[') {
            ok = set();
        } else if (c == '*' || c == '+' || c == '?') {
            ok = repeat();
        } else if (c == '(' || c == ')') {
            ok = group(c == '(');
        } else if (c == '\\') {
            ok = escape();
        } else if (c == '|') {
            ok = fail(QStringLiteral("|: there is no alternation (\\| finds a |)"));
        } else if (c == '{' && countedRepeatAt(m_pos, &end)) {
            ok = fail(QStringLiteral("%1: there is no counted repeat (\\{ finds a {)").arg(quoted(m_pos, end)));
        } else {
            literal(characterLength(m_in, m_pos));
        }
    }
    if (ok && !m_open.isEmpty()) {
        // The result is not needed here, since the stored error alone marks the expression as
        // invalid.
        fail(QStringLiteral("( is not closed"));
    }
    RegexSyntax result;
    result.error = m_error;
    // An invalid expression keeps an empty pattern and no groups, whatever was translated before
    // the failure.
    if (result.isValid()) {
        result.pattern = m_out;
        result.groups = m_groups;
    }
    return result;
}

RegexSyntax translateRegex(QByteArrayView expression, bool matchCase)
{
    return Translator(expression, matchCase).run();
}

QString invalidRegexText(const QString &error)
{
    return QStringLiteral("Invalid regular expression: %1").arg(error);
}
