#include "app/findbar.h"
#include "app/folderpane.h"
#include "app/sitesearchpanel.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <csignal>
#include <sys/resource.h>

// A whole site in the main window, driven as a user does: the folder pane from the command line,
// Find in Files from its key, and Replace in Files into open documents or onto disk.
class TestSite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void folderFromCommandLine();
    void paneFollowsTheDisk();
    void openFolderCommand();
    void cancelStopsTheSearch();
    void findInFilesAsAUser();
    void openModifiedDocumentSearchedInItsText();
    void replaceIntoDocumentsUndoneAndSaved();
    void replaceAndSaveKeepsAFileWhoseWriteFails();
    void replaceOnceInAFileTwoNamesReach();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void put(const QString &name, const QByteArray &text);
    bool startInFolder() { return m_app.start({ QStringLiteral("vellumark"), m_dir->path() }); }
    FolderPane *pane() const { return m_app.window()->findChild<FolderPane *>(QStringLiteral("FolderPane")); }
    SiteSearchPanel *panel() const
    {
        return m_app.window()->findChild<SiteSearchPanel *>(QStringLiteral("SiteSearchPanel"));
    }
    // The names the folder pane shows, each indented by its depth.
    QStringList treeRows() const;
    // Ctrl+Shift+F, the text typed, Enter; waits until the search is done.
    void findInFiles(const QString &text);
    // The match rows of the results, in order.
    QList<QListWidgetItem *> matchRows() const;

    MainWindowFixture m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSite::put(const QString &name, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path(name)).path());
    writeAll(path(name), text);
}

void TestSite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    put("index.html", "<h1>Home</h1>\n<p>one</p>\n<p>two</p>\n");
    put("about.html", "<h1>About</h1>\n<p>Contact</p>\n<p>Contact us</p>\n");
    put("css/site.css", "p { margin: 0 }\n");
    put(".hidden.html", "<p>hidden</p>\n");
    put("node_modules/x/index.js", "var p;\n");
    put("drafts/wip.html", "<p>draft</p>\n");
    put(".gitignore", "drafts/\n");
    QProcess git;
    git.start(QStringLiteral("git"), { QStringLiteral("init"), QStringLiteral("-q"), m_dir->path() });
    QVERIFY(git.waitForFinished());
    m_app.prepare();
}

void TestSite::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

QStringList TestSite::treeRows() const
{
    QStringList rows;
    QAbstractItemModel *model = pane()->Tree->model();
    std::function<void(const QModelIndex &, int)> visit = [&](const QModelIndex &parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            rows << QString(depth, QLatin1Char(' ')) + index.data().toString();
            visit(index, depth + 1);
        }
    };
    visit(QModelIndex(), 0);
    return rows;
}

void TestSite::findInFiles(const QString &text)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(panel()->FindText->hasFocus());
    panel()->FindText->selectAll();
    QTest::keyClicks(panel()->FindText, text);
    QTest::keyClick(panel()->FindText, Qt::Key_Return);
    QTRY_VERIFY(!panel()->isSearching());
}

QList<QListWidgetItem *> TestSite::matchRows() const
{
    QList<QListWidgetItem *> rows;
    for (int i = 0; i < panel()->Results->count(); ++i) {
        QListWidgetItem *row = panel()->Results->item(i);
        if (row->data(SiteSearchPanel::StartRole).isValid()) {
            rows << row;
        }
    }
    return rows;
}

