/*
 * Exercises the file search without a main window. Before a test or data row, init() builds a
 * fresh small site in a temporary git work tree; search() runs a SiteQuery over it to the end and
 * flattens the results into strings that a test compares whole. Results come by signal, so the
 * engine tests connect and set up their spies before start() and then wait in the event loop. The
 * last two tests take the editor as the reference instead: the same bytes go into a
 * DocumentEditor, and the search must give the same byte ranges, lines and columns.
 */
#include "platform/bytesearch.h"
#include "platform/documenteditor.h"
#include "platform/filestamp.h"
#include "platform/sitedocuments.h"
#include "platform/sitesearch.h"
#include "platform/sitewalk.h"
#include "tests/testfiles.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The search of a whole site off the user-interface thread, on a small site: what it finds with
// each option, which files it leaves out or skips, open documents searched in their text now,
// and the same matches as the find bar meets in the editor.
class TestSiteSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void results_data();
    void results();
    void skipsFilesThatAreNotText();
    void ignoreFilesOnlyInsideAWorkTree();
    void openDocumentSearchedInItsText();
    void newSearchEndsTheOneBefore();
    void sameMatchesAsTheEditor_data();
    void sameMatchesAsTheEditor();
    void placedAsTheStatusBarCounts_data();
    void placedAsTheStatusBarCounts();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void put(const QString &name, const QByteArray &text);
    // Runs a search to its end; returns "file:line:column" for every match, in the tree's order, and
    // the skipped files as "file: reason".
    QStringList search(SiteQuery query, QStringList *skipped = nullptr);

    // Replaced by init() for each test and data row; the assignment deletes the folder before it,
    // so what one test adds, such as the 300 files under many/, never reaches the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSiteSearch::put(const QString &name, const QByteArray &text)
{
    // Creates the missing parent folders first, so a name such as "node_modules/lib/index.js" can
    // be written straight away.
    QDir().mkpath(QFileInfo(path(name)).path());
    writeAll(path(name), text);
}

// Each file stands for one rule of the search: a tab before the match, a NUL byte, hidden names,
// node_modules, ignored names, mixed line ends. The expected positions below are counted from
// these texts, so an edit here shifts them. A failed check in init() keeps the test function from
// running.
void TestSiteSearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    put("index.html", "<p>Hello world</p>\nhello World\r\nhelloworld hello-world\n");
    put("about.htm", "\t<h1>hello</h1>\n");
    put("css/site.css", "body { color: red } /* Hello */\n");
    put("js/app.js", "var hello = 1;\n");
    put("notes.txt", "hello from a text file\n");
    // The helper has to keep the NUL; a plain conversion from a char pointer would end at it and
    // leave the ordinary text "hello".
    put("picture.html", bytes("hello\0binary\n"));
    put(".hidden/page.html", "hello hidden\n");
    put(".secret.html", "hello dot file\n");
    put("node_modules/lib/index.js", "hello module\n");
    put("build/out.html", "hello built\n");
    put("draft.html", "hello draft\n");
    // One folder rule and one file rule. They take effect only because git init below makes the
    // folder a work tree.
    put(".gitignore", "build/\ndraft.html\n");
    QProcess git;
    git.start(QStringLiteral("git"), { QStringLiteral("init"), QStringLiteral("-q"), m_dir->path() });
    QVERIFY(git.waitForFinished());
    QCOMPARE(git.exitCode(), 0);
}

