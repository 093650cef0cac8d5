// The element texts of the paragraph, division, span, link, image, table, list and Flash
// dialogs, composed without a window.
#include "dialogs/elements/attributes_compose.h"
#include "dialogs/elements/fileaddress_compose.h"
#include "dialogs/elements/frminsertbullet_compose.h"
#include "dialogs/elements/frminsertcontainer_compose.h"
#include "dialogs/elements/frminsertflash_compose.h"
#include "dialogs/elements/frminsertimage_compose.h"
#include "dialogs/elements/frminsertlink_compose.h"
#include "dialogs/elements/frminserttable_compose.h"

#include <QTest>

namespace
{
// value() gives an empty string past the end of the list, so a short list counts as fields left
// empty. The order is class, id, style.
CommonFields common(const QStringList &texts)
{
    return { texts.value(0), texts.value(1), texts.value(2) };
}

const QStringList kNoCommon = { QString(), QString(), QString() };
// Starts with the quote that closes the height attribute of the embed tag, so the expected texts
// stop right after the height value and have this appended.
const QByteArray kPlugin = "\" quality=\"high\" pluginspage=\"http://www.adobe.com/go/getflashplayer\""
                           " type=\"application/x-shockwave-flash\"></embed>";
} // namespace

// Each test builds the field struct of one dialog, calls its compose function and compares the two
// halves of the TagPair. Paragraph, division, span and link fill both halves. A table has its rows
// in StartTag and just the closing tag in EndTag. Image, list and Flash put the complete markup in
// StartTag and leave EndTag empty. The structs are filled by position, and many neighbours are
// strings, so a changed member order can compile and show up just as wrong output here.
class TestCoreElements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commonAttributes_data();
    void commonAttributes();
    void container_data();
    void container();
    void link_data();
    void link();
    void image_data();
    void image();
    void fileAddress_data();
    void fileAddress();
    void table_data();
    void table();
    void tableHundredByHundred();
    void list_data();
    void list();
    void flash_data();
    void flash();
};

// The shared attribute rule: written only when filled, exactly as typed, class, id, style.
void TestCoreElements::commonAttributes_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("all empty add nothing") << kNoCommon << QByteArray();
    QTest::newRow("all three in order") << QStringList { QStringLiteral("wide"), QStringLiteral("main"),
        QStringLiteral("color: red") } << QByteArray(R"( class="wide" id="main" style="color: red")");
    // Each attribute brings its own leading blank, so those left out leave no gap behind.
    QTest::newRow("id alone, no doubled spaces")
        << QStringList { QString(), QStringLiteral("main"), QString() } << QByteArray(R"( id="main")");
    // Filled means not empty. The text is not trimmed first, so two blanks still give a class
    // attribute.
    QTest::newRow("two spaces count as filled")
        << QStringList { QStringLiteral("  "), QString(), QString() } << QByteArray(R"( class="  ")");
    // The quote inside the value is written as it stands, so the expected text has it in the
    // middle of the attribute.
    QTest::newRow("quote and brackets not escaped")
        << QStringList { QString(), QString(), QStringLiteral(R"(a"b<c>&d)") } << QByteArray(R"( style="a"b<c>&d")");
    QTest::newRow("case and blanks kept")
        << QStringList { QStringLiteral(" Big "), QString(), QString() } << QByteArray(R"( class=" Big ")");
    // The e stands in a literal of its own, as it would otherwise be read as a third digit of
    // \x9f.
    QTest::newRow("non-ASCII as UTF-8") << QStringList { QStringLiteral("gr\u00f6\u00dfe"), QString(), QString() }
                                        << QByteArray(" class=\"gr\xc3\xb6\xc3\x9f"
                                                      "e\"");
}

void TestCoreElements::commonAttributes()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, expected);
    // Starting from "<x" shows that the function appends to what is there and does not replace it.
    QByteArray out = "<x";
    appendCommonAttributes(out, common(fields));
    QCOMPARE(out, "<x" + expected);
}