// A folder as the first parameter shows its tree, without what is left out, beside an Untitled-1
// document; the filter keeps the names that hold its text, and Enter opens the file.
void TestSite::folderFromCommandLine()
{
    QVERIFY(startInFolder());
    QVERIFY(pane()->isVisible());
    QCOMPARE(m_app.tabs()->count(), 1);
    QCOMPARE(m_app.tabs()->tabText(0), QStringLiteral("Untitled-1"));
    QCOMPARE(treeRows(), (QStringList { "css", " site.css", "about.html", "index.html" }));

    QTest::keyClicks(pane()->Filter, QStringLiteral("SITE"));
    QCOMPARE(treeRows(), (QStringList { "css", " site.css" }));
    pane()->Tree->setFocus();
    pane()->Tree->setCurrentIndex(pane()->Tree->model()->index(0, 0, pane()->Tree->model()->index(0, 0)));
    QTest::keyClick(pane()->Tree, Qt::Key_Return);
    QCOMPARE(m_app.tabs()->count(), 2);
    QCOMPARE(m_app.editor()->document()->filePath(), path("css/site.css"));
    QCOMPARE(m_app.editor()->bytes(), QByteArray("p { margin: 0 }\n"));

    // Emptied, the filter shows the whole tree again; a double click opens a file.
    pane()->Filter->clear();
    QCOMPARE(treeRows(), (QStringList { "css", " site.css", "about.html", "index.html" }));
    const QModelIndex about = pane()->Tree->model()->index(1, 0);
    const QPoint at = pane()->Tree->visualRect(about).center();
    QTest::mouseClick(pane()->Tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(pane()->Tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_app.tabs()->count(), 3);
    QCOMPARE(m_app.editor()->document()->filePath(), path("about.html"));
}

// Files added, removed and renamed on disk show in the tree.
void TestSite::paneFollowsTheDisk()
{
    QVERIFY(startInFolder());
    put("css/new.css", "a {}\n");
    QTRY_COMPARE(treeRows(), (QStringList { "css", " new.css", " site.css", "about.html", "index.html" }));
    QVERIFY(QFile::rename(path("about.html"), path("contact.html")));
    QVERIFY(QFile::remove(path("css/site.css")));
    put("drafts/more.html", "ignored\n");
    QTRY_COMPARE(treeRows(), (QStringList { "css", " new.css", "contact.html", "index.html" }));
}

// The folder from the command line, Ctrl+Shift+F (not the find bar), a word, Enter; the third
// match, reached with the arrow keys, opens at its line.
void TestSite::findInFilesAsAUser()
{
    QVERIFY(startInFolder());
    findInFiles(QStringLiteral("p"));
    QVERIFY(!m_app.window()->findBar()->isVisible());
    QCOMPARE(panel()->FolderText->text(), QDir(m_dir->path()).absolutePath());
    QCOMPARE(panel()->Summary->text(), QStringLiteral("9 matches in 3 files"));
    QTest::keyClicks(panel()->FindText, QStringLiteral("><"));
    QTest::keyClick(panel()->FindText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel()->FindText, QStringLiteral("<p>"));
    QTest::keyClick(panel()->FindText, Qt::Key_Return);
    QTRY_VERIFY(!panel()->isSearching());
    QCOMPARE(panel()->Summary->text(), QStringLiteral("4 matches in 2 files"));
    const QList<QListWidgetItem *> rows = matchRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(2)->text(), QStringLiteral("2:1  <p>one</p>"));

    QTest::keyClick(panel()->FindText, Qt::Key_Down);
    QTRY_VERIFY(panel()->Results->hasFocus());
    QCOMPARE(panel()->Results->currentItem(), rows.at(0));
    QTest::keyClick(panel()->Results, Qt::Key_Down);
    QTest::keyClick(panel()->Results, Qt::Key_Down);
    QTest::keyClick(panel()->Results, Qt::Key_Down);
    QCOMPARE(panel()->Results->currentItem(), rows.at(2));
    QTest::keyClick(panel()->Results, Qt::Key_Return);
    QCOMPARE(m_app.editor()->document()->filePath(), path("index.html"));
    QTRY_VERIFY(m_app.editor()->hasFocus());
    QCOMPARE(m_app.editor()->caretRow(), 2);
    QCOMPARE(m_app.editor()->selectedBytes(), QByteArray("<p>"));
    panel()->FindText->setFocus();
    QTest::keyClick(panel()->FindText, Qt::Key_Escape);
    QVERIFY(!panel()->isVisible());
    QTRY_VERIFY(m_app.editor()->hasFocus());
}

