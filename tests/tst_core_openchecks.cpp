/*
 * Tests the two decisions made before a file is opened: judgeSize on the size and free memory, and
 * the text check on the bytes. The text check exists in two forms, sniffText for a whole array and
 * TextJudge for pieces fed in order, and both have to give the same kind for every row.
 */
#include "core/openchecks.h"

#include <QTest>

// Both enums are table columns, so Qt's meta-type system has to know them.
Q_DECLARE_METATYPE(SizeVerdict)
Q_DECLARE_METATYPE(TextKind)

// What is checked before a file is read as a document: its size against what the editor and the
// free memory can hold, and whether its bytes look like text, judged on all of them however they
// are cut into pieces while reading.
class TestOpenChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void size_data();
    void size();
    void text_data();
    void text();
};

void TestOpenChecks::size_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("freeMemory");
    QTest::addColumn<SizeVerdict>("verdict");
    // Being qint64, it keeps products such as 2048 * MB in 64 bits; that one is 2^31 and would
    // overflow an int.
    constexpr qint64 MB = qint64(1) << 20;
    constexpr qint64 plenty = qint64(64) << 30;
    QTest::newRow("small file") << qint64(5000) << plenty << SizeVerdict::Fine;
    // A free memory of -1 means unknown and must not be taken for too little.
    QTest::newRow("empty file, memory unknown") << qint64(0) << qint64(-1) << SizeVerdict::Fine;
    QTest::newRow("256 MB exactly") << 256 * MB << plenty << SizeVerdict::Fine;
    QTest::newRow("one byte past 256 MB") << 256 * MB + 1 << plenty << SizeVerdict::Ask;
    QTest::newRow("just under 2 GB") << 2048 * MB - 1 << plenty << SizeVerdict::Ask;
    QTest::newRow("2 GB") << 2048 * MB << plenty << SizeVerdict::TooLarge;
    // The upper limit holds whatever is known about memory.
    QTest::newRow("3 GB, memory unknown") << 3072 * MB << qint64(-1) << SizeVerdict::TooLarge;
    QTest::newRow("1 GB, 1 GB free") << 1024 * MB << 1024 * MB << SizeVerdict::TooLittleMemory;
    QTest::newRow("1 GB, memory unknown") << 1024 * MB << qint64(-1) << SizeVerdict::Ask;
    // Twice the file's size in free memory is not enough here, even for a file far below the 256
    // MB limit.
    QTest::newRow("small file, almost no memory") << 10 * MB << 20 * MB << SizeVerdict::TooLittleMemory;
}

void TestOpenChecks::size()
{
    QFETCH(qint64, size);
    QFETCH(qint64, freeMemory);
    QFETCH(SizeVerdict, verdict);
    QCOMPARE(judgeSize(size, freeMemory), verdict);
}

void TestOpenChecks::text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextKind>("kind");
    // 16 bytes repeated 8000 times make 128000, well past the first 64 KiB, so rows built on it
    // reach beyond that point.
    const QByteArray page = QByteArray("<p>caf\xe9 \xff\xfe</p>\r\n").repeated(8000);
    QTest::newRow("empty") << QByteArray() << TextKind::Text;
    QTest::newRow("HTML with Latin-1 and stray bytes") << page << TextKind::Text;
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbf<html>") << TextKind::Text;
    // The length is given because the constructor would otherwise stop at the first NUL.
    QTest::newRow("NUL at the start") << QByteArray("\0PNG", 4) << TextKind::NulBytes;
    QTest::newRow("NUL on the last byte of the first 64 KiB")
        << page.left((64 << 10) - 1) + QByteArray(1, '\0') << TextKind::NulBytes;
    QTest::newRow("NUL after the first 64 KiB") << page + QByteArray(1, '\0') + page << TextKind::NulBytes;
    QTest::newRow("NUL on the very last byte") << page + QByteArray(1, '\0') << TextKind::NulBytes;
    // The mark has to be judged before the NUL bytes, which UTF-16 text is full of.
    QTest::newRow("UTF-16 little-endian mark") << QByteArray("\xff\xfe<\0p\0", 6) << TextKind::Utf16;
    QTest::newRow("UTF-16 big-endian mark") << QByteArray("\xfe\xff\0<\0p", 6) << TextKind::Utf16;
    // These bytes begin with the UTF-16 mark ff fe, so the longer mark has to be tried first.
    QTest::newRow("UTF-32 little-endian mark") << QByteArray("\xff\xfe\0\0<\0\0\0", 8) << TextKind::Utf32;
    QTest::newRow("UTF-32 big-endian mark") << QByteArray("\0\0\xfe\xff\0\0\0<", 8) << TextKind::Utf32;
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xff\xfe", 2) << TextKind::Utf16;
    QTest::newRow("a mark further on is not one") << page + QByteArray("\xff\xfe<\0", 4) << TextKind::NulBytes;
    QTest::newRow("UTF-16 mark without NUL further on") << QByteArray("x\xff\xfex", 4) << TextKind::Text;
}

void TestOpenChecks::text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextKind, kind);
    QCOMPARE(sniffText(bytes), kind);
    // Steps of 1 and 3 cut through the byte-order marks, and 65537 is one byte more than 64 KiB.
    // Each step needs a fresh judge, as it carries state from piece to piece. For empty input the
    // loop feeds nothing, and kind still has to answer Text.
    for (const qsizetype step : { 1, 3, 4096, 65537 }) {
        TextJudge judge;
        for (qsizetype at = 0; at < bytes.size(); at += step) {
            judge.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
        }
        QCOMPARE(judge.kind(), kind);
    }
}

QTEST_GUILESS_MAIN(TestOpenChecks)
#include "tst_core_openchecks.moc"
