/*
 * Checks the parts of a site search that work on names, bytes and counts and touch no disk. The
 * first tests decide by name which files and folders are taken. The next ones give LinePlacer a
 * text and ask for the line, the column and the excerpt shown for a match; one placer serves a
 * whole text and is asked in ascending order. The last test fixes the wording of the summary and
 * of the lists shown for replacing.
 */
#include "core/sitefiles.h"
#include "core/sitehits.h"

#include <QTest>

// The pure rules of a site search: which files it reads, where a match sits on its line, and
// what the results panel and Replace in Files say.
class TestCoreSiteFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void patterns_data();
    void patterns();
    void leftOut_data();
    void leftOut();
    void placing_data();
    void placing();
    void placesInOrderOnOneLine();
    void texts();
};

void TestCoreSiteFiles::patterns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("fits");
    const QString site = defaultFilePatterns();
    QTest::newRow("html fits the default") << site << QByteArray("index.html") << true;
    QTest::newRow("js fits the default") << site << QByteArray("app.min.js") << true;
    QTest::newRow("a text file does not") << site << QByteArray("notes.txt") << false;
    // Patterns are compared with regard to case, so the capitals fail even though index.html fits.
    QTest::newRow("case counts") << site << QByteArray("INDEX.HTML") << false;
    // A pattern has to cover the whole name; .html in the middle does not count.
    QTest::newRow("an extension inside the name is no extension") << site << QByteArray("page.html.bak") << false;
    QTest::newRow("commas and blanks separate too") << "*.css, *.php  *.inc" << QByteArray("x.inc") << true;
    // page10 has two characters where the question mark allows exactly one.
    QTest::newRow("question mark is one character") << "page?.php" << QByteArray("page10.php") << false;
    QTest::newRow("a set") << "page[0-9].php" << QByteArray("page7.php") << true;
    // This field holds separators only and so gives no pattern at all, which means no restriction.
    QTest::newRow("an empty field takes every file") << "  ; " << QByteArray("README") << true;
    // A leading dot has to be matched by a dot in the pattern, as in a shell.
    QTest::newRow("a star does not take a leading dot") << "*" << QByteArray(".htaccess") << false;
}

void TestCoreSiteFiles::patterns()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, name);
    QFETCH(bool, fits);
    QCOMPARE(fitsFilePatterns(name, parseFilePatterns(field)), fits);
}

void TestCoreSiteFiles::leftOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("leftOut");
    QTest::newRow(".git") << ".git" << true << true;
    QTest::newRow("hidden file") << ".env" << false << true;
    QTest::newRow("node_modules folder") << "node_modules" << true << true;
    // The rule for node_modules applies to folders only, while the leading dot counts for files
    // and folders alike.
    QTest::newRow("a file called node_modules stays") << "node_modules" << false << false;
    QTest::newRow("a name with a dot inside stays") << "main.css" << false << false;
    QTest::newRow("a folder") << "images" << true << false;
}

void TestCoreSiteFiles::leftOut()
{
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    QFETCH(bool, leftOut);
    QCOMPARE(isLeftOutByName(name, isFolder), leftOut);
}

void TestCoreSiteFiles::placing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("match");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("first line") << QByteArray("a x b\nc") << QByteArray("x") << 1LL << 3LL << QByteArray("a x b");
    QTest::newRow("after LF") << QByteArray("a\nb x\n") << QByteArray("x") << 2LL << 3LL << QByteArray("b x");
    QTest::newRow("CR LF is one line end")
        << QByteArray("a\r\n\r\nx") << QByteArray("x") << 3LL << 1LL << QByteArray("x");
    // The CR at the end of the text is left out of the shown line, like other line ends.
    QTest::newRow("a lone CR ends a line")
        << QByteArray("a\rb\rcx\r") << QByteArray("x") << 3LL << 2LL << QByteArray("cx");
    // Tab stops are 8 apart, as placing() asks, so they lie in columns 1, 9 and 17. The first tab
    // leads to 9, a and b fill 9 and 10, and the second tab goes on to 17.
    QTest::newRow("a tab goes to the next stop")
        << QByteArray("\tab\tx") << QByteArray("x") << 1LL << 17LL << QByteArray("\tab\tx");
    // The four letters fill columns 1 to 4 and the blank column 5, so x is in column 6, although
    // six bytes stand before it.
    QTest::newRow("a character of several bytes is one column")
        << QByteArray("caf\xc3\xa9 x") << QByteArray("x") << 1LL << 6LL << QByteArray("caf\xc3\xa9 x");
}

