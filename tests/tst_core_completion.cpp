/*
 * Checks which completion list belongs to a caret position, and the tables and names such lists
 * are filled from. A request case goes through languageAt() first and hands the language found to
 * completionAt(), which returns the kind of list, what it is for and where the typed word starts.
 * The other tests call the helpers directly: the choice of a DTD table by public identifier, the
 * parser for table lines and the search for PHP variables around the caret. No test depends on
 * another.
 */
#include "core/completiondata.h"

#include <QTest>

// What a completion list offers at a place ("|" in each case's text), and the tables' lines.
class TestCompletionData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void request_data();
    void request();
    void dtdTable_data();
    void dtdTable();
    void tableLines();
    void phpVariables();
};

void TestCompletionData::request_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QByteArray>("text");
    // The kind is stored as an int, so the enum needs no metatype declaration; request() casts its
    // result the same way before comparing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail"); // the element, attribute or property the list is for
    QTest::addColumn<QByteArray>("typed"); // what the choice replaces

    using K = CompletionKind;
    QTest::newRow("element name") << "html" << QByteArray("<p><str|") << int(K::Elements) << "str" << QByteArray("str");
    // The element comes back in lower case although the page writes INPUT. The syntax is php, but
    // outside a PHP block the text still counts as markup.
    QTest::newRow("attribute of an element")
        << "php" << QByteArray("<INPUT name=\"a\" ty|") << int(K::Attributes) << "input" << QByteArray("ty");
    QTest::newRow("value in quotes") << "html" << QByteArray("<a target=\"_b|") << int(K::AttributeValues) << "a/target"
                                     << QByteArray("_b");
    // Even where nothing is offered, the word before the caret is reported as typed.
    QTest::newRow("text between tags") << "html" << QByteArray("<p>wor|") << int(K::None) << "" << QByteArray("wor");
    QTest::newRow("property after {") << "css" << QByteArray("a{col|") << int(K::CssProperties) << ""
                                      << QByteArray("col");
    QTest::newRow("property after ;") << "css" << QByteArray("a { color: red;\n  ma|") << int(K::CssProperties) << ""
                                      << QByteArray("ma");
    // The property is found across the blanks around the colon and returned in lower case. The
    // earlier colon in a:hover stands before the brace and must not be taken for the one that
    // starts a value.
    QTest::newRow("value after :") << "css" << QByteArray("a:hover { Display : fl|") << int(K::CssValues) << "display"
                                   << QByteArray("fl");
    // The closing brace puts the caret outside any rule, so this colon starts a pseudo-class and
    // not a value. The colon belongs to the typed text and is replaced along with it; for a
    // pseudo-element both colons are.
    QTest::newRow("pseudo-class in a selector")
        << "css" << QByteArray("}\na:ho|") << int(K::CssPseudos) << "" << QByteArray(":ho");
    QTest::newRow("pseudo-element") << "css" << QByteArray("p::be|") << int(K::CssPseudos) << "" << QByteArray("::be");
    QTest::newRow("at-rule") << "css" << QByteArray("@me|") << int(K::CssAtRules) << "" << QByteArray("@me");
    QTest::newRow("selector") << "css" << QByteArray("div.x|") << int(K::None) << "" << QByteArray("x");
    QTest::newRow("style element") << "html" << QByteArray("<style>\np { marg|") << int(K::CssProperties) << ""
                                   << QByteArray("marg");
    QTest::newRow("style attribute") << "html" << QByteArray("<p style=\"color: red; fo|") << int(K::CssProperties)
                                     << "" << QByteArray("fo");
    QTest::newRow("style attribute value")
        << "html" << QByteArray("<p style=\"float: l|") << int(K::CssValues) << "float" << QByteArray("l");
    QTest::newRow("PHP variable") << "php" << QByteArray("<?php $to|") << int(K::Php) << "" << QByteArray("$to");
    // A PHP block is recognised in a page whose syntax is html too.
    QTest::newRow("PHP function") << "html" << QByteArray("<?php echo str_re|") << int(K::Php) << ""
                                  << QByteArray("str_re");
    QTest::newRow("script") << "html" << QByteArray("<script>doc|") << int(K::None) << "" << QByteArray("doc");
    QTest::newRow("PHP single-quoted string")
        << "php" << QByteArray("<?php echo 'st|") << int(K::None) << "" << QByteArray("st");
    // In the page this reads "a \" st: the backslash keeps the second quote from closing the
    // string, so the caret is still inside it.
    QTest::newRow("PHP double-quoted string")
        << "php" << QByteArray("<?php echo \"a \\\" st|") << int(K::None) << "" << QByteArray("st");
    // A variable is the exception inside double quotes, where PHP replaces it by its value; plain
    // words there get no list.
    QTest::newRow("variable in a double-quoted string")
        << "php" << QByteArray("<?php echo \"a $to|") << int(K::Php) << "" << QByteArray("$to");
    QTest::newRow("PHP line comment") << "php" << QByteArray("<?php\n// st|") << int(K::None) << "" << QByteArray("st");
    // Where no list is offered the dollar sign is not part of the typed word, unlike in the PHP
    // variable cases, which expect "$to".
    QTest::newRow("PHP hash comment") << "php" << QByteArray("<?php\n# $to|") << int(K::None) << "" << QByteArray("to");
    QTest::newRow("PHP block comment") << "php" << QByteArray("<?php /* a\n st|") << int(K::None) << ""
                                       << QByteArray("st");
    // Each construct holds the opener of another one: // in a string, a quote in a block comment,
    // a quote in a line comment. If one of them were taken seriously the caret would seem to be in
    // a string or comment. The line break ends the last comment, so PHP names are offered again.
    QTest::newRow("PHP after a string and a comment")
        << "php" << QByteArray("<?php $a = 'x//'; /* ' */ // \"\n st|") << int(K::Php) << "" << QByteArray("st");
    // The opener lies about 96,000 bytes before the caret (6000 lines of 16 bytes), so a search
    // limited to a short stretch would miss it. The > and < in each line must not be mistaken for
    // tags either.
    QTest::newRow("far into a long PHP block")
        << "php" << (QByteArray("<?php\n") + QByteArray("$a->b = $c < 1;\n").repeated(6000) + "str_re|") << int(K::Php)
        << "" << QByteArray("str_re");
    // The reverse case: the last PHP mark is a closing one, again 96,000 bytes back (8000 lines of
    // 12 bytes), and the caret must count as markup.
    QTest::newRow("PHP block closed long ago")
        << "php" << (QByteArray("<?php $a = 1; ?>\n") + QByteArray("<p>text</p>\n").repeated(8000) + "<str|")
        << int(K::Elements) << "str" << QByteArray("str");
    // The name after "<?" is neither an element name nor PHP code yet.
    QTest::newRow("the PHP block's opener")
        << "html" << QByteArray("<?php|") << int(K::None) << "" << QByteArray("php");
    QTest::newRow("CSS comment") << "css" << QByteArray("a { /* col|") << int(K::None) << "" << QByteArray("col");
    QTest::newRow("CSS after a comment") << "css" << QByteArray("a { /* x */ col|") << int(K::CssProperties) << ""
                                         << QByteArray("col");
    QTest::newRow("comment in a style element")
        << "html" << QByteArray("<style>\np { /* marg|") << int(K::None) << "" << QByteArray("marg");
}