void TestCoreElements::container_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("untouched paragraph") << QByteArray("p") << kNoCommon << QByteArray("<p>") << QByteArray("</p>");
    QTest::newRow("untouched division") << QByteArray("div") << kNoCommon << QByteArray("<div>")
                                        << QByteArray("</div>");
    QTest::newRow("untouched span") << QByteArray("span") << kNoCommon << QByteArray("<span>") << QByteArray("</span>");
    // The empty id between class and style is passed over, and one blank remains between the two.
    QTest::newRow("worked example: class and style")
        << QByteArray("p") << QStringList { QStringLiteral("intro"), QString(), QStringLiteral("margin: 0") }
        << QByteArray(R"(<p class="intro" style="margin: 0">)") << QByteArray("</p>");
    QTest::newRow("division with id only")
        << QByteArray("div") << QStringList { QString(), QStringLiteral("main"), QString() }
        << QByteArray(R"(<div id="main">)") << QByteArray("</div>");
}

void TestCoreElements::container()
{
    QFETCH(QByteArray, element);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    // The element name goes into both tags, while the attributes go into the start tag alone.
    const TagPair tags = composeContainer({ element, common(fields) });
    QCOMPARE(tags.StartTag, start);
    QCOMPARE(tags.EndTag, end);
}

void TestCoreElements::link_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("start");
    // href is the one attribute here written even when its field is empty, with "#" in place of
    // the address.
    QTest::newRow("untouched: href #") << QString() << QString() << QString() << kNoCommon
                                       << QByteArray(R"(<a href="#">)");
    QTest::newRow("worked example") << QStringLiteral("contact.html") << QStringLiteral("Write to us")
                                    << QStringLiteral("_blank") << kNoCommon
                                    << QByteArray(R"(<a href="contact.html" title="Write to us" target="_blank">)");
    // The "#" stands in for an empty address, not for a blank one: two spaces are kept as typed.
    QTest::newRow("address of spaces kept, not #")
        << QStringLiteral("  ") << QString() << QString() << kNoCommon << QByteArray(R"(<a href="  ">)");
    QTest::newRow("target typed by hand") << QStringLiteral("a.html") << QString() << QStringLiteral("_top")
                                          << kNoCommon << QByteArray(R"(<a href="a.html" target="_top">)");
    QTest::newRow("empty url, title and id")
        << QString() << QStringLiteral("T") << QString() << QStringList { QString(), QStringLiteral("x"), QString() }
        << QByteArray(R"(<a href="#" title="T" id="x">)");
    // The address ends in a quote of its own and the attribute adds another, hence the two in a
    // row at the end.
    QTest::newRow("quote and ampersand unchanged") << QStringLiteral(R"(a.php?x=1&y="2")") << QString() << QString()
                                                   << kNoCommon << QByteArray(R"(<a href="a.php?x=1&y="2"">)");
    // Fixes the order href, title, target, class, id, style. The title is empty here, so target
    // follows the address directly.
    QTest::newRow("common attributes after target")
        << QStringLiteral("u") << QString() << QStringLiteral("_self")
        << QStringList { QStringLiteral("c"), QStringLiteral("i"), QStringLiteral("s") }
        << QByteArray(R"(<a href="u" target="_self" class="c" id="i" style="s">)");
}

void TestCoreElements::link()
{
    QFETCH(QString, url);
    QFETCH(QString, title);
    QFETCH(QString, target);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, start);
    const TagPair tags = composeLink({ url, title, target, common(fields) });
    QCOMPARE(tags.StartTag, start);
    // The closing tag is the same for each row, whatever the fields hold.
    QCOMPARE(tags.EndTag, QByteArray("</a>"));
}

