/*
 * Pins down the table of snippet buttons: which panel each button is on, in what order and with
 * what caption, which handler it is bound to, and what it inserts or which dialog it opens. Tests
 * either walk the whole table or pick an entry by button name through find(). Inserted texts are
 * compared byte for byte, line breaks and blanks included, because they end up in the user's
 * document. A change to the table has to be matched here on purpose.
 */
#include "core/snippets.h"

#include <QSet>
#include <QTest>

class TestSnippets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resetStyleSheet();
    void groups_data();
    void groups();
    void handlers();
    void texts_data();
    void texts();
};

namespace
{
// Searches the table from the start and returns the first entry with that button name, or null if
// there is none. The pointer leads to the table's own entry, not to a copy, so it relies on
// snippetTable() giving access to storage that outlasts the call.
const Snippet *find(const char *button)
{
    for (const Snippet &s : snippetTable()) {
        if (qstrcmp(s.button, button) == 0) {
            return &s;
        }
    }
    return nullptr;
}
}

void TestSnippets::resetStyleSheet()
{
    const QByteArray sheet(kResetStyleSheet);
    // The exact size catches even a single changed blank. The 30 breaks make 31 lines, since the
    // sheet does not end with one.
    QCOMPARE(sheet.size(), 499);
    QCOMPARE(sheet.count("\r\n"), 30);
    // Every break is a CR LF pair: no lone CR or LF.
    QCOMPARE(sheet.count('\r'), 30);
    // With as many CR and LF bytes as there are pairs, no byte of either kind is left over.
    QCOMPARE(sheet.count('\n'), 30);
    QVERIFY(sheet.startsWith("body,div,dl,dt,dd,ul,ol,li,h1,h2,h3,h4,h5,h6,pre,form,fieldset,input,textarea,p,"
                             "blockquote,th,td {\r\nmargin:0;\r\n"));
    QVERIFY(sheet.contains("\r\nq:before,q:after {\r\ncontent:'';\r\n}\r\n"));
    QVERIFY(sheet.endsWith("\r\nabbr,acronym {\r\nborder:0;\r\n}"));
    // The whole sheet is the start tag and the end tag is empty. The extra parentheses around the
    // TagPair are needed because the preprocessor would take the comma between the braces as a
    // separator of macro arguments.
    QCOMPARE(find("SpeedButton40")->tags(), (TagPair { sheet, QByteArray() }));
}

void TestSnippets::groups_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("buttons");
    // Turns one text with bars into a list. The bar is used because captions contain blanks and
    // slashes.
    auto split = [](const char *s) { return QString::fromLatin1(s).split(QLatin1Char('|')); };
    // The two lists run in parallel: the first caption belongs to button 7, the second to button
    // 8. Only the numbers are given, as groups() removes the common start of the names.
    QTest::newRow("Header") << "tool1"
                            << split("Title|Charset|Description|Keywords|FavIcon|RSS / XML|JS Source|CSS Source")
                            << split("7|8|9|10|11|12|36|37");
    // The numbers do not rise here: the order is that of the captions, with Strong on button 20
    // before Emphasis on 13.
    QTest::newRow("HTML") << "tool2"
                          << split("Strong|Emphasis|Underline|Division|Link|Image|Line Break|Paragraph|Flash|"
                                   "Bullet|Table|Span|Comment")
                          << split("20|13|16|22|19|14|15|21|23|24|25|26|27");
    QTest::newRow("Forms") << "tool3"
                           << split("Form|Textbox|Checkbox|Password|Radio|Button|Select|Textarea|File|Hidden|Fieldset")
                           << split("30|17|5|18|28|29|31|32|33|34|35");
    QTest::newRow("CSS") << "tool5"
                         << split("Tag|Class|Reset CSS|ID|Comment|IF = IE 6|IF <= IE 6|Inline Style|IF >= IE 6")
                         << split("38|39|40|41|42|43|44|45|46");
}

void TestSnippets::groups()
{
    QFETCH(QString, panel);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, buttons);
    QStringList gotCaptions, gotButtons;
    // Entries are collected in table order, so moving one within its panel fails the test just as
    // a wrong caption does.
    for (const Snippet &s : snippetTable()) {
        if (QLatin1String(s.panel) == panel) {
            gotCaptions << QString::fromLatin1(s.caption);
            gotButtons << QString::fromLatin1(s.button).remove(QStringLiteral("SpeedButton"));
        }
    }
    QCOMPARE(gotCaptions, captions);
    QCOMPARE(gotButtons, buttons);
}