void TestCompletionData::request()
{
    QFETCH(QString, syntax);
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QByteArray, typed);
    // The bar only marks the caret. Once it is removed, its index is the caret's offset in the
    // text, so the pieces must be built after the removal. The first bar counts, so a case cannot
    // use one in its own text before the caret.
    const qsizetype at = text.indexOf('|');
    text.remove(at, 1);
    const TextPieces pieces(text);
    const CompletionRequest r = completionAt(languageAt(syntax, pieces, at), pieces, at);
    QCOMPARE(int(r.kind), kind);
    // Which field carries the detail depends on the kind: the element for element and attribute
    // lists, element and attribute joined by a slash for values, the property for the rest.
    const QString got = r.kind == CompletionKind::Elements || r.kind == CompletionKind::Attributes ? r.element
        : r.kind == CompletionKind::AttributeValues ? r.element + u'/' + r.attribute
                                                    : r.property;
    // For None the other fields carry no promise, so they are not compared; the typed word below
    // is checked for each kind.
    if (kind != int(CompletionKind::None)) {
        QCOMPARE(got, detail);
    }
    QCOMPARE(text.mid(r.wordStart, at - r.wordStart), typed);
}

void TestCompletionData::dtdTable_data()
{
    QTest::addColumn<QByteArray>("publicId");
    QTest::addColumn<QString>("table");
    QTest::newRow("XHTML 1.0 Strict") << QByteArray("-//W3C//DTD XHTML 1.0 Strict//EN") << "dtd-xhtml1-strict";
    QTest::newRow("XHTML 1.1") << QByteArray("-//W3C//DTD XHTML 1.1//EN") << "dtd-xhtml11";
    // The strict HTML 4.01 identifier does not contain the word Strict, so it cannot be recognised
    // by that word. The HTML 4.01 types share the tables of their XHTML 1.0 counterparts.
    QTest::newRow("HTML 4.01 Strict") << QByteArray("-//W3C//DTD HTML 4.01//EN") << "dtd-xhtml1-strict";
    QTest::newRow("HTML 4.01 Transitional")
        << QByteArray("-//W3C//DTD HTML 4.01 Transitional//EN") << "dtd-xhtml1-transitional";
    QTest::newRow("HTML 4.01 Frameset") << QByteArray("-//W3C//DTD HTML 4.01 Frameset//EN") << "dtd-xhtml1-frameset";
    // An empty table name stands for the HTML data: for a type without a table here, and below for
    // a page without a public identifier.
    QTest::newRow("XHTML Mobile: HTML data") << QByteArray("-//WAPFORUM//DTD XHTML Mobile 1.0//EN") << "";
    QTest::newRow("HTML5: HTML data") << QByteArray() << "";
}

