#include "core/searchtext.h"

#include <QTest>

using Legs = QList<SearchLeg>;
Q_DECLARE_METATYPE(Legs)

// How QCOMPARE shows a stretch that differs.
char *toString(const SearchLeg &leg)
{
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
};

void TestCoreSearch::prefill_data()
{
    QTest::addColumn<QByteArray>("selection");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("selection") << QByteArray("two words") << QByteArray("other") << true << QByteArray("two words");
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
    QTest::newRow("forward: to the end, then round from the start, a match's reach past the origin")
        << qint64(40) << qint64(0) << qint64(100) << false << qint64(5) << Legs { { 40, 100, false }, { 0, 45, true } };
    QTest::newRow("forward from the start: nothing to wrap to")
        << qint64(0) << qint64(0) << qint64(100) << false << qint64(5) << Legs { { 0, 100, false } };
    QTest::newRow("backwards: to the start, then round from the end")
        << qint64(40) << qint64(0) << qint64(100) << true << qint64(5) << Legs { { 0, 40, false }, { 35, 100, true } };
    QTest::newRow("backwards from the end: nothing to wrap to")
        << qint64(100) << qint64(0) << qint64(100) << true << qint64(5) << Legs { { 0, 100, false } };
    QTest::newRow("inside a scope") << qint64(30) << qint64(20) << qint64(60) << false << qint64(100)
                                    << Legs { { 30, 60, false }, { 20, 60, true } };
    QTest::newRow("origin before the scope starts at its start")
        << qint64(5) << qint64(20) << qint64(60) << false << qint64(3) << Legs { { 20, 60, false } };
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
    QTest::newRow("a group that did not take part is empty") << QByteArray("<\\7>") << QByteArray("<>");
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

QTEST_GUILESS_MAIN(TestCoreSearch)
#include "tst_core_search.moc"