QStringList TestSiteSearch::search(SiteQuery query, QStringList *skipped)
{
    // The query is a copy, so the caller's folder stays empty and the same query can be used again
    // for the whole site.
    if (query.folder.isEmpty()) {
        query.folder = m_dir->path();
    }
    SiteSearch engine;
    QList<SiteFileResult> all;
    connect(&engine, &SiteSearch::found, this, [&all](const QList<SiteFileResult> &r) { all += r; });
    QSignalSpy finished(&engine, &SiteSearch::finished);
    engine.start(query);
    // wait() counts only a signal that arrives after it begins, so this relies on start()
    // returning before the search reports its end. On a timeout the returned text matches no
    // expected list and shows up in the failed comparison.
    if (!finished.wait(10000)) {
        return { QStringLiteral("(search did not finish)") };
    }
    // Batches are put in order by the number each result carries, so the expected lists don't
    // depend on the order of arrival.
    std::sort(
        all.begin(), all.end(), [](const SiteFileResult &a, const SiteFileResult &b) { return a.order < b.order; });
    QStringList hits;
    qint64 matches = 0;
    for (const SiteFileResult &r : std::as_const(all)) {
        const QString name = QDir(query.folder).relativeFilePath(r.file.path);
        matches += r.matches;
        for (const SiteHit &hit : r.file.hits) {
            hits << QStringLiteral("%1:%2:%3").arg(name).arg(hit.line).arg(hit.column);
        }
        if (skipped && !r.skipped.isEmpty()) {
            *skipped << name + QStringLiteral(": ") + r.skipped;
        }
    }
    // The totals the panel shows agree with what came.
    if (engine.matchCount() != matches || engine.matchCount() != hits.size()) {
        hits << QStringLiteral("(totals differ)");
    }
    return hits;
}

// Lines and columns count from 1, and a tab advances to the next stop of 8: in about.htm the tab
// fills columns 1 to 8, "<h1>" takes 9 to 12, and "hello" starts at 13.
void TestSiteSearch::results_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QStringList>("hits");
    const QString site = QStringLiteral("*.html;*.htm;*.css;*.php;*.js");
    QTest::newRow("text, any case: folders first, then files by name")
        << QByteArray("hello") << false << false << false << site
        << QStringList { "css/site.css:1:24", "js/app.js:1:5", "about.htm:1:13", "index.html:1:4", "index.html:2:1",
               "index.html:3:1", "index.html:3:12" };
    QTest::newRow("match case") << QByteArray("Hello") << true << false << false << site
                                << QStringList { "css/site.css:1:24", "index.html:1:4" };
    QTest::newRow("whole word: helloworld is no match, hello-world is")
        << QByteArray("hello") << false << true << false << QStringLiteral("*.html")
        << QStringList { "index.html:1:4", "index.html:2:1", "index.html:3:12" };
    QTest::newRow("regular expression, word start, any case")
        << QByteArray("\\<hello[ -]w") << false << false << true << site
        << QStringList { "index.html:1:4", "index.html:2:1", "index.html:3:12" };
    QTest::newRow("regular expression, match case, end of line")
        << QByteArray("[a-z]+$") << true << false << true << QStringLiteral("*.html")
        << QStringList { "index.html:2:8", "index.html:3:18" };
    // A comma with a space separates patterns as the semicolon does in the other rows.
    QTest::newRow("patterns choose the files")
        << QByteArray("hello") << false << false << false << QStringLiteral("*.txt, *.css")
        << QStringList { "css/site.css:1:24", "notes.txt:1:1" };
}

void TestSiteSearch::results()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, regex);
    QFETCH(QString, patterns);
    QFETCH(QStringList, hits);
    SiteQuery query;
    query.filePatterns = patterns;
    // The values are taken by position: text, match case, whole word, regular expression.
    query.pattern = { text, matchCase, wholeWord, regex };
    QCOMPARE(search(query), hits);
}

// A file with a NUL byte, as Open judges it, and a file over the size limit are skipped and
// counted; what they hold is not searched.
void TestSiteSearch::skipsFilesThatAreNotText()
{
    // 5000 spaces and "hello\n" make 5006 bytes, over the limit of 4096 set below, which the
    // reason shows as 4.0 kB.
    put("big.html", QByteArray(5000, ' ') + "hello\n");
    SiteQuery query;
    query.filePatterns = QStringLiteral("*.html");
    query.pattern.text = "hello";
    query.sizeLimit = 4096;
    QStringList skipped;
    const QStringList hits = search(query, &skipped);
    QCOMPARE(skipped, (QStringList { "big.html: larger than 4.0 kB", "picture.html: not text" }));
    QVERIFY(!hits.join(' ').contains("picture") && !hits.join(' ').contains("big"));
    QCOMPARE(hits.size(), 4);
}

