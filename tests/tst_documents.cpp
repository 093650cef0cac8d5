/*
 * Drives the main window through keys, clicks, menu actions and direct calls such as
 * SaveDocument(), and compares the tab captions, status panels, editor bytes and files on disk
 * with what is expected. For each test a new folder and fresh prompts are prepared, the test
 * starts the window itself, and the window is stopped before the folder is removed. Answers to
 * dialogs are queued in the scripted prompts and have to be there before the action that asks.
 * Untitled numbers run on through a test, so expected captions depend on how many documents were
 * made before.
 */
#include "app/unit1.h"
#include "core/templates.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/imagelist.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using S = QsciScintillaBase;

// Documents of the main window: start-up, new, open, save, close, status bar and caption.
class TestDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startUp_data();
    void startUp();
    void untitledNumbering();
    void windowKeys();
    void windowKeyPassedOn();
    void newMenu();
    void roundTrip_data();
    void roundTrip();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void saveKeepsPermissionsAndAsksBeforeReplacing();
    void closePrompt_data();
    void closePrompt();
    void closeAllStopsAtCancel();
    void closingTheWindow();
    void saveAllProposesEachCaption();
    void statusTexts();
    void tabImageFollowsModifiedFlag();
    void colouringFollowsFileName();

private:
    // By default there is just the program name, which gives one untitled document. A failed start
    // ends this helper but not the calling test.
    void start(const QStringList &args = { QStringLiteral("vellumark") });
    DocumentTabs *tabs() const { return m_app.window()->PageControl1; }
    // Follows the current tab, so it names another document after a tab switch or after
    // NewDocument().
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    QStringList captions() const;
    // Panel 0 shows row and column, panel 1 the counts of characters and lines, panel 2 the path
    // or the caption of an untitled document.
    QString panel(int i) const { return m_app.window()->StatusPanel[i]->text(); }
    void type(const QByteArray &text);
    MainWindowFixture m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocuments::init()
{
    m_app.prepare();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Stops the window while the folder still exists; a non-empty list from stop() fails the test.
void TestDocuments::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
    m_dir.reset();
}

void TestDocuments::start(const QStringList &args)
{
    QVERIFY(m_app.start(args));
}

QStringList TestDocuments::captions() const
{
    QStringList list;
    for (int i = 0; i < tabs()->count(); ++i) {
        list << tabs()->tabText(i);
    }
    return list;
}

// Sends the text as single key presses, with '\n' as Return, so it goes through the same handling
// as typed input. Each byte is taken as Latin-1, which suits the plain ASCII used here.
void TestDocuments::type(const QByteArray &text)
{
    for (char c : text) {
        if (c == '\n') {
            QTest::keyClick(editor(), Qt::Key_Return);
        } else {
            QTest::keyClicks(editor(), QString(QLatin1Char(c)));
        }
    }
}

void TestDocuments::startUp_data()
{
    QTest::addColumn<QString>("fileName"); // relative to the temporary folder; empty: no parameter
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("error");
    QTest::newRow("no parameter") << QString() << QStringLiteral("Untitled-1") << QString();
    QTest::newRow("a file") << QStringLiteral("page.html") << QStringLiteral("page.html") << QString();
    // A file that cannot be opened leaves the window with a usual untitled document and one error.
    QTest::newRow("a missing file") << QStringLiteral("missing.html") << QStringLiteral("Untitled-1")
                                    << QStringLiteral("No such file or directory");
    // A folder goes to the folder pane (tst_site), without an error.
    QTest::newRow("a folder") << QStringLiteral(".") << QStringLiteral("Untitled-1") << QString();
}

