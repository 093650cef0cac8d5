/*
 * Checks the functions behind going to a line and moving between tabs as plain calculations, with
 * no window or document. Each data function lists inputs and expected results, and the test
 * function of the same name runs once per row. A typed place passes two separate stages:
 * parseLineColumn decides whether the text is well formed, and clampLineColumn fits the numbers to
 * the document's line count.
 */
#include "core/linecolumn.h"
#include "core/windowkeys.h"

#include <QTest>

// Going to a place typed as "line:column", and the window's keys for moving between tabs.
class TestCoreNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void clamp_data();
    void clamp();
    void digitRow_data();
    void digitRow();
    void tabSteps_data();
    void tabSteps();
};

void TestCoreNavigation::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<qint64>("column");
    // Column 0 stands for a column that was not typed.
    QTest::newRow("line") << "12" << true << qint64(12) << qint64(0);
    QTest::newRow("line and column") << "12:5" << true << qint64(12) << qint64(5);
    QTest::newRow("blanks around") << "  7:3 " << true << qint64(7) << qint64(3);
    // Zero passes the parser, as the range is left to clampLineColumn.
    QTest::newRow("zero is a number") << "0" << true << qint64(0) << qint64(0);
    // A number beyond qint64 is still valid and stops at the largest value, so it neither wraps
    // round nor gets rejected.
    QTest::newRow("too large to hold: the largest")
        << "123456789012345678901234567890" << true << std::numeric_limits<qint64>::max() << qint64(0);
    // From here on the text is refused. The zeros only fill the columns, because parse does not
    // look at them when valid is false.
    QTest::newRow("empty") << "" << false << qint64(0) << qint64(0);
    QTest::newRow("blanks only") << "   " << false << qint64(0) << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0) << qint64(0);
    QTest::newRow("negative") << "-3" << false << qint64(0) << qint64(0);
    QTest::newRow("no column after the colon") << "12:" << false << qint64(0) << qint64(0);
    QTest::newRow("no line before the colon") << ":5" << false << qint64(0) << qint64(0);
    QTest::newRow("two colons") << "1:2:3" << false << qint64(0) << qint64(0);
    QTest::newRow("blank inside") << "1 2" << false << qint64(0) << qint64(0);
    // U+0663 is a decimal digit in Unicode, so a check with QChar::isDigit would let it through.
    // Only 0 to 9 count here.
    QTest::newRow("other digits than ASCII") << QStringLiteral("\u0663") << false << qint64(0) << qint64(0);
}

void TestCoreNavigation::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, line);
    QFETCH(qint64, column);
    const std::optional<LineColumn> place = parseLineColumn(text);
    // QCOMPARE leaves the function on a mismatch, so place is known to hold a value when it is
    // dereferenced below.
    QCOMPARE(place.has_value(), valid);
    if (valid) {
        QCOMPARE(place->line, line);
        QCOMPARE(place->column, column);
    }
}

void TestCoreNavigation::clamp_data()
{
    QTest::addColumn<qint64>("line");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<qint64>("expLine");
    QTest::addColumn<qint64>("expColumn");
    QTest::newRow("in range") << qint64(3) << qint64(4) << qint64(10) << qint64(3) << qint64(4);
    QTest::newRow("past the last line") << qint64(99) << qint64(0) << qint64(10) << qint64(10) << qint64(1);
    QTest::newRow("line 0 is the first") << qint64(0) << qint64(2) << qint64(10) << qint64(1) << qint64(2);
    QTest::newRow("empty document") << qint64(5) << qint64(5) << qint64(0) << qint64(1) << qint64(5);
}

void TestCoreNavigation::clamp()
{
    QFETCH(qint64, line);
    QFETCH(qint64, column);
    QFETCH(qint64, lines);
    QFETCH(qint64, expLine);
    QFETCH(qint64, expColumn);
    // The parentheses around the second value keep the preprocessor from splitting the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(clampLineColumn({ line, column }, lines), (LineColumn { expLine, expColumn }));
}

// With xkb set, scan codes 10 to 18 stand for the keys 1 to 9 and 19 for 0, so the zero cannot
// come from the same sum as the rest.
void TestCoreNavigation::digitRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("xkb");
    QTest::addColumn<int>("expected");
    // As X11 delivers Ctrl+Shift with the digit row on a US keyboard.
    QTest::newRow("Ctrl+Shift+1 as '!'") << int(Qt::Key_Exclam) << 10 << true << int(Qt::Key_1);
    QTest::newRow("Ctrl+Shift+9 as '('") << int(Qt::Key_ParenLeft) << 18 << true << int(Qt::Key_9);
    QTest::newRow("Ctrl+Shift+0 as ')'") << int(Qt::Key_ParenRight) << 19 << true << int(Qt::Key_0);
    QTest::newRow("a digit stays") << int(Qt::Key_4) << 13 << true << int(Qt::Key_4);
    QTest::newRow("another key stays") << int(Qt::Key_Q) << 24 << true << int(Qt::Key_Q);
    // Codes 9 and 20 lie just outside the range on either side and catch an off-by-one in its
    // limits.
    QTest::newRow("code before the digit row") << int(Qt::Key_Escape) << 9 << true << int(Qt::Key_Escape);
    QTest::newRow("code after the digit row") << int(Qt::Key_Minus) << 20 << true << int(Qt::Key_Minus);
    // The same key and code as in the first row, but without xkb the code means nothing and the
    // key is returned unchanged.
    QTest::newRow("no codes from the platform") << int(Qt::Key_Exclam) << 10 << false << int(Qt::Key_Exclam);
}

void TestCoreNavigation::digitRow()
{
    QFETCH(int, key);
    QFETCH(int, scanCode);
    QFETCH(bool, xkb);
    QFETCH(int, expected);
    QCOMPARE(digitRowKey(key, quint32(scanCode), xkb), expected);
}

void TestCoreNavigation::tabSteps_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("next") << 0 << 3 << 1 << 1;
    QTest::newRow("next from the last goes round") << 2 << 3 << 1 << 0;
    // 0 - 1 gives -1, which has to become 2. The % operator alone would leave it at -1 in C++.
    QTest::newRow("previous from the first goes round") << 0 << 3 << -1 << 2;
    QTest::newRow("a single tab") << 0 << 1 << -1 << 0;
    // A count of 0 needs its own answer, -1, since taking a remainder by it would be undefined.
    QTest::newRow("no tabs") << -1 << 0 << 1 << -1;
}

void TestCoreNavigation::tabSteps()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(stepTab(index, count, step), expected);
}

QTEST_GUILESS_MAIN(TestCoreNavigation)
#include "tst_core_navigation.moc"