// What .gitignore names is left out inside a git work tree, also when the search starts in a
// folder below its top, but not inside an ignored folder searched by name; a folder that is in
// no work tree has no ignore files.
void TestSiteSearch::ignoreFilesOnlyInsideAWorkTree()
{
    put("sub/draft.html", "hello again\n");
    put("sub/keep.html", "hello kept\n");
    SiteQuery query;
    query.pattern.text = "hello";
    query.filePatterns = QStringLiteral("*.html");
    QCOMPARE(search(query),
        (QStringList { "sub/keep.html:1:1", "index.html:1:4", "index.html:2:1", "index.html:3:1", "index.html:3:12" }));
    // The rule for draft.html stands in the parent folder, so sub/draft.html drops out only if the
    // search looks above the folder it starts in.
    query.folder = path("sub");
    QCOMPARE(search(query), QStringList { "keep.html:1:1" });
    query.folder = path("build");
    QCOMPARE(search(query), QStringList { "out.html:1:1" });

    // Without .git the same .gitignore has no effect, and both ignored files turn up. Hidden names
    // stay out, as that rule doesn't depend on git.
    QVERIFY(QDir(path(".git")).removeRecursively());
    query.folder = m_dir->path();
    const QStringList outside = search(query);
    QVERIFY2(
        outside.contains("draft.html:1:1") && outside.contains("build/out.html:1:1"), qPrintable(outside.join(' ')));
    QVERIFY(!outside.join(' ').contains("hidden") && !outside.join(' ').contains("secret"));
    QStringList walked;
    // Walks the folder directly because the "*.html" pattern would hide a visit to node_modules,
    // which holds just a .js file.
    walkSite(m_dir->path(), [&walked](const SiteEntry &e) { walked << e.name; });
    QVERIFY(!walked.contains(".git") && !walked.contains("node_modules") && !walked.contains(".hidden"));
}

// The text given for an open document is searched in place of its file, found by the file's
// identity whatever name it goes by.
void TestSiteSearch::openDocumentSearchedInItsText()
{
    // Device and inode together identify the file, so the text below is tied to index.html without
    // giving its path.
    const FileStamp stamp = stampOfPath(path("index.html"));
    SiteQuery query;
    query.pattern.text = "zebra";
    query.openTexts.append({ static_cast<quint64>(stamp.device), static_cast<quint64>(stamp.inode), "a\nb zebra\n" });
    QCOMPARE(search(query), QStringList { "index.html:2:3" });
    // The file on disk still holds "Hello world" on its first line, so an empty result shows that
    // it was not read in place of the given text.
    query.pattern.text = "Hello world";
    QCOMPARE(search(query), QStringList());
}

// A search started while one runs ends it: nothing of the first arrives afterwards.
void TestSiteSearch::newSearchEndsTheOneBefore()
{
    // Enough files, about 2 kB each, for the first search to have work left when the second
    // starts.
    for (int i = 0; i < 300; ++i) {
        put(QStringLiteral("many/p%1.html").arg(i), QByteArray(2000, 'a') + "needle\n");
    }
    SiteSearch engine;
    QStringList names;
    connect(&engine, &SiteSearch::found, this, [&names](const QList<SiteFileResult> &r) {
        for (const SiteFileResult &f : r) {
            if (f.matches > 0) {
                names << QFileInfo(f.file.path).fileName();
            }
        }
    });
    QSignalSpy finished(&engine, &SiteSearch::finished);
    SiteQuery query;
    query.folder = m_dir->path();
    query.pattern.text = "needle";
    engine.start(query);
    query.pattern.text = "Hello world";
    engine.start(query);
    QVERIFY(finished.wait(10000));
    // Gives late results of the first search time to arrive; without the pause they could come
    // after the checks and go unnoticed.
    QTest::qWait(50);
    QCOMPARE(names.join(QLatin1Char(' ')), QStringLiteral("index.html"));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(engine.matchCount(), 2);
}

