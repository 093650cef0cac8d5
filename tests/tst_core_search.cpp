/*
 * Feeds tables of input to plain functions and compares their results exactly; no text is searched
 * and no expression is run here. searchLegs only says which stretches to visit, and translateRegex
 * only rewrites the user's expression into pattern text, a group count or an error. That error
 * then goes through invalidRegexText to become the message shown. Text under search is handled as
 * bytes throughout, so rows with NUL or bytes outside UTF-8 must come through unchanged.
 */
#include "core/regexsyntax.h"
#include "core/searchtext.h"

#include <QTest>

using Legs = QList<SearchLeg>;
// addColumn and QFETCH carry a cell by its meta type, so the list type has to be declared before a
// column can hold it.
Q_DECLARE_METATYPE(Legs)

// How QCOMPARE shows a stretch that differs.
char *toString(const SearchLeg &leg)
{
    // Half-open notation, since to is the first offset left out: { 0, 45, true } prints as [0, 45)
    // wrapped. The returned array is allocated by QTest::toString and released by the test
    // library.
    return QTest::toString(QStringLiteral("[%1, %2)%3").arg(leg.from).arg(leg.to).arg(leg.wrapped ? " wrapped" : ""));
}

// The find bar's pure rules: what the field starts with, where a search goes in turn, what the
// bar says, and how a regular-expression replacement is put together.
class TestCoreSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prefill_data();
    void prefill();
    void legs_data();
    void legs();
    void countTexts_data();
    void countTexts();
    void replacement_data();
    void replacement();
    void invalidRegex_data();
    void invalidRegex();
    void regexForLibrary_data();
    void regexForLibrary();
};

void TestCoreSearch::prefill_data()
{
    QTest::addColumn<QByteArray>("selection");
    QTest::addColumn<QByteArray>("word");
    // False means findPrefill gives no value at all, which tells the caller to leave the field as
    // it is; an empty value would clear it instead.
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("selection") << QByteArray("two words") << QByteArray("other") << true << QByteArray("two words");
    // The explicit length 4 keeps the NUL and the b after it; without it QByteArray would stop at
    // the NUL and the row would test only two bytes.
    QTest::newRow("selection of bytes outside UTF-8")
        << QByteArray("a\xff\0b", 4) << QByteArray() << true << QByteArray("a\xff\0b", 4);
    QTest::newRow("selection over two lines keeps the field")
        << QByteArray("one\ntwo") << QByteArray() << false << QByteArray();
    QTest::newRow("a lone CR breaks the line too") << QByteArray("one\rtwo") << QByteArray() << false << QByteArray();
    QTest::newRow("no selection: the word at the caret")
        << QByteArray() << QByteArray("caret") << true << QByteArray("caret");
    QTest::newRow("no selection, no word keeps the field") << QByteArray() << QByteArray() << false << QByteArray();
}

void TestCoreSearch::prefill()
{
    QFETCH(QByteArray, selection);
    QFETCH(QByteArray, word);
    QFETCH(bool, filled);
    QFETCH(QByteArray, expected);
    const std::optional<QByteArray> text = findPrefill(selection, word);
    // Checked before the text, because value_or turns a missing value into an empty array and the
    // two cases would look alike.
    QCOMPARE(text.has_value(), filled);
    QCOMPARE(text.value_or(QByteArray()), expected);
}

