/*
 * Checks the steps that turn a document into the page shown in the preview, first one by one and
 * then together through previewPage(). stripPhp() removes PHP and remembers the cuts,
 * numberStartTags() puts a running number into each start tag and records where the tag stood, and
 * tagForLine() finds the tag that belongs to a line. Each step changes offsets, so most expected
 * values are byte positions in that step's input. The last two tests check that the positions of
 * the finished page refer to the document itself.
 */
#include "core/linemap.h"
#include "core/phpstrip.h"
#include "core/previewpage.h"

#include <QTest>

using Positions = QList<qint64>;

// The copy of a page that the live preview is given: PHP blocks left out, start tags numbered, and
// the way back from a number to the place in the text.
class TestCorePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stripPhp_data();
    void stripPhp();
    void strippedPositionsMapBack();
    void numberStartTags_data();
    void numberStartTags();
    void tagForLine_data();
    void tagForLine();
    void phpPageTagsPointIntoTheDocument();
    void styleSheetSampleLinksTheSheet();
};

void TestCorePreview::stripPhp_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("block between markup") << QByteArray("<p><?php echo 1; ?></p>") << QByteArray("<p></p>");
    QTest::newRow("echo tag and short tag") << QByteArray("a<?= $x ?>b<? f(); ?>c") << QByteArray("abc");
    QTest::newRow("unclosed block runs to the end") << QByteArray("<p>x</p><?php\nfoo();") << QByteArray("<p>x</p>");
    // The mark is skipped in both kinds of quotes; ending the block at the first one would leave
    // the rest of the code in the page.
    QTest::newRow("?> in a string does not end the block")
        << QByteArray("<?php $s = \"?>\"; $t = '?>'; ?>after") << QByteArray("after");
    // The page holds "a\"?>": the escaped quote does not close the string, so the ?> after it is
    // still text.
    QTest::newRow("escaped quote inside a string") << QByteArray("<?php $s = \"a\\\"?>\"; ?>x") << QByteArray("x");
    QTest::newRow("?> in a block comment does not end the block")
        << QByteArray("<?php /* ?> */ ?>x") << QByteArray("x");
    // A line comment differs from a block comment here: PHP lets ?> end the block from inside it.
    QTest::newRow("?> in a line comment ends the block") << QByteArray("<?php // note ?>x") << QByteArray("x");
    // The comment must stop at the line break. Otherwise the ?> in the string on the next line
    // would count as one in a line comment and end the block early.
    QTest::newRow("# comment ends at the line's end") << QByteArray("<?php # a\n$b = '?>'; ?>x") << QByteArray("x");
    QTest::newRow("heredoc holds ?>") << QByteArray("<?php $h = <<<EOT\nsee ?> here\nEOT;\n?>x") << QByteArray("x");
    QTest::newRow("upper-case opening tag") << QByteArray("a<?PHP b(); ?>c") << QByteArray("ac");
    QTest::newRow("xml declaration stays")
        << QByteArray("<?xml version=\"1.0\"?><p>") << QByteArray("<?xml version=\"1.0\"?><p>");
    // The x makes this another name than php, so the whole mark stays, just as the XML declaration
    // does.
    QTest::newRow("<?phpx is no PHP tag") << QByteArray("<?phpx?>") << QByteArray("<?phpx?>");
    // The lengths 11 and 3 are given because the text holds a zero byte, at which a constructor
    // without a length would stop.
    QTest::newRow("bytes outside PHP kept as they are")
        << QByteArray("\xff\x00<?php ?>\xe9", 11) << QByteArray("\xff\x00\xe9", 3);
}

void TestCorePreview::stripPhp()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, kept);
    // The leading colons are needed: inside the class the plain name means the test slot, not the
    // function under test.
    QCOMPARE(::stripPhp(page).text, kept);
}

void TestCorePreview::strippedPositionsMapBack()
{
    const QByteArray page = "<a><?php x(); ?><b><?= 1 ?><c>";
    const PhpStripped stripped = ::stripPhp(page);
    QCOMPARE(stripped.text, QByteArray("<a><b><c>"));
    // Each byte that was kept must be found again at its mapped place in the page.
    for (qint64 at = 0; at < stripped.text.size(); ++at) {
        QCOMPARE(page.at(stripped.pagePosition(at)), stripped.text.at(at));
    }
    // The loop alone cannot settle the places where a block was cut out, because "<?" and "<b>"
    // start with the same byte. Offset 3 has to map past the 13-byte block to 16, not to 3, and
    // offset 6 to 27, past both blocks.
    QCOMPARE(stripped.pagePosition(3), page.indexOf("<b>"));
    QCOMPARE(stripped.pagePosition(6), page.indexOf("<c>"));
}