// The mixed text joins what could make two engines disagree: an accented letter as one character
// and as a letter with a combining mark, CR LF, lone CR and LF, an empty line, and a byte that is
// not UTF-8. The rows for "^" and "^$" match no characters, so an engine must step on by itself
// after such a match.
void TestSiteSearch::sameMatchesAsTheEditor_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("regex");
    const QByteArray mixed = "caf\xc3\xa9 Caf\xc3\x89 cafe\xcc\x81\r\n\r\nx.y x_y (x) \xe2\x80\x94x\xe2\x80\x94 \xff"
                             "x\rend x\n";
    QTest::newRow("text, any case, every script") << mixed << QByteArray("caf\xc3\xa9") << false << false << false;
    QTest::newRow("whole word around punctuation") << mixed << QByteArray("x") << true << true << false;
    QTest::newRow("whole word of punctuation") << mixed << QByteArray(".") << true << true << false;
    QTest::newRow("expression: start and end of every line") << mixed << QByteArray("^") << true << false << true;
    QTest::newRow("expression: empty lines") << mixed << QByteArray("^$") << true << false << true;
    QTest::newRow("expression: words") << mixed << QByteArray("\\<[a-z]+\\>") << false << false << true;
    QTest::newRow("expression: any character, whole word") << mixed << QByteArray(".") << true << true << true;
    QTest::newRow("expression: a byte that is not UTF-8") << mixed << QByteArray("\\xffx") << true << false << true;
    QByteArray longLine = "x\n";
    // 20000 times 7 bytes gives one line of 140,000 bytes with two matches in each group; the "ab"
    // after it shows that the search goes on past the long line.
    for (int i = 0; i < 20000; ++i) {
        longLine += "ab abb ";
    }
    QTest::newRow("expression on a line of 140 KB") << longLine + "\nab\n"
                                                    << QByteArray("ab+") << false << false << true;
}

// The file search meets exactly the matches the find bar's engine meets in the editor.
void TestSiteSearch::sameMatchesAsTheEditor()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, regex);
    const SearchPattern pattern { text, matchCase, wholeWord, regex };
    DocumentEditor editor;
    editor.loadBytes(document);
    QList<qint64> inEditor;
    forEachMatch(&editor, pattern, 0, editor.length(), false, [&inEditor](const TextMatch &m) {
        // Start and end go into one flat list of byte positions, so a match of the wrong length
        // fails as well as a misplaced one.
        inEditor << m.start << m.end;
        return true;
    });
    QList<qint64> inBytes;
    ByteSearcher searcher(pattern);
    QVERIFY(searcher.forEachMatch(document, [&inBytes](const TextMatch &m) {
        inBytes << m.start << m.end;
        return true;
    }));
    // Two empty lists would compare equal and prove nothing, so a row has to match at least once.
    QVERIFY(!inEditor.isEmpty());
    QCOMPARE(inBytes, inEditor);
}

// The letter x marks the places to compare. It is ASCII and never part of a longer UTF-8 sequence,
// so a byte search finds it reliably even among broken sequences. A new row needs at least three
// of them.
void TestSiteSearch::placedAsTheStatusBarCounts_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("latin-1 text") << QByteArray("caf\xe9 \xa9 2005 x\n\xb0x \xa0\tx\n");
    QTest::newRow("cut sequences") << QByteArray("\xe2\x82 x \xf0\x9f\x98 x \xc3x\r\n\xed\xa0\x80x");
    QTest::newRow("overlong and lone continuation bytes") << QByteArray("\xc0\xaf x\r\x80\x80\x80\tx\rx");
    QTest::newRow("valid characters of every width")
        << QByteArray("\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80 x\n\t\xe6\x97\xa5\tx \xef\xbf\xbf x");
}

// A match is placed on the line and column the status bar shows with the caret at its start,
// whatever bytes come before it on its line.
void TestSiteSearch::placedAsTheStatusBarCounts()
{
    QFETCH(QByteArray, document);
    DocumentEditor editor;
    editor.loadBytes(document);
    // Takes the tab width from the editor, since columns after a tab would differ if the two used
    // different stops.
    LinePlacer placer(document, editorTabWidth(&editor));
    int placed = 0;
    for (qint64 at = document.indexOf('x'); at >= 0; at = document.indexOf('x', at + 1)) {
        const SiteHit hit = placer.place(at, at + 1);
        // An empty range at the match's start puts the caret there, not at its end, which would be
        // one column further on.
        showMatchInEditor(&editor, at, at);
        QCOMPARE(hit.line, editor.caretRow());
        QCOMPARE(hit.column, editor.caretColumn());
        ++placed;
    }
    // Guards against a loop that compared nothing; the rows hold 3, 4, 3 and 3 marks.
    QVERIFY(placed >= 3);
}

QTEST_MAIN(TestSiteSearch)
#include "tst_sitesearch.moc"