// Four Forms buttons are bound to handlers numbered unlike the button; all others to their own.
void TestSnippets::handlers()
{
    // Only the exceptions are listed. For other buttons value() falls back to the button's name
    // plus Click, so SpeedButton30 must have SpeedButton30Click, while SpeedButton17 must have
    // SpeedButton2Click.
    const QHash<QByteArray, QByteArray> odd
        = { { "SpeedButton17", "SpeedButton2Click" }, { "SpeedButton18", "SpeedButton3Click" },
              { "SpeedButton28", "SpeedButton4Click" }, { "SpeedButton29", "SpeedButton6Click" } };
    QSet<QByteArray> handlers;
    for (const Snippet &s : snippetTable()) {
        const QByteArray button(s.button);
        QCOMPARE(QByteArray(s.handler), odd.value(button, button + "Click"));
        handlers.insert(s.handler);
    }
    // A set drops duplicates, so equal sizes mean that no two buttons share a handler.
    QCOMPARE(handlers.size(), snippetTable().size());
    // The handler numbers of these four give no hint of the dialog, so the dialog is checked by
    // its class name.
    QCOMPARE(QByteArray(dialogClassName(find("SpeedButton17")->dialog)), QByteArray("TfInsertTextbox"));
    QCOMPARE(QByteArray(dialogClassName(find("SpeedButton18")->dialog)), QByteArray("TfInsertPassword"));
    QCOMPARE(QByteArray(dialogClassName(find("SpeedButton28")->dialog)), QByteArray("TfInsertRadio"));
    QCOMPARE(QByteArray(dialogClassName(find("SpeedButton29")->dialog)), QByteArray("TfInsertButton"));
}

void TestSnippets::texts_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("startTag");
    QTest::addColumn<QByteArray>("endTag");
    QTest::addColumn<QByteArray>("dialog");
    // Without an end tag the snippet is a single piece of text; the empty last column means that
    // no dialog belongs to it.
    QTest::newRow("Charset") << QByteArray("SpeedButton8")
                             << QByteArray("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />")
                             << QByteArray() << QByteArray();
    QTest::newRow("RSS / XML") << QByteArray(
        "SpeedButton12") << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\" title=\"\" />")
                               << QByteArray() << QByteArray();
    QTest::newRow("JS Source, an empty src and no text")
        << QByteArray("SpeedButton36") << QByteArray("<script type=\"text/javascript\" src=\"\">")
        << QByteArray("</script>") << QByteArray();
    QTest::newRow("CSS Source") << QByteArray("SpeedButton37")
                                << QByteArray("<link rel=\"stylesheet\" type=\"text/css\" href=\"\" media=\"all\" />")
                                << QByteArray() << QByteArray();
    // The blanks inside the marks are part of the snippet; without them the comment's text would
    // touch the dashes.
    QTest::newRow("HTML comment keeps its spaces")
        << QByteArray("SpeedButton27") << QByteArray("<!-- ") << QByteArray(" -->") << QByteArray();
    QTest::newRow("CSS comment keeps its spaces")
        << QByteArray("SpeedButton42") << QByteArray("/* ") << QByteArray(" */") << QByteArray();
    QTest::newRow("Line Break") << QByteArray("SpeedButton15") << QByteArray("<br />") << QByteArray() << QByteArray();
    // The rule leaves an empty line between its braces and ends with a line break. RENAME is
    // inserted literally, here and in the class and ID rules.
    QTest::newRow("Tag rule") << QByteArray("SpeedButton38") << QByteArray("RENAME {\r\n\r\n}\r\n") << QByteArray()
                              << QByteArray();
    QTest::newRow("Class rule") << QByteArray("SpeedButton39") << QByteArray(".RENAME {\r\n\r\n}\r\n") << QByteArray()
                                << QByteArray();
    QTest::newRow("ID rule") << QByteArray("SpeedButton41") << QByteArray("#RENAME {\r\n\r\n}\r\n") << QByteArray()
                             << QByteArray();
    QTest::newRow("IF = IE 6") << QByteArray("SpeedButton43") << QByteArray("<!--[if IE 6]>")
                               << QByteArray("<![endif]-->") << QByteArray();
    QTest::newRow("IF <= IE 6") << QByteArray("SpeedButton44") << QByteArray("<!--[if lte IE 6]>")
                                << QByteArray("<![endif]-->") << QByteArray();
    QTest::newRow("IF >= IE 6") << QByteArray("SpeedButton46") << QByteArray("<!--[if gte IE 6]>")
                                << QByteArray("<![endif]-->") << QByteArray();
    // Five lines have four breaks between them, and unlike the rules above nothing follows the
    // last line.
    QTest::newRow("Inline Style, five lines, no break at the end")
        << QByteArray("SpeedButton45") << QByteArray("<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>")
        << QByteArray() << QByteArray();
    // Both tags are empty for a button that opens a dialog; the class name is what tells it from a
    // button without text.
    QTest::newRow("Division opens a dialog")
        << QByteArray("SpeedButton22") << QByteArray() << QByteArray() << QByteArray("TfInsertDiv");
    QTest::newRow("Fieldset opens a dialog")
        << QByteArray("SpeedButton35") << QByteArray() << QByteArray() << QByteArray("TfInsertFieldset");
}

void TestSnippets::texts()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, startTag);
    QFETCH(QByteArray, endTag);
    QFETCH(QByteArray, dialog);
    const Snippet *s = find(button.constData());
    // Ends the test at this point if the name is not in the table, before the pointer is used
    // below.
    QVERIFY(s);
    QCOMPARE(s->tags(), (TagPair { startTag, endTag }));
    // A QByteArray built from a null pointer is as empty as one built from "", so the comparison
    // holds whichever of the two stands for no dialog.
    QCOMPARE(QByteArray(dialogClassName(s->dialog)), dialog);
}

QTEST_GUILESS_MAIN(TestSnippets)
#include "tst_core_snippets.moc"