// Open Folder asks for a folder and shows it in the pane, which Find in Files then searches.
void TestSite::openFolderCommand()
{
    QVERIFY(m_app.start());
    QVERIFY(!pane() || !pane()->isVisible());
    m_app.prompts().openNames << path("css");
    m_app.window()->findChild<QAction *>(QStringLiteral("actionOpenFolder"))->trigger();
    QVERIFY(m_app.prompts().openRequests.last().folder);
    QVERIFY(pane()->isVisible());
    QCOMPARE(treeRows(), QStringList { "site.css" });
    findInFiles(QStringLiteral("margin"));
    QCOMPARE(panel()->FolderText->text(), path("css"));
    QCOMPARE(panel()->Summary->text(), QStringLiteral("1 match in 1 file"));
}

// Cancel stops a search that has begun: nothing of it arrives afterwards and the panel says so.
void TestSite::cancelStopsTheSearch()
{
    for (int i = 0; i < 200; ++i) {
        put(QStringLiteral("many/p%1.html").arg(i), "<p>many</p>\n");
    }
    QVERIFY(startInFolder());
    QTest::keyClick(pane()->Tree, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(panel()->FindText, QStringLiteral("many"));
    QTest::mouseClick(panel()->FindButton, Qt::LeftButton);
    QVERIFY(panel()->isSearching());
    QTest::mouseClick(panel()->StopButton, Qt::LeftButton);
    QVERIFY(!panel()->isSearching());
    QTest::qWait(100);
    QCOMPARE(panel()->Results->count(), 0);
    QCOMPARE(panel()->Summary->text(), QStringLiteral("Cancelled: 0 matches in 0 files"));
    QTest::keyClick(panel()->FindText, Qt::Key_Return);
    QTRY_VERIFY(!panel()->isSearching());
    QCOMPARE(panel()->Summary->text(), QStringLiteral("200 matches in 200 files"));
}

// A document open and changed is searched in its text now, not in its file.
void TestSite::openModifiedDocumentSearchedInItsText()
{
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path("index.html") }));
    QTest::keyClick(m_app.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_app.editor(), QStringLiteral("zebra one"));
    findInFiles(QStringLiteral("one"));
    QCOMPARE(panel()->FolderText->text(), m_dir->path());
    QCOMPARE(panel()->Summary->text(), QStringLiteral("2 matches in 1 file"));
    const QList<QListWidgetItem *> rows = matchRows();
    QCOMPARE(rows.at(1)->text(), QStringLiteral("4:7  zebra one"));
    QCOMPARE(readAll(path("index.html")), QByteArray("<h1>Home</h1>\n<p>one</p>\n<p>two</p>\n"));
}