void TestCorePreview::numberStartTags_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<Positions>("positions");
    // Positions count in the page as given, not in the longer numbered copy: the br is at 14
    // although the inserted attribute has moved it further along in the result.
    QTest::newRow("tags with and without attributes")
        << QByteArray("<p class=\"a\">x<br/></p>")
        << QByteArray("<p data-vellumark-tag=\"0\" class=\"a\">x<br data-vellumark-tag=\"1\"/></p>")
        << Positions { 0, 14 };
    QTest::newRow("comment, doctype and end tags are not numbered")
        << QByteArray("<!DOCTYPE html><!-- <p> --><i></i>")
        << QByteArray("<!DOCTYPE html><!-- <p> --><i data-vellumark-tag=\"0\"></i>") << Positions { 27 };
    // HTML treats <!--> as a complete, empty comment. Waiting for a later --> would swallow the b
    // tag.
    QTest::newRow("empty comment <!-->") << QByteArray("<!--><b>") << QByteArray("<!--><b data-vellumark-tag=\"0\">")
                                         << Positions { 5 };
    // The > at 12 is inside quotes and does not end the tag; the next tag starts at 17.
    QTest::newRow("> inside a quoted value") << QByteArray("<a title=\"1 > 0\"><b>")
                                             << QByteArray("<a data-vellumark-tag=\"0\" title=\"1 > 0\"><b "
                                                           "data-vellumark-tag=\"1\">")
                                             << Positions { 0, 17 };
    // Script content runs to its end tag, so neither "<b" nor "<p>" in it gets a number, which
    // would alter the script.
    QTest::newRow("script text is not markup")
        << QByteArray("<script>if (a<b) x = '<p>';</script><em>")
        << QByteArray("<script data-vellumark-tag=\"0\">if (a<b) x = '<p>';</script><em data-vellumark-tag=\"1\">")
        << Positions { 0, 36 };
    // Title and style hold plain text as well. Their end tags are recognised in capitals and with
    // a blank before the closing bracket; if either were missed, the tags after it would go
    // without a number.
    QTest::newRow("style and title text, end tag in another case")
        << QByteArray("<title><b></TITLE><style>p<i{}</style ><u>")
        << QByteArray("<title data-vellumark-tag=\"0\"><b></TITLE><style data-vellumark-tag=\"1\">p<i{}</style ><u "
                      "data-vellumark-tag=\"2\">")
        << Positions { 0, 18, 39 };
    // A tag needs a letter right after the <, which neither a blank nor a digit is.
    QTest::newRow("a lone < and a number are text") << QByteArray("1 < 2 <3") << QByteArray("1 < 2 <3") << Positions {};
    QTest::newRow("CDATA hides tags") << QByteArray("<![CDATA[<x>]]><y>")
                                      << QByteArray("<![CDATA[<x>]]><y data-vellumark-tag=\"0\">") << Positions { 15 };
    // The number goes in right after the tag's name, so it is written even if the text ends before
    // the tag is closed.
    QTest::newRow("tag cut off at the end") << QByteArray("<p>a<im")
                                            << QByteArray("<p data-vellumark-tag=\"0\">a<im "
                                                          "data-vellumark-tag=\"1\"")
                                            << Positions { 0, 4 };
}

void TestCorePreview::numberStartTags()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, html);
    QFETCH(Positions, positions);
    const TagMap map = ::numberStartTags(page);
    QCOMPARE(map.html, html);
    QCOMPARE(map.tagPositions, positions);
}

void TestCorePreview::tagForLine_data()
{
    QTest::addColumn<qint64>("lineStart");
    QTest::addColumn<qint64>("lineEnd");
    QTest::addColumn<qsizetype>("tag");
    // Tags at 0, 10, 12 and 40; lines are given by their first byte and the first byte after them.
    QTest::newRow("first tag on the line") << qint64(10) << qint64(20) << qsizetype(1);
    QTest::newRow("tag at the line's very start") << qint64(0) << qint64(5) << qsizetype(0);
    // The tag at 12, with index 2, is the last one before byte 20 and stands in for a line that
    // has none of its own.
    QTest::newRow("no tag on the line: the last one before") << qint64(20) << qint64(30) << qsizetype(2);
    // The line's end is not part of the line: the tag at 40 is left to the line that starts there.
    QTest::newRow("tag starting at the line's end belongs to the next line")
        << qint64(30) << qint64(40) << qsizetype(2);
    QTest::newRow("after the last tag") << qint64(50) << qint64(60) << qsizetype(3);
}

void TestCorePreview::tagForLine()
{
    QFETCH(qint64, lineStart);
    QFETCH(qint64, lineEnd);
    QFETCH(qsizetype, tag);
    QCOMPARE(::tagForLine({ 0, 10, 12, 40 }, lineStart, lineEnd), tag);
    // With the only tag at 5 and the line ending there, no tag lies on the line or before it, and
    // the answer is -1.
    QCOMPARE(::tagForLine({ 5 }, 0, 5), qsizetype(-1));
}

void TestCorePreview::phpPageTagsPointIntoTheDocument()
{
    // The <p> inside the PHP string must not be counted. The expected positions belong to this
    // text: the h1 is at 21 here but at 1 once the first block is gone. That is also why the
    // paragraph is looked up as "<p>x", since a plain "<p>" would find the string.
    const QByteArray text = "<?php $t = '<p>'; ?>\n<h1><?= $t ?></h1>\n<p>x</p>";
    const PreviewPage page = previewPage(text, QStringLiteral("php"), QString());
    QVERIFY(!page.html.contains("<?"));
    QVERIFY(!page.html.contains("$t"));
    QCOMPARE(page.tagPositions, Positions({ text.indexOf("<h1>"), text.indexOf("<p>x") }));
    QVERIFY(page.html.contains("<h1 data-vellumark-tag=\"0\"></h1>"));
}

void TestCorePreview::styleSheetSampleLinksTheSheet()
{
    const PreviewPage page = previewPage("p { color: red }", QStringLiteral("css"), QStringLiteral("my \"site\".css"));
    // The blanks and quotes of the file name are percent-encoded; a raw quote would end the href
    // value early.
    QVERIFY(page.html.contains("<link rel=\"stylesheet\" href=\"my%20%22site%22.css\">"));
    QVERIFY(page.html.contains("<p"));
    // The sample's tags come from the program and not from the style sheet, so there is no place
    // in the document to lead back to.
    QVERIFY(page.tagPositions.isEmpty());
    // An HTML page is numbered as it is; its text is not touched.
    const PreviewPage html = previewPage("<p>a</p>", QStringLiteral("html"), QString());
    QCOMPARE(html.html, QByteArray("<p data-vellumark-tag=\"0\">a</p>"));
}

QTEST_GUILESS_MAIN(TestCorePreview)
#include "tst_core_preview.moc"