void TestCoreElements::image_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("element");
    // As with links, an empty address becomes "#" while the other attributes are left out.
    QTest::newRow("untouched: src #") << QString() << QString() << QString() << kNoCommon
                                      << QByteArray(R"(<img src="#" />)");
    // The address arrives with its file prefix already in place and is written unchanged:
    // composeImage adds none, unlike composeFlash, which takes a bare path.
    QTest::newRow("worked example, backslashes kept")
        << QStringLiteral(R"(file:///C:\Pictures\logo.png)") << QStringLiteral("Company logo") << QStringLiteral("0")
        << QStringList { QStringLiteral("left"), QString(), QString() }
        << QByteArray(R"(<img src="file:///C:\Pictures\logo.png" alt="Company logo" border="0" class="left" />)");
    QTest::newRow("path with spaces not encoded")
        << QStringLiteral("file:///home/u/My Pics/logo.png") << QString() << QString() << kNoCommon
        << QByteArray(R"(<img src="file:///home/u/My Pics/logo.png" />)");
    // An empty alt text drops the attribute altogether and does not give alt="". The same goes for
    // border, which is text here and not a number as in a table.
    QTest::newRow("empty alt and border leave no attribute")
        << QStringLiteral("a.png") << QString() << QString()
        << QStringList { QString(), QStringLiteral("i"), QString() } << QByteArray(R"(<img src="a.png" id="i" />)");
    // A single blank is a filled alt text, so typing one is the way to get the attribute with
    // nothing to read in it.
    QTest::newRow("typed web address as typed")
        << QStringLiteral("http://example.org/a.gif") << QStringLiteral(" ") << QString() << kNoCommon
        << QByteArray(R"(<img src="http://example.org/a.gif" alt=" " />)");
}

void TestCoreElements::image()
{
    QFETCH(QString, src);
    QFETCH(QString, alt);
    QFETCH(QString, border);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, element);
    const TagPair tags = composeImage({ src, alt, border, common(fields) });
    QCOMPARE(tags.StartTag, element);
    // An img element closes itself with " />", so there is nothing to put behind it.
    QVERIFY(tags.EndTag.isEmpty());
}

// Three slashes then the path as given; a leading slash of the path is the third one.
void TestCoreElements::fileAddress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("address");
    QTest::newRow("absolute path with spaces")
        << QStringLiteral("/home/u/My Pics/logo.png") << QStringLiteral("file:///home/u/My Pics/logo.png");
    QTest::newRow("drive letter and backslashes")
        << QStringLiteral(R"(C:\Movies\intro.swf)") << QStringLiteral(R"(file:///C:\Movies\intro.swf)");
    // A relative path is not resolved against a folder. It gets all three slashes and so reads
    // like an absolute one.
    QTest::newRow("relative") << QStringLiteral("movies/intro.swf") << QStringLiteral("file:///movies/intro.swf");
    // No path leaves the bare prefix and not an empty text, which shows up again in the untouched
    // Flash row.
    QTest::newRow("empty") << QString() << QStringLiteral("file:///");
    // A percent sign or hash would normally be encoded in a URL. Here the path stays readable and
    // exactly as given.
    QTest::newRow("percent and hash not encoded")
        << QStringLiteral("/tmp/100% #1.png") << QStringLiteral("file:///tmp/100% #1.png");
}

void TestCoreElements::fileAddress()
{
    QFETCH(QString, path);
    QFETCH(QString, address);
    // The leading :: is needed because this slot has the same name and would hide the free
    // function.
    QCOMPARE(::fileAddress(path), address);
}

void TestCoreElements::table_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("border");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("start");
    // A row ends with CR LF, so the closing table tag that comes from EndTag starts on a line of
    // its own.
    const QByteArray oneCell = "<tr>\r\n    <td></td>\r\n</tr>\r\n";
    const QByteArray threeCells = "<tr>\r\n    <td></td>\r\n    <td></td>\r\n    <td></td>\r\n</tr>\r\n";
    const QString hundred = QStringLiteral("100");
    const QString percent = QStringLiteral("%");
    // Spacing, padding and border are numbers, and 0 is written out. The text fields differ: there
    // an empty one leaves no attribute.
    QTest::newRow("untouched: zeros written, one cell")
        << 1 << 1 << hundred << percent << 0 << 0 << 0 << QString() << kNoCommon
        << QByteArray(R"(<table cellspacing="0" cellpadding="0" border="0" width="100%">)"
                      "\r\n")
            + oneCell;
    // Two rows of three cells: the count of columns repeats inside a row and the count of rows
    // repeats the block. Padding 4 and border 1 differ, so swapping the two would be noticed.
    QTest::newRow("worked example") << 2 << 3 << hundred << percent << 0 << 4 << 1 << QStringLiteral("center")
                                    << QStringList { QStringLiteral("grid"), QString(), QString() }
                                    << QByteArray(R"(<table cellspacing="0" cellpadding="4" border="1" width="100%")"
                                                  R"( align="center" class="grid">)"
                                                  "\r\n")
            + threeCells + threeCells;
    // Without a width the "%" has nothing to belong to, so the whole attribute goes and a lone
    // unit is not written. The values 2, 3 and 4 also tell the three numbers apart.
    QTest::newRow("empty width drops the unit too")
        << 1 << 1 << QString() << percent << 2 << 3 << 4 << QString() << kNoCommon
        << QByteArray(R"(<table cellspacing="2" cellpadding="3" border="4">)"
                      "\r\n")
            + oneCell;
    // A width without a unit is still written, as a plain number: the unit is optional, the width
    // decides.
    QTest::newRow("empty unit") << 1 << 1 << hundred << QString() << 0 << 0 << 0 << QString() << kNoCommon
                                << QByteArray(R"(<table cellspacing="0" cellpadding="0" border="0" width="100">)"
                                              "\r\n")
            + oneCell;
    // Width is free text and is not checked for being a number: "abc" and "px" are simply joined
    // to "abcpx".
    QTest::newRow("px joined without a space, free-text width")
        << 1 << 1 << QStringLiteral("abc") << QStringLiteral("px") << 0 << 0 << 100 << QStringLiteral("middle")
        << QStringList { QString(), QString(), QStringLiteral("x") }
        << QByteArray(R"(<table cellspacing="0" cellpadding="0" border="100" width="abcpx" align="middle")"
                      R"( style="x">)"
                      "\r\n")
            + oneCell;
}