// Replace shows the files and counts first, then changes each file as an open document, one undo
// step each, writing nothing: one is undone, the other saved.
void TestSite::replaceIntoDocumentsUndoneAndSaved()
{
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path("about.html") }));
    QTest::keyClick(m_app.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_app.editor(), QStringLiteral("<p>mine</p>"));
    const QByteArray aboutTyped = m_app.editor()->bytes();
    findInFiles(QStringLiteral("<p>"));
    m_app.prompts().choices << QStringLiteral("Replace");
    QTest::keyClicks(panel()->ReplaceText, QStringLiteral("<p class=\"x\">"));
    QTest::keyClick(panel()->ReplaceText, Qt::Key_Return);
    QTRY_COMPARE(m_app.prompts().questions.size(), 1);
    QVERIFY2(m_app.prompts().questions.first().startsWith(
                 "Replace in Files|5 matches in 2 files will be replaced:\n\nabout.html: 3\nindex.html: 2\n"),
        qPrintable(m_app.prompts().questions.first()));
    QCOMPARE(m_app.tabs()->count(), 2);
    DocumentEditor *about = m_app.tabs()->editorAt(0);
    DocumentEditor *index = m_app.tabs()->editorAt(1);
    QCOMPARE(index->document()->filePath(), path("index.html"));
    QCOMPARE(index->bytes(), QByteArray("<h1>Home</h1>\n<p class=\"x\">one</p>\n<p class=\"x\">two</p>\n"));
    QVERIFY(about->bytes().startsWith("<h1>About</h1>\n<p class=\"x\">Contact</p>\n"));
    QVERIFY(about->isModified() && index->isModified());
    QCOMPARE(readAll(path("index.html")), QByteArray("<h1>Home</h1>\n<p>one</p>\n<p>two</p>\n"));

    m_app.tabs()->setCurrentIndex(0);
    about->setFocus();
    QTest::keyClick(about, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(about->bytes(), aboutTyped);
    m_app.tabs()->setCurrentIndex(1);
    index->setFocus();
    QTest::keyClick(index, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(
        readAll(path("index.html")), QByteArray("<h1>Home</h1>\n<p class=\"x\">one</p>\n<p class=\"x\">two</p>\n"));
    QCOMPARE(readAll(path("about.html")), QByteArray("<h1>About</h1>\n<p>Contact</p>\n<p>Contact us</p>\n"));
    QVERIFY(!index->isModified());
}

// Replace and Save writes each file with the program's save; a file whose write fails (here past
// the process's file-size limit) keeps its bytes on disk and its change in its tab, and the list
// of what was written leaves it out.
void TestSite::replaceAndSaveKeepsAFileWhoseWriteFails()
{
    put("big.html", QByteArray(3000, ' ') + "<p>x</p>\n");
    const QByteArray bigBefore = readAll(path("big.html"));
    QVERIFY(startInFolder());
    findInFiles(QStringLiteral("<p>"));
    QCOMPARE(panel()->Summary->text(), QStringLiteral("5 matches in 3 files"));
    m_app.prompts().choices << QStringLiteral("Replace and Save");
    QTest::keyClicks(panel()->ReplaceText, QStringLiteral("<p class=\"x\">"));
    struct rlimit old {
    };
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2048;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::mouseClick(panel()->ReplaceButton, Qt::LeftButton);
    QTRY_COMPARE(m_app.prompts().infos.size(), 1);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY2(m_app.prompts().errors.first().contains(QStringLiteral("File too large")),
        qPrintable(m_app.prompts().errors.first()));
    QCOMPARE(readAll(path("big.html")), bigBefore);
    QCOMPARE(m_app.tabs()->count(), 4);
    DocumentEditor *big = m_app.tabs()->editorAt(2);
    QCOMPARE(big->document()->filePath(), path("big.html"));
    QVERIFY(big->isModified());
    QVERIFY(big->bytes().endsWith("<p class=\"x\">x</p>\n"));
    QVERIFY(!m_app.tabs()->editorAt(3)->isModified());
    QCOMPARE(
        readAll(path("index.html")), QByteArray("<h1>Home</h1>\n<p class=\"x\">one</p>\n<p class=\"x\">two</p>\n"));
    QCOMPARE(readAll(path("about.html")),
        QByteArray("<h1>About</h1>\n<p class=\"x\">Contact</p>\n<p class=\"x\">Contact us</p>\n"));
    QCOMPARE(m_app.prompts().infos.first(),
        QStringLiteral("Replace in Files|4 matches replaced in 2 files, saved:\n\nabout.html: 2\nindex.html: 2"));
}

// A file the search meets under two names (a link beside it) is one document, and its matches
// are replaced once, even where the replacement holds the text searched for.
void TestSite::replaceOnceInAFileTwoNamesReach()
{
    QVERIFY(QFile::link(path("index.html"), path("home.html")));
    QVERIFY(startInFolder());
    findInFiles(QStringLiteral("one"));
    m_app.prompts().choices << QStringLiteral("Replace and Save");
    QTest::keyClicks(panel()->ReplaceText, QStringLiteral("one more"));
    QTest::mouseClick(panel()->ReplaceButton, Qt::LeftButton);
    QTRY_COMPARE(m_app.prompts().infos.size(), 1);
    QCOMPARE(m_app.tabs()->count(), 2);
    QCOMPARE(readAll(path("index.html")), QByteArray("<h1>Home</h1>\n<p>one more</p>\n<p>two</p>\n"));
    QCOMPARE(m_app.prompts().infos.first(),
        QStringLiteral("Replace in Files|1 match replaced in 1 file, saved:\n\nhome.html: 1"));
}

QTEST_MAIN(TestSite)
#include "tst_site.moc"