void TestDocuments::startUp()
{
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    QFETCH(QString, error);
    // Written for each row, also for those that do not open it, so the folder is the same
    // throughout.
    writeAll(m_dir->filePath(QStringLiteral("page.html")), "<p>\n");
    const QString path = fileName.isEmpty() ? QString() : m_dir->filePath(fileName);
    // Only the first parameter counts. The extra name does not exist, so it would show up as
    // another tab or an error if it were used.
    start(path.isEmpty() ? QStringList { QStringLiteral("vellumark") }
                         : QStringList { QStringLiteral("vellumark"), path, QStringLiteral("ignored.html") });
    QCOMPARE(captions(), QStringList { caption });
    // Panel and title show the full path of a document with a file, but the bare caption of an
    // untitled one.
    const QString shown = caption == QLatin1String("page.html") ? path : caption;
    QCOMPARE(panel(2), shown);
    QCOMPARE(m_app.window()->windowTitle(), shown + QStringLiteral(" - Vellumark 1.0.13"));
    QCOMPARE(panel(0), QStringLiteral("Row: 1   Col: 1"));
    if (error.isEmpty()) {
        QVERIFY(m_app.prompts().errors.isEmpty());
    } else {
        QCOMPARE(m_app.prompts().errors.size(), 1);
        QVERIFY2(m_app.prompts().errors.first().contains(error), qPrintable(m_app.prompts().errors.first()));
        QVERIFY(m_app.prompts().errors.first().contains(path));
    }
    QVERIFY(!editor()->isModified());
    // Shows whether the start used up a number. A document opened from a file does not, so the
    // next one is Untitled-1; otherwise the start-up document has taken it and the next is
    // Untitled-2.
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    QCOMPARE(captions().last(),
        caption == QLatin1String("page.html") ? QStringLiteral("Untitled-1") : QStringLiteral("Untitled-2"));
}

void TestDocuments::untitledNumbering()
{
    start();
    const QString file = m_dir->filePath(QStringLiteral("a.txt"));
    writeAll(file, "x\n");
    NewDocument({}, {}, QStringLiteral("html"));
    NewDocument({}, {}, QStringLiteral("html"));
    // OpenDocument() asks for a name, and this is its answer. The opened file takes a tab but no
    // number, so the next new document is Untitled-4.
    m_app.prompts().openNames << file;
    OpenDocument();
    NewDocument({}, {}, QStringLiteral("html"));
    QCOMPARE(captions(), (QStringList { "Untitled-1", "Untitled-2", "Untitled-3", "a.txt", "Untitled-4" }));
    // Closes Untitled-2. Its number is not given out again: the next new document is Untitled-5.
    CloseDocument(1, false);
    NewDocument({}, {}, QStringLiteral("html"));
    QCOMPARE(captions(), (QStringList { "Untitled-1", "Untitled-3", "a.txt", "Untitled-4", "Untitled-5" }));
    // Closing the only tab replaces it at once.
    CloseAll(false);
    QCOMPARE(captions(), QStringList { "Untitled-6" });
}

