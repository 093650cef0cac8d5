/*
 * Checks the conversion of red, green and blue numbers to a hash and six hex digits, called
 * directly with one table row per rule.
 */
#include "core/colorcode.h"

#include <QTest>

class TestColorCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void code_data();
    void code();
};

void TestColorCode::code_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("upper-case digits") << 255 << 0 << 128 << QByteArray("#FF0080");
    QTest::newRow("leading zero kept") << 10 << 255 << 255 << QByteArray("#0AFFFF");
    // Three different values, so that swapped channels would show.
    QTest::newRow("red, green, blue in this order") << 26 << 43 << 60 << QByteArray("#1A2B3C");
    QTest::newRow("black") << 0 << 0 << 0 << QByteArray("#000000");
    QTest::newRow("white") << 255 << 255 << 255 << QByteArray("#FFFFFF");
    // 300 is cut to 255 (FF) and -5 raised to 0 (00); 1 is within range and becomes 01.
    QTest::newRow("out of range clamped") << 300 << -5 << 1 << QByteArray("#FF0001");
}

void TestColorCode::code()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QByteArray, code);
    QCOMPARE(colorCode(red, green, blue), code);
}

QTEST_GUILESS_MAIN(TestColorCode)
#include "tst_core_colorcode.moc"