void TestCoreElements::table()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, width);
    QFETCH(QString, unit);
    QFETCH(int, spacing);
    QFETCH(int, padding);
    QFETCH(int, border);
    QFETCH(QString, align);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, start);
    const TagPair tags = composeTable({ rows, columns, width, unit, spacing, padding, border, align, common(fields) });
    QCOMPARE(tags.StartTag, start);
    QCOMPARE(tags.EndTag, QByteArray("</table>"));
}

void TestCoreElements::tableHundredByHundred()
{
    // Just rows and columns are set. The expected width of 100% and the three zeros have to come
    // from the defaults of TableFields, so changing those breaks this test.
    TableFields fields;
    fields.rows = 100;
    fields.columns = 100;
    const QByteArray start = composeTable(fields).StartTag;
    // One row takes 6 + 100 * 15 + 7 = 1513 bytes, so a hundred of them make 151300.
    QByteArray block = "<tr>\r\n";
    for (int c = 0; c < 100; ++c) {
        block += "    <td></td>\r\n";
    }
    block += "</tr>\r\n";
    // The line break sits in an ordinary literal because a raw one would keep \r\n as four
    // characters.
    const QByteArray head = R"(<table cellspacing="0" cellpadding="0" border="0" width="100%">)"
                            "\r\n";
    QVERIFY(start.startsWith(head));
    // Comparing the size first rules out missing or surplus bytes behind the last row, which the
    // comparison by blocks would not see.
    QCOMPARE(start.size(), head.size() + 100 * block.size());
    for (int r = 0; r < 100; ++r) {
        // Row r starts at the head's length plus r * 1513. Comparing block by block keeps a
        // failure message to one row.
        QCOMPARE(start.mid(head.size() + r * block.size(), block.size()), block);
    }
}

void TestCoreElements::list_data()
{
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("list");
    // The blanks in front of Second belong to the item and stay, while the empty line before Third
    // yields no item.
    QTest::newRow("worked example") << true << QStringLiteral("First\n  Second\n\nThird")
                                    << QStringList { QStringLiteral("steps"), QString(), QString() }
                                    << QByteArray(
                                           "<ol class=\"steps\">\r\n    <li>First</li>\r\n    <li>  Second</li>\r\n"
                                           "    <li>Third</li>\r\n</ol>");
    // A list without items keeps the line break between its tags, so it is written the same way as
    // one with items, minus the item lines.
    QTest::newRow("empty box") << false << QString() << kNoCommon << QByteArray("<ul>\r\n</ul>");
    // A line of spaces and tabs counts as blank and is dropped. No empty li comes out of it.
    QTest::newRow("blank lines, spaces and tabs only")
        << false << QStringLiteral("\n   \n\t\n \t \n") << kNoCommon << QByteArray("<ul>\r\n</ul>");
    // Blanks decide just whether a line is dropped. A line that is kept is written with its
    // leading and trailing blanks, the tab after b included.
    QTest::newRow("trailing empty line adds nothing, spaces kept")
        << false << QStringLiteral(" a \nb\t\n") << QStringList { QString(), QStringLiteral("l"), QString() }
        << QByteArray("<ul id=\"l\">\r\n    <li> a </li>\r\n    <li>b\t</li>\r\n</ul>");
    // Items may hold markup: neither the tags nor the ampersand are escaped.
    QTest::newRow("markup written as markup") << false << QStringLiteral("<b>x</b> & y") << kNoCommon
                                              << QByteArray("<ul>\r\n    <li><b>x</b> & y</li>\r\n</ul>");
    // QString::trimmed would strip a no-break space as well, so the blank test must look for
    // spaces and tabs alone. The item comes out as the UTF-8 bytes C2 A0.
    QTest::newRow("no-break space is no blank")
        << true << QStringLiteral("\u00a0") << kNoCommon << QByteArray("<ol>\r\n    <li>\xc2\xa0</li>\r\n</ol>");
    // The text is split at all three kinds of line end, and the output uses CR LF whatever came
    // in.
    QTest::newRow("CR LF and lone CR separate lines")
        << false << QStringLiteral("a\r\nb\rc") << kNoCommon
        << QByteArray("<ul>\r\n    <li>a</li>\r\n    <li>b</li>\r\n    <li>c</li>\r\n</ul>");
}