void TestCoreSiteFiles::placing()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, match);
    QFETCH(qint64, line);
    QFETCH(qint64, column);
    QFETCH(QByteArray, shown);
    const qint64 start = text.indexOf(match);
    LinePlacer placer(text, 8);
    const SiteHit hit = placer.place(start, start + match.size());
    QCOMPARE(hit.line, line);
    QCOMPARE(hit.column, column);
    QCOMPARE(hit.lineText, shown);
    // shownFrom and shownTo count bytes within the excerpt, not in the text, and must cut out
    // exactly the match.
    QCOMPARE(hit.lineText.mid(hit.shownFrom, hit.shownTo - hit.shownFrom), match);
}

// Matches met one after another on a line of megabytes: each is placed from the one before, and
// only the part of the line around it is kept, cut where a character starts.
void TestCoreSiteFiles::placesInOrderOnOneLine()
{
    QByteArray text = "x\n";
    for (int i = 0; i < 100000; ++i) {
        text += "\xc3\xa9word ";
    }
    text += "\n";
    LinePlacer placer(text, 8);
    qint64 column = 0;
    for (qint64 at = text.indexOf("word"); at >= 0; at = text.indexOf("word", at + 1)) {
        const SiteHit hit = placer.place(at, at + 4);
        QCOMPARE(hit.line, 2);
        // The accented letter is in column 1 of each group and the word starts in column 2, so the
        // matches are in columns 2, 8, 14 and so on.
        QCOMPARE(hit.column, column + 2);
        column += 6;
        // The excerpt may exceed the limit by up to four bytes, the length of the longest UTF-8
        // character.
        QVERIFY(hit.lineText.size() <= LinePlacer::kShownBytes + 4);
        QCOMPARE(hit.lineText.mid(hit.shownFrom, 4), QByteArray("word"));
        // Bytes of the form 10xxxxxx continue a UTF-8 character; an excerpt starting with one
        // would begin in the middle of a letter.
        QVERIFY((static_cast<unsigned char>(hit.lineText.at(0)) & 0xC0) != 0x80);
    }
    // 100,000 groups of 6 columns: this also proves that the loop met each match.
    QCOMPARE(column, 600000);
}

void TestCoreSiteFiles::texts()
{
    using S = SiteSearchState;
    // The arguments are matches, files, skipped files and state. "No matches" is kept for a
    // finished search; a running or cancelled one states its zero counts, since more might have
    // been found. Skipped files are named only if there are any.
    QCOMPARE(siteSearchSummary(0, 0, 0, S::Done), QStringLiteral("No matches"));
    QCOMPARE(siteSearchSummary(1, 1, 0, S::Done), QStringLiteral("1 match in 1 file"));
    QCOMPARE(siteSearchSummary(12, 3, 2, S::Done), QStringLiteral("12 matches in 3 files, 2 skipped"));
    QCOMPARE(siteSearchSummary(0, 0, 0, S::Running), QStringLiteral("Searching\u2026 0 matches in 0 files"));
    QCOMPARE(siteSearchSummary(0, 0, 1, S::Cancelled), QStringLiteral("Cancelled: 0 matches in 0 files, 1 skipped"));
    const QList<QPair<QString, qint64>> files { { QStringLiteral("index.html"), 5 },
        { QStringLiteral("css/a.css"), 1 } };
    // Only the beginning is compared, because the preview text goes on after the list. The total
    // of 6 is the sum of the counts per file.
    QVERIFY(replacePreviewText(files).startsWith(
        QStringLiteral("6 matches in 2 files will be replaced:\n\nindex.html: 5\ncss/a.css: 1\n")));
    QList<QPair<QString, qint64>> many;
    // Two files more than are listed. The texts below hold the numbers 32 and p29, so they fit a
    // limit of 30 and have to change along with it.
    for (int i = 0; i < kListedFiles + 2; ++i) {
        many.append({ QStringLiteral("p%1.html").arg(i), 1 });
    }
    const QString manyText = replacePreviewText(many);
    QVERIFY(manyText.startsWith(QStringLiteral("32 matches in 32 files will be replaced:\n\np0.html: 1\n")));
    QVERIFY(manyText.contains(QStringLiteral("\np29.html: 1\n\u2026 and 2 more files\n")));
    QVERIFY(!manyText.contains(QStringLiteral("p30.html")));
    // Here the whole text is compared: the list ends without a line break.
    QCOMPARE(replacedFilesText(files),
        QStringLiteral("6 matches replaced in 2 files, saved:\n\nindex.html: 5\ncss/a.css: 1"));
}

QTEST_GUILESS_MAIN(TestCoreSiteFiles)
#include "tst_core_sitefiles.moc"