void TestCoreSearch::legs_data()
{
    QTest::addColumn<qint64>("origin");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<qint64>("reach");
    QTest::addColumn<Legs>("expected");
    // The second leg runs to 40 + 5 = 45, not 40, so a match that begins before the origin and
    // crosses it is still found after wrapping.
    QTest::newRow("forward: to the end, then round from the start, a match's reach past the origin")
        << qint64(40) << qint64(0) << qint64(100) << false << qint64(5) << Legs { { 40, 100, false }, { 0, 45, true } };
    QTest::newRow("forward from the start: nothing to wrap to")
        << qint64(0) << qint64(0) << qint64(100) << false << qint64(5) << Legs { { 0, 100, false } };
    // The mirror case: the wrapped leg starts at 40 - 5 = 35, so a match lying across the origin
    // fits whole into it.
    QTest::newRow("backwards: to the start, then round from the end")
        << qint64(40) << qint64(0) << qint64(100) << true << qint64(5) << Legs { { 0, 40, false }, { 35, 100, true } };
    QTest::newRow("backwards from the end: nothing to wrap to")
        << qint64(100) << qint64(0) << qint64(100) << true << qint64(5) << Legs { { 0, 100, false } };
    // The reach is held inside the scope: 30 + 100 would be 130, but the wrapped leg ends at 60.
    QTest::newRow("inside a scope") << qint64(30) << qint64(20) << qint64(60) << false << qint64(100)
                                    << Legs { { 30, 60, false }, { 20, 60, true } };
    QTest::newRow("origin before the scope starts at its start")
        << qint64(5) << qint64(20) << qint64(60) << false << qint64(3) << Legs { { 20, 60, false } };
    // The origin 90 is pulled back to 60, which leaves an empty first leg. It is still listed, and
    // the whole scope follows as the wrapped leg, so a match found there counts as having gone
    // round.
    QTest::newRow("origin after the scope: all of it is a wrap")
        << qint64(90) << qint64(20) << qint64(60) << false << qint64(3) << Legs { { 60, 60, false }, { 20, 60, true } };
}

void TestCoreSearch::legs()
{
    QFETCH(qint64, origin);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(bool, backwards);
    QFETCH(qint64, reach);
    QFETCH(Legs, expected);
    QCOMPARE(searchLegs(origin, from, to, backwards, reach), expected);
}

void TestCoreSearch::countTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The first argument is the selected match counted from 1, and 0 means that none is selected.
    // The texts are made while the rows are built, so countTexts itself only compares strings.
    QTest::newRow("the third of twelve") << matchCountText(3, 12) << QStringLiteral("3 of 12");
    QTest::newRow("selection on none of them") << matchCountText(0, 12) << QStringLiteral("12 matches");
    QTest::newRow("one") << matchCountText(0, 1) << QStringLiteral("1 match");
    QTest::newRow("none") << matchCountText(0, 0) << QStringLiteral("No matches");
    QTest::newRow("replaced") << replacedCountText(3) << QStringLiteral("3 replaced");
    QTest::newRow("nothing replaced") << replacedCountText(0) << QStringLiteral("Nothing replaced");
}

void TestCoreSearch::countTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestCoreSearch::replacement_data()
{
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("expected");
    // groups: \0 "key=value", \1 "key", \2 "value"
    QTest::newRow("plain text") << QByteArray("x") << QByteArray("x");
    QTest::newRow("groups swapped") << QByteArray("\\2=\\1") << QByteArray("value=key");
    QTest::newRow("whole match") << QByteArray("[\\0]") << QByteArray("[key=value]");
    // The list passed in holds groups 0 to 2, so \7 is past its end and must give nothing rather
    // than read beyond it.
    QTest::newRow("a group that did not take part is empty") << QByteArray("<\\7>") << QByteArray("<>");
    // The bytes are read from left to right: the first two backslashes make one, and the 1 that
    // follows is then an ordinary digit, not a reference to "key".
    QTest::newRow("escaped backslash, then a digit") << QByteArray("\\\\1") << QByteArray("\\1");
    QTest::newRow("control characters") << QByteArray("\\t\\n\\r") << QByteArray("\t\n\r");
    QTest::newRow("unknown escape stays") << QByteArray("\\q") << QByteArray("\\q");
    QTest::newRow("backslash at the end stays") << QByteArray("a\\") << QByteArray("a\\");
    QTest::newRow("bytes outside UTF-8 and NUL pass") << QByteArray("\xff\0\\1", 4) << QByteArray("\xff\0key", 5);
}

void TestCoreSearch::replacement()
{
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, expected);
    QCOMPARE(expandReplacement(replacement, { "key=value", "key", "value" }), expected);
}

