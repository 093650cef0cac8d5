/*
 * Checks the bytes a document is saved as, the line ends given to inserted text, and the built-in
 * document templates. Saving turns CR LF, LF and lone CR into one chosen line end and closes the
 * last line. toFileBytes gives the result whole, while writeFileBytes hands it to a callback in
 * pieces and can trim the blanks of one line, so the tests join the pieces and compare.
 * CrLfScanner looks for a CR LF pair in text fed bit by bit, and therefore keeps state from one
 * feed to the next.
 */
#include "core/docfile.h"
#include "core/templates.h"

#include <QTest>

// QByteArray literals that may hold NUL bytes.
static QByteArray B(const char *s, qsizetype n)
{
    // Without a length the constructor stops at the first NUL, and "a\0b\nc\0" would shrink to the
    // single byte a. The count is given by hand and leaves out the literal's own terminator.
    return QByteArray(s, n);
}

class TestDocFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writing_data();
    void writing();
    void writingInPiecesMatchesWhole();
    void trimmingTheEditedLine_data();
    void trimmingTheEditedLine();
    void crlfDetectionAcrossPieces();
    void lineEndsOfInsertedText_data();
    void lineEndsOfInsertedText();
    void templates();
};

void TestDocFile::writing_data()
{
    QTest::addColumn<QByteArray>("text");
    // Serves twice: as the answer expected from hasCrLf and as the choice of line end for writing.
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("empty document writes nothing") << QByteArray() << false << QByteArray();
    QTest::newRow("LF file comes back as it was") << QByteArray("a\nb\n") << false << QByteArray("a\nb\n");
    QTest::newRow("CR LF file comes back as it was") << QByteArray("a\r\nb\r\n") << true << QByteArray("a\r\nb\r\n");
    QTest::newRow("missing final line end is added") << QByteArray("a\nb") << false << QByteArray("a\nb\n");
    QTest::newRow("missing final line end, CR LF kind") << QByteArray("a\r\nb") << true << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR splits a line, written as LF") << QByteArray("a\rb\r") << false << QByteArray("a\nb\n");
    // One CR LF is enough to make the whole file CR LF. The LF, the lone CR and the missing last
    // line end all follow it.
    QTest::newRow("mixed ends follow the CR LF met")
        << QByteArray("a\nb\r\nc\rd") << true << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    QTest::newRow("empty lines kept") << QByteArray("\n\n\nx\n") << false << QByteArray("\n\n\nx\n");
    // The first CR is followed by another CR and so ends a line alone. The second pairs with the
    // LF. That makes two breaks, with an empty line between them.
    QTest::newRow("CR LF split over CR CR LF") << QByteArray("a\r\r\nb") << true << QByteArray("a\r\n\r\nb\r\n");
    // Six bytes go in and seven come out: the NUL after c is content, so a line end is still added
    // behind it.
    QTest::newRow("NUL bytes kept") << B("a\0b\nc\0", 6) << false << B("a\0b\nc\0\n", 7);
    // These bytes would not survive decoding to a QString and back, so text has to be handled as
    // raw bytes throughout.
    QTest::newRow("invalid UTF-8 and Latin-1 kept")
        << QByteArray("\xff\xfe\xc3(\xe9t\xe9\n") << false << QByteArray("\xff\xfe\xc3(\xe9t\xe9\n");
    QTest::newRow("byte-order mark stays in the first line")
        << QByteArray("\xef\xbb\xbfhi\r\n") << true << QByteArray("\xef\xbb\xbfhi\r\n");
    const QByteArray longLine(1 << 20, 'x');
    QTest::newRow("1 MB line") << longLine + "\nshort" << false << longLine + "\nshort\n";
}

void TestDocFile::writing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, file);
    QCOMPARE(hasCrLf(text), crlf);
    QCOMPARE(toFileBytes(text, crlf ? LineEnd::CrLf : LineEnd::Lf), file);
}

void TestDocFile::writingInPiecesMatchesWhole()
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i) {
        // Lines of 0 to 96 letters end in CR LF, LF and CR by turns. A line that follows a lone CR
        // ends in CR LF, so even when it is empty the bytes are CR CR LF and still count as two
        // breaks. The total therefore stays at 5000.
        text += QByteArray(i % 97, 'a' + char(i % 26)) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    QByteArray joined;
    int pieces = 0;
    qsizetype largest = 0;
    writeFileBytes(
        text, LineEnd::CrLf,
        [&](QByteArrayView piece) {
            largest = std::max(largest, piece.size());
            joined.append(piece);
            ++pieces;
            return true;
        },
        1000);
    // The output is 238834 letters plus 10000 bytes of line ends, about 249 pieces at 1000 bytes
    // each. The lower bound leaves room for pieces that are not full.
    QVERIFY(pieces > 100);
    // A piece may pass the limit by one CR LF, since a line end need not be split to keep within
    // it.
    QVERIFY(largest <= 1000 + 2);
    QCOMPARE(joined, toFileBytes(text, LineEnd::CrLf));
    QCOMPARE(joined.count("\r\n"), 5000);
}

