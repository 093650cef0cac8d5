/*
 * Checks how a typed file name gets its extension, as string rules alone with no dialog opened. A
 * filter goes through filterExtension, and nameWithExtension then adds the result to the name or
 * leaves the name alone; the rows cover both halves together, so a failing row may come from
 * either. firstFilter is checked apart, cutting one entry from a list joined by ;;.
 */
#include "core/savename.h"

#include <QTest>

// The name a save dialog writes: the chosen filter's first extension is added to a name typed
// without one.
class TestSaveName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedName_data();
    void savedName();
    void firstFilterOfList();
};

void TestSaveName::savedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    const QString html = QStringLiteral("HTML Document (*.html *.htm)");
    QTest::newRow("no extension, HTML chosen") << "/d/page" << html << "/d/page.html";
    QTest::newRow("no extension, PHP chosen") << "/d/page"
                                              << "PHP (*.php)"
                                              << "/d/page.php";
    QTest::newRow("the filter's other extension typed") << "/d/page.htm" << html << "/d/page.htm";
    QTest::newRow("another extension typed") << "/d/page.txt" << html << "/d/page.txt";
    // A dot inside the last path component counts as an extension already: .v2 is not in the
    // filter, yet nothing is added.
    QTest::newRow("a dot inside the name") << "/d/page.v2" << html << "/d/page.v2";
    QTest::newRow("a dot in a folder only") << "/d.x/page" << html << "/d.x/page.html";
    QTest::newRow("a hidden name") << "/d/.page" << html << "/d/.page";
    QTest::newRow("All Files chosen") << "/d/page"
                                      << "All Files (*)"
                                      << "/d/page";
    // A pattern gives an extension only when it is one literal piece: .b?k here and .tar.gz below
    // yield none, so the name stays as typed.
    QTest::newRow("a filter of wildcards") << "/d/page"
                                           << "Backups (*.b?k)"
                                           << "/d/page";
    QTest::newRow("a filter of two dots") << "/d/page"
                                          << "Archives (*.tar.gz)"
                                          << "/d/page";
    QTest::newRow("patterns without a caption") << "/d/page"
                                                << "*.css *.scss"
                                                << "/d/page.css";
    QTest::newRow("a caption with brackets") << "/d/page"
                                             << "Style (sheet) (*.css)"
                                             << "/d/page.css";
    // The lone surrogate U+DCE9 must come through unchanged; a trip through UTF-8 would replace it
    // and the name would mean another file.
    QTest::newRow("a name that is not UTF-8")
        << QStringLiteral(u"/d/p\xdce9") << html << QStringLiteral(u"/d/p\xdce9.html");
    // An empty name must stay empty, or cancelling would produce a file called .html.
    QTest::newRow("no name: cancelled") << QString() << html << QString();
    QTest::newRow("a folder") << "/d/" << html << "/d/";
}

void TestSaveName::savedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QCOMPARE(nameWithExtension(typed, filterExtension(filter)), saved);
}

void TestSaveName::firstFilterOfList()
{
    QCOMPARE(firstFilter(QStringLiteral("HTML Document (*.html *.htm);;PHP (*.php);;All Files (*)")),
        QStringLiteral("HTML Document (*.html *.htm)"));
    QCOMPARE(firstFilter(QStringLiteral("All Files (*)")), QStringLiteral("All Files (*)"));
    QCOMPARE(firstFilter(QString()), QString());
}

QTEST_GUILESS_MAIN(TestSaveName)
#include "tst_core_savename.moc"
