/*
 * Writes notes with encodeRecoveryNote() and reads them back with decodeRecoveryNote(). The first
 * test puts document text behind the note and expects an equal note and the offset at which the
 * text begins. The second takes one good note, damages it in a different way per row, and expects
 * no result and a filled-in reason.
 */
#include "core/recoverynote.h"

#include <QTest>

// The note at the start of a recovery copy: what is written is read back whole, and a note that
// is damaged or cut short is refused with a reason rather than read as something else.
class TestRecoveryNote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
};

// Has to come before the first function that uses the type as a column, and at global scope.
Q_DECLARE_METATYPE(RecoveryNote)

void TestRecoveryNote::roundTrip_data()
{
    QTest::addColumn<RecoveryNote>("note");
    RecoveryNote untitled;
    untitled.name = "Untitled-3";
    untitled.syntax = "css";
    untitled.caret = 0;
    untitled.changedAt = 1767225600123;
    untitled.textSize = 0;
    QTest::newRow("a document never saved, empty") << untitled;

    RecoveryNote saved;
    saved.path = "/home/u/site/index.html";
    saved.name = "index.html";
    saved.syntax = "php";
    saved.lineEnd = LineEnd::CrLf;
    // Larger than 32 bits can hold, so a narrower type on the way out or back would show.
    saved.caret = 123456789012;
    saved.changedAt = 1;
    saved.textSize = 300000000;
    // The stamp is a list of numbers in which zero and negative values are allowed.
    saved.diskStamp = { 1, 66306, 4123, 1000, -5, 1767225600000000000, 0, 9 };
    QTest::newRow("a file's document with CR LF ends and a stamp") << saved;

    RecoveryNote odd = saved;
    // The = and the line break inside the path must not be taken for the end of a key or of a
    // field, and the lone byte E9 must survive, so the path cannot pass through UTF-8 decoding.
    odd.path = QByteArray("/tmp/a=b\n\xe9t\xc3\xa9 page.html");
    odd.name = QString::fromUtf8("caf\xc3\xa9 = x.html");
    odd.diskStamp.clear();
    QTest::newRow("a name with a line break, '=' and bytes that are not UTF-8") << odd;
}

void TestRecoveryNote::roundTrip()
{
    QFETCH(RecoveryNote, note);
    // The length 9 is given so that the zero byte stays in. Fields of the note end in such a byte
    // too, so the reader has to stop at the note's own end and not search the text.
    const QByteArray text = QByteArray("<p>\0x</p>", 9);
    const QByteArray copy = encodeRecoveryNote(note) + text;
    QString why;
    const std::optional<DecodedNote> read = decodeRecoveryNote(copy, &why);
    QVERIFY2(read.has_value(), qPrintable(why));
    QCOMPARE(read->note, note);
    QCOMPARE(copy.mid(read->textOffset), text);
}

void TestRecoveryNote::refused_data()
{
    QTest::addColumn<QByteArray>("head");
    // Undamaged, this note would be accepted. A replacement below that no longer matches what the
    // encoder writes therefore makes its row fail instead of passing unnoticed.
    RecoveryNote note;
    note.path = "/d/a.html";
    note.name = "a.html";
    note.textSize = 5;
    const QByteArray whole = encodeRecoveryNote(note);
    QTest::newRow("no note at all") << QByteArray("<html>hello</html>");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("cut short before its end") << whole.left(whole.size() - 8);
    // The last byte is the zero that ends the empty closing field.
    QTest::newRow("the empty field that ends it missing") << whole.chopped(1);
    QByteArray noCaret = whole;
    // The length 8 takes in the zero byte after the seven letters. Left behind, it would form an
    // empty field, which ends the note, and the row would test something else.
    noCaret.replace(QByteArray("caret=0", 8), QByteArray());
    QTest::newRow("a field missing") << noCaret;
    QByteArray badEnd = whole;
    badEnd.replace("line-end=lf", "line-end=cr");
    QTest::newRow("an unknown line end") << badEnd;
    QByteArray badSize = whole;
    badSize.replace("size=5", "size=-5");
    QTest::newRow("a negative size") << badSize;
    QByteArray badNumber = whole;
    badNumber.replace("caret=0", "caret=x");
    QTest::newRow("a caret that is no number") << badNumber;
    QByteArray badStamp = whole;
    // The first entry is a good number and the second is not, so each entry has to be checked.
    badStamp.replace("disk=", "disk=1 two");
    QTest::newRow("a stamp that is no number") << badStamp;
    QByteArray noEquals = whole;
    noEquals.replace("name=a.html", "namea.html");
    QTest::newRow("a field without '='") << noEquals;
}

void TestRecoveryNote::refused()
{
    QFETCH(QByteArray, head);
    QString why;
    QVERIFY(!decodeRecoveryNote(head, &why).has_value());
    // A refusal must come with a reason.
    QVERIFY(!why.isEmpty());
}

QTEST_GUILESS_MAIN(TestRecoveryNote)
#include "tst_core_recoverynote.moc"