void TestDocFile::trimmingTheEditedLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("trimAt");
    QTest::addColumn<QByteArray>("file");
    // Offsets for the rows below: a is at 0 and its LF at 3, b at 4, c at 9, the lone tab at 12,
    // the LF of the empty line at 14, and d at 15.
    const QByteArray text("a  \nb \t\r\nc \n\t\n\nd  ");
    QTest::newRow("nothing trimmed without an offset")
        << text << -1 << QByteArray("a  \r\nb \t\r\nc \r\n\t\r\n\r\nd  \r\n");
    QTest::newRow("first line, offset at its start") << text << 0 << QByteArray("a\r\nb \t\r\nc \r\n\t\r\n\r\nd  \r\n");
    QTest::newRow("spaces and a tab before CR LF, offset mid-line")
        << text << 5 << QByteArray("a  \r\nb\r\nc \r\n\t\r\n\r\nd  \r\n");
    // Offset 3 is the LF that closes the first line, and a break belongs to the line it ends, so a
    // is trimmed and b is not.
    QTest::newRow("offset on the line break itself") << text << 3 << QByteArray("a\r\nb \t\r\nc \r\n\t\r\n\r\nd  \r\n");
    QTest::newRow("a line of blanks only becomes empty")
        << text << 12 << QByteArray("a  \r\nb \t\r\nc \r\n\r\n\r\nd  \r\n");
    // The line before holds just a tab. Trimming must not reach back over the break and take it.
    QTest::newRow("an empty line stays empty") << text << 14 << QByteArray("a  \r\nb \t\r\nc \r\n\t\r\n\r\nd  \r\n");
    QTest::newRow("last line without a line end") << text << 15 << QByteArray("a  \r\nb \t\r\nc \r\n\t\r\n\r\nd\r\n");
    // Trimming stops at the NUL, so the blank in front of it stays. One blank goes and a CR comes
    // in, which leaves the length at 5.
    QTest::newRow("blanks before a NUL stay") << B("x \0 \n", 5) << 0 << B("x \0\r\n", 5);
}

// Saving leaves out the trailing blanks of the line last edited, and only of that line, so the
// editor can drop the same blanks once the file is written.
void TestDocFile::trimmingTheEditedLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, trimAt);
    QFETCH(QByteArray, file);
    QByteArray joined;
    // With a piece limit of 4, blanks and line ends fall across piece borders, so trimming has to
    // work there as well.
    writeFileBytes(
        text, LineEnd::CrLf,
        [&](QByteArrayView piece) {
            joined.append(piece);
            return true;
        },
        4, trimAt);
    QCOMPARE(joined, file);
}

void TestDocFile::crlfDetectionAcrossPieces()
{
    CrLfScanner split;
    // The pair is cut between two feeds. The scanner must remember the CR, yet not report a pair
    // before the LF arrives.
    split.feed("abc\r");
    QVERIFY(!split.found());
    split.feed("\ndef");
    QVERIFY(split.found());

    CrLfScanner apart;
    apart.feed("abc\r");
    // The x parts the remembered CR from the LF, so the memory must be dropped when another byte
    // follows.
    apart.feed("x\n");
    QVERIFY(!apart.found());
}

void TestDocFile::lineEndsOfInsertedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CR LF to LF") << QByteArray("RENAME {\r\n\r\n}\r\n") << false << QByteArray("RENAME {\n\n}\n");
    // Unlike saving, inserting adds no line end after the last line: b stays the end of the text.
    QTest::newRow("CR LF kept for a CR LF document") << QByteArray("a\r\nb") << true << QByteArray("a\r\nb");
    QTest::newRow("LF to CR LF") << QByteArray("a\nb\n") << true << QByteArray("a\r\nb\r\n");
    QTest::newRow("no breaks untouched") << QByteArray("<em>") << false << QByteArray("<em>");
}

void TestDocFile::lineEndsOfInsertedText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, expected);
    QCOMPARE(withLineEnds(text, crlf ? LineEnd::CrLf : LineEnd::Lf), expected);
}

void TestDocFile::templates()
{
    const QStringList names = { QStringLiteral("HTML 4.01 Transitional"), QStringLiteral("HTML 4.01 Strict"),
        QStringLiteral("XHTML 1.0 Transitional"), QStringLiteral("XHTML 1.0 Strict"),
        QStringLiteral("XHTML 1.0 Mobile"), QStringLiteral("XHTML 1.1") };
    // The one extra entry is HTML5, checked at the end. The loop also fixes the order of the six.
    QCOMPARE(documentTemplates().size(), names.size() + 1);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(documentTemplates().at(i).name, names.at(i));
        const QByteArray t = templateText(names.at(i));
        QCOMPARE(t.count("\r\n"), 9);
        QVERIFY(t.endsWith("</body>\r\n</html>\r\n"));
        // Splitting at LF leaves the CR on each line, which is why the expected lines end in \r.
        const QList<QByteArray> lines = t.split('\n');
        QCOMPARE(lines.at(2), QByteArray("<head>\r"));
        QCOMPARE(lines.at(3), QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r"));
        QCOMPARE(lines.at(6), QByteArray("\r"));
        const bool xhtml = names.at(i).startsWith(QLatin1String("XHTML"));
        QCOMPARE(lines.at(1),
            xhtml ? QByteArray("<html xmlns=\"http://www.w3.org/1999/xhtml\">\r") : QByteArray("<html>\r"));
    }
    QVERIFY(templateText(QStringLiteral("HTML 4.01 Strict"))
                .startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                            "\"http://www.w3.org/TR/html4/strict.dtd\">\r\n<html>\r\n"));
    QVERIFY(templateText(QStringLiteral("XHTML 1.0 Mobile"))
                .startsWith("<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" "
                            "\"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">\r\n"));
    // An unknown name gives an empty text, so callers can tell it from a template by isEmpty.
    QVERIFY(templateText(QStringLiteral("nonexistent")).isEmpty());

    // HTML5 comes after the six: eleven lines.
    QCOMPARE(documentTemplates().constLast().name, QStringLiteral("HTML5"));
    QCOMPARE(templateText(QStringLiteral("HTML5")),
        QByteArray("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                   "<title>Untitled</title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n"));
}

QTEST_GUILESS_MAIN(TestDocFile)
#include "tst_core_docfile.moc"