void TestDocuments::windowKeys()
{
    start();
    // The window keys also work with further modifiers held, here Alt and below Shift.
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(captions(), (QStringList { "Untitled-1", "Untitled-2", "Untitled-3" }));
    QCOMPARE(tabs()->currentIndex(), 2);
    // Ctrl with a digit selects the tab counted from 1, so Ctrl+1 gives index 0.
    QTest::keyClick(editor(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(tabs()->currentIndex(), 0);
    QTest::keyClick(editor(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs()->currentIndex(), 2);
    // There are three tabs, so a digit beyond them leaves the current one alone.
    QTest::keyClick(editor(), Qt::Key_7, Qt::ControlModifier);
    QCOMPARE(tabs()->currentIndex(), 2);
    QCOMPARE(panel(2), QStringLiteral("Untitled-3"));

    // Ctrl+S and Ctrl+Shift+S save; the key also reaches the editor, which types nothing.
    type("abc");
    const QString saved = m_dir->filePath(QStringLiteral("k.html"));
    m_app.prompts().saveNames << saved;
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The save adds the missing line end. An "s" typed by the key itself would show here, or as a
    // modified document in the next check.
    QCOMPARE(readAll(saved), QByteArray("abc\n"));
    QVERIFY(!editor()->isModified());

    const QString other = m_dir->filePath(QStringLiteral("o.html"));
    writeAll(other, "o\n");
    m_app.prompts().openNames << other;
    QTest::keyClick(editor(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(captions().last(), QStringLiteral("o.html"));

    // Ctrl+0 closes the current document, here o.html, instead of selecting a tab.
    QTest::keyClick(editor(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(captions(), (QStringList { "Untitled-1", "Untitled-2", "k.html" }));
    QTest::keyClick(editor(), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(captions().size(), 2);
}

void TestDocuments::windowKeyPassedOn()
{
    start();
    // The pointer is kept because Ctrl+Shift+N makes the new document active, and the selection to
    // be checked is in the old one.
    DocumentEditor *first = editor();
    first->loadBytes("ab\ncd\n");
    // Puts the editor into rectangular selection. This is the visible state from which the next
    // key has to bring it back.
    QTest::keyClick(first, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(first->SendScintilla(S::SCI_GETSELECTIONMODE), long(S::SC_SEL_RECTANGLE));
    // Ctrl+Shift+N makes a new document and still reaches the editor: normal selection again.
    QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs()->count(), 2);
    QCOMPARE(first->SendScintilla(S::SCI_GETSELECTIONMODE), long(S::SC_SEL_STREAM));
}

void TestDocuments::newMenu()
{
    start();
    struct Item {
        const char *name;
        QByteArray text;
        QString syntax;
    };
    // Two menu items, MenuItem30 and MenuItem34, insert this same template.
    const QByteArray xhtmlT = templateText(QStringLiteral("XHTML 1.0 Transitional"));
    const QList<Item> items = {
        { "MenuItem29", {}, "html" },
        { "MenuItem30", xhtmlT, "html" },
        { "MenuItem32", templateText(QStringLiteral("HTML 4.01 Transitional")), "html" },
        { "MenuItem33", templateText(QStringLiteral("HTML 4.01 Strict")), "html" },
        { "MenuItem34", xhtmlT, "html" },
        { "MenuItem35", templateText(QStringLiteral("XHTML 1.0 Strict")), "html" },
        { "MenuItem36", templateText(QStringLiteral("XHTML 1.0 Mobile")), "html" },
        { "MenuItem37", templateText(QStringLiteral("XHTML 1.1")), "html" },
        { "MenuItem38", templateText(QStringLiteral("HTML5")), "html" },
        { "MenuItem8", {}, "css" },
        { "MenuItem9", {}, "php" },
    };
    for (const Item &item : items) {
        auto *action = m_app.window()->findChild<QAction *>(QLatin1String(item.name));
        QVERIFY2(action, item.name);
        const int before = tabs()->count();
        action->trigger();
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(editor()->syntax(), item.syntax);
        // The templates have CR LF line ends while the editor holds LF, so the expected text is
        // converted before it is compared.
        QCOMPARE(editor()->bytes(), QByteArray(item.text).replace("\r\n", "\n"));
        QVERIFY(!editor()->isModified());
        // The caret is at the start of the inserted text, not behind it.
        QCOMPARE(editor()->SendScintilla(S::SCI_GETCURRENTPOS), 0L);
        if (!item.text.isEmpty()) {
            // name is a char pointer; comparing it with a QByteArray compares the characters and
            // not the addresses.
            const int lines = item.name == QByteArray("MenuItem38") ? 11 : 9;
            QCOMPARE(editor()->statusLines(), lines);
            // The expected count is the size of the template with its CR LF pairs, although the
            // editor holds LF: a line end counts as two characters in the status bar.
            QCOMPARE(panel(1), QStringLiteral("Chars: %1   Lines: %2").arg(item.text.size()).arg(lines));
        }
    }
    // The HTML group: Default, a separator, the six, then HTML5.
    QStringList captions;
    // The order of the actions is checked as well as their texts, with "-" standing for a
    // separator.
    for (const QAction *action : m_app.window()->findChild<QMenu *>(QStringLiteral("MenuItem28"))->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(captions,
        QStringList({ "Default", "-", "HTML 4.01 Transitional", "HTML 4.01 Strict", "XHTML 1.0 Transitional",
            "XHTML 1.0 Strict", "XHTML 1.0 Mobile", "XHTML 1.1", "HTML5" }));
    auto *newButton = m_app.window()->findChild<QToolButton *>(QStringLiteral("ToolButton7"));
    // Clicked near its left edge at half its height, the button makes an HTML document at once.
    QTest::mouseClick(newButton, Qt::LeftButton, {}, QPoint(8, newButton->height() / 2));
    // The start-up document, one for each item above, and the one from the button.
    QCOMPARE(tabs()->count(), 1 + items.size() + 1);
    QCOMPARE(editor()->syntax(), QStringLiteral("html"));

    // A template saved is written with LF line ends.
    m_app.window()->findChild<QAction *>(QStringLiteral("MenuItem35"))->trigger();
    const QString path = m_dir->filePath(QStringLiteral("t.html"));
    m_app.prompts().saveNames << path;
    // The document is unmodified but has no file yet, so even the plain save asks for a name and
    // writes it.
    QVERIFY(SaveDocument(-1, false));
    QCOMPARE(readAll(path), templateText(QStringLiteral("XHTML 1.0 Strict")).replace("\r\n", "\n"));
}

void TestDocuments::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("notText"); // asked about before opening; written by Save As only
    // For content that must come back byte for byte and is opened without a question.
    auto same = [](const char *name, const QByteArray &b) { QTest::newRow(name) << b << b << false; };
    same("LF", "<p>\nhello\n");
    same("CR LF", "<p>\r\nhello\r\n\r\n");
    // The bytes \xff\xfe do no harm at the end. The next row has them at the start, where they
    // look like a byte-order mark, and there the file is asked about.
    same("invalid UTF-8", QByteArray("\xc3(\xed\xa0\x80\xf4\x90\x80\x80\xff\xfe\n"));
    QTest::newRow("invalid UTF-8 starting like a UTF-16 byte-order mark")
        << QByteArray("\xff\xfe\xc3(\xed\xa0\x80\xf4\x90\x80\x80\n")
        << QByteArray("\xff\xfe\xc3(\xed\xa0\x80\xf4\x90\x80\x80\n") << true;
    same("Latin-1", QByteArray("caf\xe9 na\xefve\n"));
    // The length of 7 keeps the NUL bytes in the array.
    QTest::newRow("NUL bytes") << QByteArray("a\0b\0\0c\n", 7) << QByteArray("a\0b\0\0c\n", 7) << true;
    same("byte-order mark", QByteArray("\xef\xbb\xbf<html>\r\n"));
    same("trailing blanks on lines never edited", "a  \n\t\nb \t \n");
    // 1 << 20 is 1048576 characters without a line end, followed by one LF.
    same("1 MB line", QByteArray(1 << 20, 'q') + "\n");
    // An empty document gets no final line end, so the file stays at zero bytes.
    same("empty file", QByteArray());
    // The three rows from here on are the ones a save changes. A missing final line end is added,
    // one CR LF anywhere makes all line ends CR LF, and without one a lone CR is written as LF.
    QTest::newRow("missing final line end") << QByteArray("a\nb") << QByteArray("a\nb\n") << false;
    QTest::newRow("mixed, CR LF met") << QByteArray("a\nb\r\nc\rd\r\n") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << false;
    QTest::newRow("lone CR only") << QByteArray("a\rb\r") << QByteArray("a\nb\n") << false;
}

void TestDocuments::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QFETCH(bool, notText);
    start();
    const QString path = m_dir->filePath(QStringLiteral("f.php"));
    writeAll(path, bytes);
    m_app.prompts().openNames << path;
    if (notText) {
        m_app.prompts().choices << QStringLiteral("Open");
    }
    OpenDocument();
    // Opening alone changes nothing: mixed line ends and NUL bytes are still in the editor as they
    // were in the file.
    QCOMPARE(editor()->bytes(), bytes);
    QCOMPARE(editor()->document()->filePath(), path);
    QVERIFY(!editor()->isModified());
    // A document that is not text goes to another file through Save As, because a plain save
    // leaves it alone while it is unchanged.
    const QString target = notText ? m_dir->filePath(QStringLiteral("g.php")) : path;
    m_app.prompts().saveNames << target;
    // The document is unmodified in each row, yet a plain save of text still writes it; the row
    // with the missing final line end depends on that.
    QVERIFY(SaveDocument(-1, notText));
    QCOMPARE(readAll(target), saved);
    // The question before opening is the only one; the save must add none.
    QCOMPARE(m_app.prompts().questions.size(), notText ? 1 : 0);
}

void TestDocuments::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // The reasons are the system's own error texts, so they also show that the real cause gets
    // through to the user.
    QTest::newRow("a folder in the way") << QStringLiteral("sub") << QStringLiteral("Is a directory");
    QTest::newRow("a missing folder") << QStringLiteral("nowhere/x.html")
                                      << QStringLiteral("No such file or directory");
    // Common Linux file systems allow 255 bytes for a name, so 300 characters are refused.
    QTest::newRow("a name too long") << QString(300, QLatin1Char('n')) << QStringLiteral("File name too long");
}

void TestDocuments::failedSaveChangesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    const QString path = m_dir->filePath(QStringLiteral("keep.html"));
    writeAll(path, "old\n");
    start({ QStringLiteral("vellumark"), path });
    type("new ");
    QVERIFY(editor()->isModified());

    m_app.prompts().saveNames << m_dir->filePath(target);
    // The failure has to come back as false from runCommand() and reach the user as exactly one
    // message.
    QVERIFY(!runCommand([] { SaveDocument(-1, true); }));
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY2(m_app.prompts().errors.first().contains(reason), qPrintable(m_app.prompts().errors.first()));
    QCOMPARE(readAll(path), QByteArray("old\n"));
    // A failed Save As must not move the document to the new name: path, caption, title, modified
    // flag and tab image stay as they were.
    QCOMPARE(editor()->document()->filePath(), path);
    QCOMPARE(captions(), QStringList { "keep.html" });
    QVERIFY(editor()->isModified());
    QCOMPARE(tabs()->tabIcon(0).cacheKey(), ImageList1(ImageModified).cacheKey());
    QCOMPARE(m_app.window()->windowTitle(), path + QStringLiteral(" - Vellumark 1.0.13"));
    // Lists files only, so the folder "sub" does not appear in it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { "keep.html" }); // no temporary left
}

void TestDocuments::saveKeepsPermissionsAndAsksBeforeReplacing()
{
    const QString path = m_dir->filePath(QStringLiteral("p.html"));
    writeAll(path, "x\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Read back instead of reusing the value set above, because Qt also reports flags for the
    // current user, which would make a direct comparison fail.
    const QFile::Permissions permissions = QFile::permissions(path);
    start({ QStringLiteral("vellumark"), path });
    type("y");
    QVERIFY(SaveDocument(-1, false));
    QCOMPARE(readAll(path), QByteArray("yx\n"));
    QCOMPARE(QFile::permissions(path), permissions);
    // A document that has a file is saved without a dialog.
    QVERIFY(m_app.prompts().saveRequests.isEmpty());

    m_app.prompts().saveNames << m_dir->filePath(QStringLiteral("q.html"));
    QVERIFY(SaveDocument(-1, true));
    QCOMPARE(m_app.prompts().saveRequests.size(), 1);
    // The window itself must ask the dialog to confirm the replacement of an existing file; the
    // scripted prompts only record that request.
    QVERIFY(m_app.prompts().saveRequests.first().confirmOverwrite);
    QCOMPARE(m_app.prompts().saveRequests.first().proposedName, QStringLiteral("p.html"));
    // After a successful Save As the caption and panel 2 show the new file.
    QCOMPARE(captions(), QStringList { "q.html" });
    QCOMPARE(panel(2), m_dir->filePath(QStringLiteral("q.html")));
}

void TestDocuments::closePrompt_data()
{
    QTest::addColumn<bool>("titled");
    // The answer is carried as an int and turned back into an Answer in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveDialogCancelled");
    QTest::addColumn<bool>("closed");
    // Empty means that no file may exist afterwards.
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("Yes saves and closes") << true << int(Answer::Yes) << false << true << QByteArray("zold\n");
    QTest::newRow("No closes unsaved") << true << int(Answer::No) << false << true << QByteArray("old\n");
    QTest::newRow("Cancel keeps it") << true << int(Answer::Cancel) << false << false << QByteArray("old\n");
    QTest::newRow("Yes, then Save dialog cancelled, keeps it")
        << false << int(Answer::Yes) << true << false << QByteArray();
    QTest::newRow("Yes on untitled saves to the chosen file")
        << false << int(Answer::Yes) << false << true << QByteArray("z\n");
}

void TestDocuments::closePrompt()
{
    QFETCH(bool, titled);
    QFETCH(int, answer);
    QFETCH(bool, saveDialogCancelled);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);
    const QString path = m_dir->filePath(QStringLiteral("c.html"));
    if (titled) {
        writeAll(path, "old\n");
    }
    start(titled ? QStringList { "vellumark", path } : QStringList { "vellumark" });
    NewDocument({}, {}, QStringLiteral("html"));
    // The first document is modified and then left in the background, so the first click closes
    // the unchanged one and the second click meets the changed one.
    tabs()->setCurrentIndex(0);
    type("z");
    tabs()->setCurrentIndex(1);
    m_app.prompts().answers << Answer(answer);
    if (!titled) {
        // An empty name stands for a cancelled Save dialog.
        m_app.prompts().saveNames << (saveDialogCancelled ? QString() : path);
    }
    auto *close = m_app.window()->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    // Closing the unchanged second tab asks nothing; then the changed first one.
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(tabs()->count(), 1);
    QTest::mouseClick(close, Qt::LeftButton);
    const QString caption = titled ? QStringLiteral("c.html") : QStringLiteral("Untitled-1");
    // The whole list is compared, so it also proves that the unchanged tab was closed without a
    // question.
    QCOMPARE(m_app.prompts().questions, QStringList { QStringLiteral("Vellumark|Save file \"") + caption + "\" ?" });
    if (closed) {
        // Closing the last tab makes a new document with the next number. With c.html from the
        // start one number was used before, otherwise two.
        QCOMPARE(captions(), QStringList { titled ? "Untitled-2" : "Untitled-3" });
    } else {
        QCOMPARE(captions(), QStringList { caption });
        QVERIFY(editor()->isModified());
        // After a cancelled save the untitled text is still "z", without the line end that a save
        // would add.
        QCOMPARE(editor()->bytes(), titled ? QByteArray("zold\n") : QByteArray("z"));
    }
    // readAll() gives "(missing)" for a file that does not exist.
    QCOMPARE(readAll(path), onDisk.isEmpty() ? QByteArray("(missing)") : onDisk);
}

void TestDocuments::closeAllStopsAtCancel()
{
    start();
    NewDocument({}, {}, QStringLiteral("html"));
    NewDocument({}, {}, QStringLiteral("html"));
    for (int i = 0; i < 3; ++i) {
        tabs()->setCurrentIndex(i);
        type("x");
    }
    // No closes Untitled-1 at once and Cancel stops at Untitled-2. The third document is never
    // asked about, and the one already closed does not come back.
    m_app.prompts().answers << Answer::No << Answer::Cancel;
    auto *closeAll = m_app.window()->findChild<QToolButton *>(QStringLiteral("ToolButton6"));
    QTest::mouseClick(closeAll, Qt::LeftButton);
    QCOMPARE(m_app.prompts().questions.size(), 2);
    QVERIFY(m_app.prompts().questions.at(0).endsWith(QLatin1String("\"Untitled-1\" ?")));
    QVERIFY(m_app.prompts().questions.at(1).endsWith(QLatin1String("\"Untitled-2\" ?")));
    QCOMPARE(captions(), (QStringList { "Untitled-2", "Untitled-3" }));

    // Nothing changed: all go and one new document remains.
    tabs()->editorAt(0)->setModified(false);
    tabs()->editorAt(1)->setModified(false);
    QTest::mouseClick(closeAll, Qt::LeftButton);
    QCOMPARE(captions(), QStringList { "Untitled-4" });
}

void TestDocuments::closingTheWindow()
{
    start();
    NewDocument({}, {}, QStringLiteral("html"));
    tabs()->setCurrentIndex(0);
    type("a");
    tabs()->setCurrentIndex(1);
    type("b");
    m_app.prompts().answers << Answer::No << Answer::Cancel;
    // close() returns false when the window refuses to close. Untitled-1 was answered with No
    // before the Cancel and is gone all the same.
    QVERIFY(!m_app.window()->close());
    QVERIFY(m_app.window()->isVisible());
    QCOMPARE(captions(), QStringList { "Untitled-2" });

    // Yes with the Save dialog cancelled abandons the close as well.
    m_app.prompts().answers << Answer::Yes;
    // The save does not take place, so the document must not be lost: the window stays open with
    // its tab.
    m_app.prompts().saveNames << QString();
    QVERIFY(!m_app.window()->close());
    QCOMPARE(captions(), QStringList { "Untitled-2" });

    m_app.prompts().answers << Answer::No;
    QVERIFY(m_app.window()->close());
    // Unlike closing all documents, closing the window puts no new document in place of the last
    // one.
    QCOMPARE(tabs()->count(), 0);
}

void TestDocuments::saveAllProposesEachCaption()
{
    const QString titled = m_dir->filePath(QStringLiteral("t.html"));
    writeAll(titled, "t\n");
    start({ QStringLiteral("vellumark"), titled });
    NewDocument({}, {}, QStringLiteral("html"));
    NewDocument({}, {}, QStringLiteral("css"));
    // The names are used in tab order: the first for Untitled-1, the empty one cancels the dialog
    // for Untitled-2. t.html has a file and takes none.
    m_app.prompts().saveNames << m_dir->filePath(QStringLiteral("one")) << QString();
    QTest::mouseClick(m_app.window()->findChild<QToolButton *>(QStringLiteral("ToolButton10")), Qt::LeftButton);
    // The untitled documents are asked about although both are empty and unmodified.
    QCOMPARE(m_app.prompts().saveRequests.size(), 2);
    QCOMPARE(m_app.prompts().saveRequests.at(0).proposedName, QStringLiteral("Untitled-1"));
    QCOMPARE(m_app.prompts().saveRequests.at(1).proposedName, QStringLiteral("Untitled-2"));
    // "one" typed with the first file type (HTML) chosen.
    QCOMPARE(captions(), (QStringList { "t.html", "one.html", "Untitled-2" }));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("one.html"))), QByteArray());
    QCOMPARE(readAll(titled), QByteArray("t\n"));
}

void TestDocuments::statusTexts()
{
    start();
    type("ab\nc");
    // Each line counts its characters and two for its line end, the last line too: 2 + 2 for "ab"
    // and 1 + 2 for "c" make 7.
    QCOMPARE(panel(1), QStringLiteral("Chars: 7   Lines: 2"));
    QCOMPARE(panel(0), QStringLiteral("Row: 2   Col: 2"));
    type("\n");
    QCOMPARE(panel(0), QStringLiteral("Row: 3   Col: 1"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    QCOMPARE(panel(0), QStringLiteral("Row: 3   Col: 9")); // a tab covers eight columns
    // Leaving row 3 also trims the tab typed there, which the count near the end of this test
    // relies on.
    QTest::keyClick(editor(), Qt::Key_Up);
    QTest::keyClick(editor(), Qt::Key_End);
    QCOMPARE(panel(0), QStringLiteral("Row: 2   Col: 2"));
    QCOMPARE(m_app.window()->windowTitle(), QStringLiteral("Untitled-1 - Vellumark 1.0.13"));
    // The title is also kept as a property of the application and has to stay equal to the
    // window's.
    QCOMPARE(qApp->property("applicationTitle").toString(), QStringLiteral("Untitled-1 - Vellumark 1.0.13"));

    // A click moves the caret and the panel follows.
    const long x1 = editor()->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, 1L);
    const long x2 = editor()->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, 2L);
    const long y = editor()->SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, 1L);
    // A quarter of the way into "b" is nearer to its left side, so the caret goes between "a" and
    // "b", which is column 2. The click goes to the viewport, the part of the scroll area that
    // receives the mouse.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(int(x1 + (x2 - x1) / 4), int(y) + 4));
    QCOMPARE(panel(0), QStringLiteral("Row: 1   Col: 2"));

    // Switching tabs refreshes all three panels.
    NewDocument({}, {}, QStringLiteral("html"));
    QCOMPARE(panel(1), QStringLiteral("Chars: 0   Lines: 0"));
    QTest::keyClick(editor(), Qt::Key_1, Qt::ControlModifier);
    // The empty third row is not counted, so the numbers are the same as before Return was
    // pressed.
    QCOMPARE(panel(1), QStringLiteral("Chars: 7   Lines: 2")); // the tab typed on line 3 was trimmed
    QCOMPARE(panel(2), QStringLiteral("Untitled-1"));
}

void TestDocuments::tabImageFollowsModifiedFlag()
{
    start();
    // Cache keys are compared because icons themselves cannot be; a copy of an icon has the key of
    // its original.
    const auto icon = [this] { return tabs()->tabIcon(0).cacheKey(); };
    QCOMPARE(icon(), ImageList1(ImageUnchanged).cacheKey());
    type("x");
    QCOMPARE(icon(), ImageList1(ImageModified).cacheKey());
    QCOMPARE(panel(1), QStringLiteral("Chars: 3   Lines: 1"));
    // Undoing back to the unmodified text clears the flag and the image by itself, and redoing
    // with Ctrl+Shift+Z sets them again.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!editor()->isModified());
    QCOMPARE(icon(), ImageList1(ImageUnchanged).cacheKey());
    QCOMPARE(panel(1), QStringLiteral("Chars: 0   Lines: 0"));
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(icon(), ImageList1(ImageModified).cacheKey());
}

void TestDocuments::colouringFollowsFileName()
{
    start();
    const QString dir = m_dir->path() + QLatin1Char('/');
    // The upper-case extension must be recognised, and an extension without a syntax of its own,
    // such as .txt, is coloured as HTML.
    for (const char *name : { "Page.HTM", "notes.txt", "style.css", "x.xhtml" }) {
        writeAll(dir + QLatin1String(name), "a\n");
    }
    // Each OpenDocument() below takes the next name, so the order here has to match that of the
    // expected list.
    m_app.prompts().openNames << dir + "Page.HTM" << dir + "notes.txt" << dir + "style.css" << dir + "x.xhtml";
    const QStringList expected = { "html", "html", "css", "html" };
    for (const QString &syntax : expected) {
        OpenDocument();
        QCOMPARE(editor()->syntax(), syntax);
    }
    m_app.window()->findChild<QAction *>(QStringLiteral("MenuItem8"))->trigger();
    QCOMPARE(editor()->syntax(), QStringLiteral("css"));
    // The document was made as CSS. Saving it under a .php name has to switch the colouring, so
    // the file name outweighs the menu item chosen before.
    m_app.prompts().saveNames << dir + "x.php";
    QVERIFY(SaveDocument(-1, false));
    QCOMPARE(editor()->syntax(), QStringLiteral("php"));
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