void TestCoreElements::list()
{
    QFETCH(bool, ordered);
    QFETCH(QString, items);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, list);
    const TagPair tags = composeList({ ordered, items, common(fields) });
    // The list is complete in StartTag, closing tag included, so EndTag must stay empty or the
    // list would be closed twice.
    QCOMPARE(tags.StartTag, list);
    QVERIFY(tags.EndTag.isEmpty());
}

void TestCoreElements::flash_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("markup");
    // Opening of the object tag up to the classid. The > is left out because size, title and the
    // common attributes follow in front of it.
    const QByteArray object = R"(<object classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000")";
    const QByteArray quality = "<param name=\"quality\" value=\"high\" />\r\n";
    // The address appears twice, in the movie parameter and in the embed tag, and both must agree.
    // Width and height are repeated in embed as well, whereas the title goes on the object alone.
    QTest::newRow("worked example, backslashes kept")
        << QStringLiteral(R"(C:\Movies\intro.swf)") << QStringLiteral("Intro") << QStringLiteral("400")
        << QStringLiteral("300") << kNoCommon
        << object
            + R"( width="400" height="300" title="Intro">)"
              "\r\n"
              R"(<param name="movie" value="file:///C:\Movies\intro.swf" />)"
              "\r\n"
            + quality + R"(<embed src="file:///C:\Movies\intro.swf" width="400" height="300)" + kPlugin
            + "\r\n</object>";
    // The two tags treat an empty size differently: object leaves width and height out, embed
    // writes them with empty values. The empty movie gives the bare file prefix in both places.
    QTest::newRow("untouched") << QString() << QString() << QString() << QString() << kNoCommon
                               << object + ">\r\n<param name=\"movie\" value=\"file:///\" />\r\n" + quality
            + R"(<embed src="file:///" width="" height=")" + kPlugin + "\r\n</object>";
    // Class, id and style go on the object and are not repeated on embed. The missing height again
    // shows in embed alone, as an empty value.
    QTest::newRow("width only; relative location")
        << QStringLiteral("movies/intro.swf") << QString() << QStringLiteral("50") << QString()
        << QStringList { QStringLiteral("c"), QStringLiteral("i"), QStringLiteral("s") }
        << object
            + R"( width="50" class="c" id="i" style="s">)"
              "\r\n"
              R"(<param name="movie" value="file:///movies/intro.swf" />)"
              "\r\n"
            + quality + R"(<embed src="file:///movies/intro.swf" width="50" height=")" + kPlugin + "\r\n</object>";
    // The field holds the bare path and composing adds the prefix. The path's own leading slash
    // serves as the third, following the same rule as fileAddress.
    QTest::newRow("picked path gets the prefix once")
        << QStringLiteral("/home/u/intro.swf") << QString() << QString() << QStringLiteral("9") << kNoCommon
        << object
            + R"( height="9">)"
              "\r\n"
              R"(<param name="movie" value="file:///home/u/intro.swf" />)"
              "\r\n"
            + quality + R"(<embed src="file:///home/u/intro.swf" width="" height="9)" + kPlugin + "\r\n</object>";
}

void TestCoreElements::flash()
{
    QFETCH(QString, movie);
    QFETCH(QString, title);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, markup);
    // Width and height are passed on as text, so an empty field stays distinct from 0.
    const TagPair tags = composeFlash({ movie, title, width, height, common(fields) });
    QCOMPARE(tags.StartTag, markup);
    QVERIFY(tags.EndTag.isEmpty());
}

// This main starts a QCoreApplication and no window system, so the compose functions have to work
// without widgets for the test to run.
QTEST_GUILESS_MAIN(TestCoreElements)
#include "tst_core_elements.moc"