void TestCompletionData::dtdTable()
{
    QFETCH(QByteArray, publicId);
    QFETCH(QString, table);
    QCOMPARE(dtdTableFor(publicId), table);
}

void TestCompletionData::tableLines()
{
    // Fields are separated by tabs, and the first one tells what the line describes: E, A, P, @ or
    // a colon. Values within a field are separated by blanks. Values and descriptions may be
    // empty, as for id and @media, and the last line, which has no tabs, must not disturb the
    // others.
    const CompletionTable t = parseCompletionTable("E\ta\tThe link.\nA\ta\ttarget\t_self _blank _self\tWhere.\n"
                                                   "A\t*\tid\t\t\nP\tfloat\tleft right\tFloats.\n@\t@media\t\n"
                                                   ":\t:hover\tHovered.\nbroken line\n");
    QCOMPARE(t.elements.size(), 1);
    QCOMPARE(t.elements.first().description, QString("The link."));
    // The line names _self twice; the value is kept once, at its first place.
    QCOMPARE(t.attributes.value("a").first().values, QStringList({ "_self", "_blank" }));
    // Attributes are looked up by element name, and the star is a key like any other.
    QCOMPARE(t.attributes.value("*").first().name, QString("id"));
    QCOMPARE(t.properties.first().values, QStringList({ "left", "right" }));
    QCOMPARE(t.atRules.first().name, QString("@media"));
    // The typed start is compared without regard to case, while the names come back as the table
    // spells them.
    QCOMPARE(namesStartingWith(t.pseudos, ":HO"), QStringList({ ":hover" }));
}

void TestCompletionData::phpVariables()
{
    const QByteArray text = "<?php $total = $a1 + $_GET['x']; $t|; $9x; $Total; ?>";
    const qsizetype at = text.indexOf('|');
    QByteArray bytes = text;
    bytes.remove(at, 1);
    // The $t being typed at the caret is not offered, and $9x is no variable because a name cannot
    // start with a digit. $Total and $total stay apart, as PHP tells them apart. The order follows
    // character codes: T, then the underscore, then the small letters a and t.
    QCOMPARE(phpVariablesNear(TextPieces(bytes), at, 1000), QStringList({ "$Total", "$_GET", "$a1", "$total" }));
}

QTEST_GUILESS_MAIN(TestCompletionData)
#include "tst_core_completion.moc"