// An expression outside the README's syntax says why; the bar shows that reason.
void TestCoreSearch::invalidRegex_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("error");
    QTest::newRow("a group not closed") << QByteArray("(ab") << QStringLiteral("( is not closed");
    QTest::newRow("a lone (") << QByteArray("(") << QStringLiteral("( is not closed");
    QTest::newRow("a set not closed") << QByteArray("[a") << QStringLiteral("[ is not closed");
    // A ] right after the opening [ is a member of the set, so [] still waits for its closing
    // bracket.
    QTest::newRow("a set whose ] is taken as a member") << QByteArray("[]") << QStringLiteral("[ is not closed");
    QTest::newRow("a counted repeat") << QByteArray("a{2}")
                                      << QStringLiteral("{2}: there is no counted repeat (\\{ finds a {)");
    QTest::newRow("a counted repeat with a range")
        << QByteArray("x{1,3}") << QStringLiteral("{1,3}: there is no counted repeat (\\{ finds a {)");
    QTest::newRow("alternation") << QByteArray("a|b") << QStringLiteral("|: there is no alternation (\\| finds a |)");
    QTest::newRow("a range backwards") << QByteArray("[z-a]") << QStringLiteral("the range z-a runs backwards");
    // The _ is a member of its own, so the message names only the range at fault, 9-0, and not the
    // whole set.
    QTest::newRow("a range backwards after a member")
        << QByteArray("[_9-0]") << QStringLiteral("the range 9-0 runs backwards");
    QTest::newRow("a ) closing nothing") << QByteArray("a)") << QStringLiteral(") closes no group");
    QTest::newRow("an empty group") << QByteArray("a()") << QStringLiteral("() holds nothing");
    QTest::newRow("a repeat at the start") << QByteArray("*a") << QStringLiteral("* has nothing to repeat");
    QTest::newRow("a repeat at a group's start") << QByteArray("(+a)") << QStringLiteral("+ has nothing to repeat");
    QTest::newRow("a repeated group") << QByteArray("(ab)*") << QStringLiteral("* repeats only a character or a set");
    QTest::newRow("a repeated line start")
        << QByteArray("^?a") << QStringLiteral("? repeats only a character or a set");
    QTest::newRow("a repeated word start")
        << QByteArray("\\<+") << QStringLiteral("+ repeats only a character or a set");
    // Only ? may follow a repeat, to make it take as little as it can; regexForLibrary_data has
    // a*? as a valid row.
    QTest::newRow("a repeat repeated") << QByteArray("a*+") << QStringLiteral("+ follows another repeat");
    // A reference is judged by whether its group is closed at that point. Group 1 is still open
    // here, and group 2 in the next row never opens, so both get the same message.
    QTest::newRow("a group named before it closes")
        << QByteArray("(a\\1)") << QStringLiteral("\\1 comes before group 1 is closed");
    QTest::newRow("a group that is not there")
        << QByteArray("(a)\\2") << QStringLiteral("\\2 comes before group 2 is closed");
    QTest::newRow("ten groups") << QByteArray("(a)").repeated(10) << QStringLiteral("more than 9 groups");
}

void TestCoreSearch::invalidRegex()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, error);
    const RegexSyntax syntax = translateRegex(expression, true);
    QVERIFY(!syntax.isValid());
    QCOMPARE(syntax.error, error);
    // A failed translation leaves the pattern empty, so a half-built one cannot be handed on to
    // the library.
    QCOMPARE(syntax.pattern, QByteArray());
    QCOMPARE(invalidRegexText(syntax.error), QStringLiteral("Invalid regular expression: ") + error);
}

// Every row of the README's syntax, as the matching library is given it: word starts and ends read
// the bytes around them, a repeat takes a whole character, sets are sets of bytes, and whatever else
// stands for itself.
void TestCoreSearch::regexForLibrary_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("matchCase");
    // What counts as a word byte: digits, letters, the underscore \x5f and each byte from \x80 up.
    // The high bytes are in so that a letter of several bytes does not split a word.
    const QByteArray word = "[0-9A-Z\\x5fa-z\\x80-\\xff]";
    QTest::newRow("any character, repeats") << QByteArray("a.+b*c?") << QByteArray("a.+b*c?") << 0 << true;
    // A set is rebuilt from its bytes in ascending order with neighbours joined, so [abc] comes
    // out as [a-c]. In the next row the ] moves behind the digits for the same reason, as \x5d is
    // above 9.
    QTest::newRow("sets and their opposite") << QByteArray("[abc][^a-z]") << QByteArray("[a-c][^a-z]") << 0 << true;
    QTest::newRow("a leading dash and bracket in a set, a class inside")
        << QByteArray("[-]\\d]") << QByteArray("[\\x2d0-9\\x5d]") << 0 << true;
    QTest::newRow("line start and end") << QByteArray("^a$") << QByteArray("^a$") << 0 << true;
    QTest::newRow("^ and $ elsewhere stand for themselves")
        << QByteArray("a^$b") << QByteArray("a\\x5e\\x24b") << 0 << true;
    // \< asks for no word byte behind and one ahead, \> for the reverse. Both are lookarounds, so
    // they take up no bytes and add no group to the count.
    QTest::newRow("word start and end") << QByteArray("\\<a\\>")
                                        << "(?<!" + word + ")(?=" + word + ")a(?<=" + word + ")(?!" + word + ")" << 0
                                        << true;
    // The braces end the group number, so a digit after the reference cannot be read as part of
    // it.
    QTest::newRow("groups and references")
        << QByteArray("(a)(b)\\2\\1") << QByteArray("(a)(b)\\g{2}\\g{1}") << 2 << true;
    // \S is what remains without \x09 to \x0d and \x20, hence the three ranges that stop at \x08,
    // \x1f and \xff.
    QTest::newRow("digit, space and word classes")
        << QByteArray("\\d\\S\\w") << "[0-9][\\x00-\\x08\\x0e-\\x1f\\x21-\\xff]" + word << 0 << true;
    // \x41 becomes the letter A, while \xzz has no hex digits, so its x stands for itself and zz
    // follows as plain text.
    QTest::newRow("tab and bytes") << QByteArray("\\t\\x41\\xzz") << QByteArray("\\x09Axzz") << 0 << true;
    QTest::newRow("a backslash before another character")
        << QByteArray("\\(\\|\\{\\.") << QByteArray("\\x28\\x7c\\x7b\\x2e") << 0 << true;
    QTest::newRow("braces that are no counted repeat") << QByteArray("a{b}") << QByteArray("a\\x7bb\\x7d") << 0 << true;
    // The pattern works on bytes, so a bare + would repeat only \xa9, the last byte of the
    // character. The (?:) holds both bytes together without counting as a group.
    QTest::newRow("a repeat takes a whole UTF-8 character")
        << QByteArray("\xc3\xa9+") << QByteArray("(?:\\xc3\\xa9)+") << 0 << true;
    QTest::newRow("taking as little as it can") << QByteArray("a*?b+?") << QByteArray("a*?b+?") << 0 << true;
    QTest::newRow("a backslash at the end") << QByteArray("a\\") << QByteArray("a\\x5c") << 0 << true;
    // Case is folded by hand for ASCII letters: x becomes [Xx], b in the set becomes Bb, and only
    // the reference is wrapped in (?i:), since its text is not known until the match. The two
    // bytes of the last character stay as they are.
    QTest::newRow("ASCII letters in either case, in sets and references too")
        << QByteArray("(x1)[^b]\\1\xc3\xa9") << QByteArray("([Xx]1)[^Bb](?i:\\g{1})\\xc3\\xa9") << 1 << false;
}

void TestCoreSearch::regexForLibrary()
{
    QFETCH(QByteArray, expression);
    QFETCH(QByteArray, pattern);
    QFETCH(int, groups);
    QFETCH(bool, matchCase);
    const RegexSyntax syntax = translateRegex(expression, matchCase);
    // Compared first, so that a row refused by mistake shows the reason rather than just an empty
    // pattern.
    QCOMPARE(syntax.error, QString());
    QCOMPARE(syntax.pattern, pattern);
    QCOMPARE(syntax.groups, groups);
}

QTEST_GUILESS_MAIN(TestCoreSearch)
#include "tst_core_search.moc"
