// Documents and their files on disk as other programs see them: files changed, replaced or
// deleted while open, files that are not text or too large to open, and what a failed save
// leaves. The main window runs as a user starts it; every question goes to the scripted prompts.
#include "app/unit1.h"
#include "core/filename.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/imagelist.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The second text is the beginning of this one, so a contains() check for the short text also
// matches the question asked at a save. Tests that must tell the two apart either require this
// longer text or check that it is absent.
const QString kChangedBeforeSave = QStringLiteral("has been changed on disk by another program since it was opened");
const QString kChangedWhileOpen = QStringLiteral("has been changed on disk by another program");
const QString kUnsaved = QStringLiteral("this document has changes that are not saved");

// Questions with buttons of their own come in real message boxes; the rest to the scripted answers.
class RealChoices : public ScriptedPrompts
{
public:
    // The question is recorded before the box opens, so it is already counted while the box is up.
    // The call then stays in the box's own event loop until a button is pressed, and timers and
    // file notifications go on running meanwhile.
    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton,
        int escapeButton) override
    {
        questions << caption + QLatin1Char('|') + text;
        return QtPrompts().choose(caption, text, buttons, defaultButton, escapeButton);
    }
};

// Text with lone CRs for its first 96 KB, then a NUL byte, then more text.
QByteArray lateNul()
{
    // The repeated piece is 15 bytes, so 6000 of them make 90000 bytes and the NUL stands at
    // offset 90001, beyond the first 65536. The explicit length 4 is needed because a QByteArray
    // made from a plain literal would end at the NUL.
    return QByteArray("<p>one\rtwo</p>\r").repeated(6000) + QByteArray("x\0y\r", 4) + QByteArray("<p>end</p>");
}
}

// Tests write their files, queue the answers in prompts() and then act on the window. The queues
// in prompts() are kept apart by kind: choices for questions with named buttons, answers for Yes,
// No and Cancel, saveNames and openNames for the file dialogs.
class TestDiskFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void outsideChangeThenSave_data();
    void outsideChangeThenSave();
    void changeToldWhenActive_data();
    void changeToldWhenActive();
    void twoTabsOneFile();
    void changeFollowsDocumentAsTabsMove();
    void changedAgainWhileAsked();
    void deletedFileToldOnce();
    void ownSavesAskNothing();
    void openRefusedOrAsked_data();
    void openRefusedOrAsked();
    void reloadOfFileThatIsNoLongerText_data();
    void reloadOfFileThatIsNoLongerText();
    void documentThatIsNotTextIsNotSavedUnchanged_data();
    void documentThatIsNotTextIsNotSavedUnchanged();
    void failedSaveLeavesDocument();
    void rawFileNameFromCommandLine();

private:
    // Looked up anew at each call, so it follows the current tab. A test that needs one document
    // across tab switches has to keep the pointer from editorAt().
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    DocumentTabs *tabs() const { return m_app.tabs(); }
    ScriptedPrompts &prompts() const { return m_app.prompts(); }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    // The key goes to the active editor, not to a window function, so the shortcut handling is
    // exercised too.
    void pressSave() { QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier); }
    void click(const char *name);
    void type(const QString &text) { QTest::keyClicks(editor(), text); }
    // Waits until `n` questions have been asked; then no further one comes for a while.
    void expectQuestions(int n);

    MainWindowFixture m_app;
    // Held by pointer so that init() can make a new folder for each test and cleanup() can remove
    // it at a chosen moment.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The prompts have to be ready before the window starts, because opening a file named on the
// command line may already ask something. Tests therefore queue such answers between this and
// m_app.start().
void TestDiskFiles::init()
{
    m_app.prepare();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The window is stopped before the folder goes. In the other order the files would vanish under
// documents that are still open. A non-empty list from stop() fails the test that has just run.
void TestDiskFiles::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
    m_dir.reset();
}

// Finds the button by its object name. A failed QVERIFY leaves this helper only; the calling test
// goes on after it, so a later check may fail as well.
void TestDiskFiles::click(const char *name)
{
    auto *button = m_app.window()->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The number is the total since the test began, not the number of new questions. QTRY_COMPARE runs
// the event loop until the total is reached, and the 400 ms after it give an unwanted repeat time
// to show up. Passing the same total again therefore checks that nothing new was asked.
void TestDiskFiles::expectQuestions(int n)
{
    QTRY_COMPARE(prompts().questions.size(), n);
    QTest::qWait(400);
    QCOMPARE(prompts().questions.size(), n);
}

// The answer column is the button pressed in the question about the changed file. In the close row
// that question comes second, after the usual one about saving.
void TestDiskFiles::outsideChangeThenSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    QTest::newRow("Save, Cancel keeps the other program's text") << QStringLiteral("save") << QStringLiteral("Cancel");
    QTest::newRow("Save, Overwrite") << QStringLiteral("save") << QStringLiteral("Overwrite");
    QTest::newRow("Save All stops at Cancel") << QStringLiteral("save all") << QStringLiteral("Cancel");
    QTest::newRow("Save All, Overwrite goes on") << QStringLiteral("save all") << QStringLiteral("Overwrite");
    QTest::newRow("close prompt Yes, then Cancel") << QStringLiteral("close") << QStringLiteral("Cancel");
}

// Another program rewrites a file while its document has unsaved changes; then the user saves.
void TestDiskFiles::outsideChangeThenSave()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    // Tab 0 holds a.html and becomes "xone\n", tab 1 holds b.html and becomes "ytwo\n". Both are
    // modified, so Save All has a second file to write if it gets past the first.
    const QString a = file(QStringLiteral("a.html"));
    const QString b = file(QStringLiteral("b.html"));
    writeAll(a, "one\n");
    writeAll(b, "two\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), a }));
    type(QStringLiteral("x"));
    NewDocument(QByteArray(), b, QStringLiteral("html"));
    type(QStringLiteral("y"));
    tabs()->setCurrentIndex(0);

    // Nothing waits between this write and the save, and the text expected below is the longer
    // one: the save itself has to notice the change.
    writeAll(a, "the other program's text\n");
    prompts().choices << answer;
    if (how == QStringLiteral("save")) {
        pressSave();
    } else if (how == QStringLiteral("save all")) {
        click("ToolButton10");
    } else {
        // Closing a modified document first asks whether to save, which takes its reply from
        // answers. Yes leads into the save, and that takes the queued choice.
        prompts().answers << Answer::Yes;
        QTest::keyClick(editor(), Qt::Key_F4, Qt::ControlModifier);
    }
    const bool overwrite = answer == QStringLiteral("Overwrite");
    // The close path asks twice, once about saving and once about the changed file. The latter is
    // the last one, which is why last() is examined.
    QCOMPARE(prompts().questions.size(), how == QStringLiteral("close") ? 2 : 1);
    QVERIFY2(
        prompts().questions.last().startsWith(QStringLiteral("Vellumark|The file \"") + a + "\" " + kChangedBeforeSave),
        qPrintable(prompts().questions.last()));
    QCOMPARE(readAll(a), overwrite ? QByteArray("xone\n") : QByteArray("the other program's text\n"));
    // b.html is written in one row only, Save All with Overwrite. Cancel at a.html ends the run
    // before b.html is reached, so it keeps "two\n" on disk.
    QCOMPARE(readAll(b), overwrite && how == QStringLiteral("save all") ? QByteArray("ytwo\n") : QByteArray("two\n"));
    QCOMPARE(tabs()->count(), 2);
    // A cancelled save must not clear the modified flag, and in the close row it must not close
    // the tab either, hence the two tabs above.
    QCOMPARE(tabs()->editorAt(0)->isModified(), !overwrite);
    QCOMPARE(tabs()->editorAt(0)->bytes(), QByteArray("xone\n"));
    QVERIFY(prompts().errors.isEmpty());
}

// The buttons differ with the state of the document: the choice to keep is called "Keep This
// Version" without unsaved changes and "Keep My Version" with them. A queued answer has to match
// the wording for its row.
void TestDiskFiles::changeToldWhenActive_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("unmodified, Reload") << false << QStringLiteral("Reload") << true;
    QTest::newRow("unmodified, Keep This Version") << false << QStringLiteral("Keep This Version") << false;
    QTest::newRow("modified, Keep My Version") << true << QStringLiteral("Keep My Version") << false;
    QTest::newRow("modified, Reload drops the changes") << true << QStringLiteral("Reload") << true;
}

// The window is active, so the change is told as soon as the other program has written; a reload
// keeps the caret on its line. Each change is told once.
void TestDiskFiles::changeToldWhenActive()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, reloaded);
    const QString path = file(QStringLiteral("page.html"));
    writeAll(path, "l1\nl2\nl3\nl4\nl5\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    // Three steps down from row 1 put the caret on row 4, far enough from the start to show
    // whether a reload keeps it.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(editor(), Qt::Key_Down);
    }
    if (modified) {
        type(QStringLiteral("m"));
    }
    // Taken before the outside write. In the modified rows it is "l1\nl2\nl3\nml4\nl5\n", and
    // after a choice to keep, the editor must still hold exactly this.
    const QByteArray mine = editor()->bytes();
    QCOMPARE(editor()->caretRow(), 4);

    prompts().choices << answer;
    // The new text differs on the caret's own line and has one line more, so a caret still on row
    // 4 is kept by its row and not by the text around it.
    writeAll(path, "new 1\nl2\nl3\nnew 4\nl5\nl6\n");
    expectQuestions(1);
    QVERIFY2(prompts().questions.first().startsWith(
                 QStringLiteral("Vellumark|The file \"") + path + "\" " + kChangedWhileOpen),
        qPrintable(prompts().questions.first()));
    // Needed because the text checked above is also the start of the one asked at a save.
    QVERIFY(!prompts().questions.first().contains(kChangedBeforeSave));
    QCOMPARE(prompts().questions.first().contains(kUnsaved), modified);
    QCOMPARE(editor()->bytes(), reloaded ? QByteArray("new 1\nl2\nl3\nnew 4\nl5\nl6\n") : mine);
    // Reloading drops the changes and leaves the document unmodified; keeping leaves the flag as
    // it was.
    QCOMPARE(editor()->isModified(), modified && !reloaded);
    QCOMPARE(editor()->caretRow(), 4);
    // QIcon has no comparison of its own. Copies of one icon share a cache key, so equal keys mean
    // that the tab shows the very image from the list.
    QCOMPARE(
        tabs()->tabIcon(0).cacheKey(), ImageList1(editor()->isModified() ? ImageModified : ImageUnchanged).cacheKey());
    // The counts have to follow the reloaded text, although the user typed nothing.
    QCOMPARE(m_app.window()->StatusPanel[1]->text(),
        QStringLiteral("Chars: %1   Lines: %2").arg(editor()->statusChars()).arg(editor()->statusLines()));

    // Back to the tab after another one: the same change is not told again.
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    // Activating a tab is another moment at which a change is told, so going away and back would
    // show a repeated question. The total must stay at 1.
    tabs()->setCurrentIndex(0);
    expectQuestions(1);

    // A reload to a shorter text leaves the caret on the last line.
    if (reloaded) {
        prompts().choices << QStringLiteral("Reload");
        // "short\n" has two rows, the second being the empty one after the line end. The caret was
        // on row 4 and has to end on row 2.
        writeAll(path, "short\n");
        expectQuestions(2);
        QCOMPARE(editor()->bytes(), QByteArray("short\n"));
        QCOMPARE(editor()->caretRow(), 2);
    }
}

// The question about a changed file is shown in a real message box. While it is up, the file
// changes again and the watcher reports it; the user presses Reload: the document then holds
// the file's latest text, and that change is not asked about again.
void TestDiskFiles::changedAgainWhileAsked()
{
    const QString path = file(QStringLiteral("page.html"));
    writeAll(path, "first\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    // Made after start() so that questions from here on come to this object instead of the
    // fixture's prompts. It must stay alive until the last check, which reads its list.
    RealChoices realBoxes;
    // Counts the timer ticks at which a box is open; ticks before it appears are ignored. Tick 1
    // writes the file again and tick 10, some 450 ms later, presses Reload, which leaves the
    // watcher time to report the second write while the question is still up.
    int turns = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        if (++turns == 1) {
            writeAll(path, "third\n");
        } else if (turns == 10) {
            const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
            const auto reload = std::find_if(
                buttons.cbegin(), buttons.cend(), [](QPushButton *b) { return b->text() == QStringLiteral("Reload"); });
            // Inside the lambda a failed QVERIFY returns from the lambda only, which still keeps
            // the end iterator from being dereferenced below.
            QVERIFY(reload != buttons.cend());
            QTest::mouseClick(*reload, Qt::LeftButton);
        }
    });
    user.start(50);
    writeAll(path, "second\n");
    // The box opens and is answered inside this wait, since the timer and the watcher need a
    // running event loop. The result must be "third\n", not the "second\n" that caused the
    // question.
    QTRY_COMPARE_WITH_TIMEOUT(editor()->bytes(), QByteArray("third\n"), 10000);
    // Leaves time for a late report of the second write. If it were asked about again, the count
    // below would be 2.
    QTest::qWait(500);
    QCOMPARE(realBoxes.questions.size(), 1);
    QVERIFY2(realBoxes.questions.first().contains(kChangedWhileOpen), qPrintable(realBoxes.questions.first()));
    QVERIFY(!editor()->isModified());
}

// Two tabs hold one file (a document saved under the name of an open file): a save from one is
// an outside change for the other, never for itself.
void TestDiskFiles::twoTabsOneFile()
{
    const QString path = file(QStringLiteral("shared.html"));
    writeAll(path, "shared\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    // The new document has the same bytes as the file. Saving it under that name rewrites the file
    // without changing its content, and the first tab must not ask about that when it is activated
    // or saved.
    NewDocument(QByteArray("shared\n"), QString(), QStringLiteral("html"));
    prompts().saveNames << path;
    QVERIFY(SaveDocument(-1, true));
    DocumentEditor *first = tabs()->editorAt(0);
    DocumentEditor *second = tabs()->editorAt(1);

    tabs()->setCurrentIndex(0);
    type(QStringLiteral("a"));
    pressSave();
    QVERIFY(prompts().questions.isEmpty());
    // The first tab's save is an outside change for the second one, and it is told when that tab
    // becomes active. The second document is unmodified, so Reload gives it "ashared\n".
    prompts().choices << QStringLiteral("Reload");
    tabs()->setCurrentIndex(1);
    expectQuestions(1);
    QCOMPARE(second->bytes(), QByteArray("ashared\n"));

    type(QStringLiteral("b"));
    tabs()->setCurrentIndex(0);
    // The caret stands after the "a" typed earlier. Home brings it to the line start, so that the
    // file becomes "cashared\n".
    QTest::keyClick(editor(), Qt::Key_Home);
    type(QStringLiteral("c"));
    pressSave();
    QCOMPARE(readAll(path), QByteArray("cashared\n"));
    // Two answers for two questions: the first for the change told on activation, the second for
    // the one asked by the save.
    prompts().choices << QStringLiteral("Keep My Version") << QStringLiteral("Cancel");
    tabs()->setCurrentIndex(1);
    expectQuestions(2);
    QVERIFY(prompts().questions.last().contains(kUnsaved));
    // Keeping one's own version is no consent to overwrite. The save asks again, and Cancel leaves
    // both the file and the unsaved "bashared\n" as they were.
    pressSave();
    QCOMPARE(prompts().questions.size(), 3);
    QVERIFY(prompts().questions.last().contains(kChangedBeforeSave));
    QCOMPARE(readAll(path), QByteArray("cashared\n"));
    QCOMPARE(second->bytes(), QByteArray("bashared\n"));
    QVERIFY(second->isModified());
    QVERIFY(!first->isModified());
}

// What is known of a document's file stays with the document when its tab moves: each change is
// told about the document whose file changed, and a reload fills that document only.
void TestDiskFiles::changeFollowsDocumentAsTabsMove()
{
    const QString a = file(QStringLiteral("a.html"));
    const QString b = file(QStringLiteral("b.html"));
    writeAll(a, "a\n");
    writeAll(b, "b\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), a }));
    NewDocument(QByteArray(), b, QStringLiteral("html"));
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    // Moving tabs changes their indexes, so the documents are held by pointer and found again with
    // indexOfEditor().
    DocumentEditor *editorA = tabs()->editorAt(0);
    DocumentEditor *editorB = tabs()->editorAt(1);

    // Untitled-1, b.html, a.html; the untitled document active while b.html changes.
    tabs()->tabBar()->moveTab(0, 2);
    tabs()->setCurrentIndex(0);
    writeAll(b, "b changed\n");
    prompts().choices << QStringLiteral("Reload");
    // Index 2 is a.html after the move, and its file has not changed. No question may come here;
    // the queued Reload stays unused until b.html is activated.
    tabs()->setCurrentIndex(2);
    QTest::qWait(400);
    QVERIFY(prompts().questions.isEmpty());
    tabs()->setCurrentIndex(tabs()->indexOfEditor(editorB));
    expectQuestions(1);
    QVERIFY2(prompts().questions.first().contains(QLatin1Char('"') + b + QLatin1Char('"')),
        qPrintable(prompts().questions.first()));
    QCOMPARE(editorB->bytes(), QByteArray("b changed\n"));
    QCOMPARE(editorA->bytes(), QByteArray("a\n"));

    // a.html, Untitled-1, b.html: a change of a.html is a.html's.
    tabs()->tabBar()->moveTab(2, 0);
    writeAll(a, "a changed\n");
    prompts().choices << QStringLiteral("Keep This Version");
    tabs()->setCurrentIndex(tabs()->indexOfEditor(editorA));
    expectQuestions(2);
    QVERIFY2(prompts().questions.last().contains(QLatin1Char('"') + a + QLatin1Char('"')),
        qPrintable(prompts().questions.last()));
    // Keeping the version must leave the old text in a.html and must not touch b.html, which was
    // reloaded before.
    QCOMPARE(editorA->bytes(), QByteArray("a\n"));
    QCOMPARE(editorB->bytes(), QByteArray("b changed\n"));
    tabs()->setCurrentIndex(tabs()->indexOfEditor(editorB));
    // Both changes have been answered by now, so returning to b.html adds nothing to the total.
    expectQuestions(2);
}

void TestDiskFiles::deletedFileToldOnce()
{
    const QString path = file(QStringLiteral("gone.html"));
    writeAll(path, "text\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    QVERIFY(QFile::remove(path));
    // A deletion offers no choice, so it arrives among the infos and not among the questions. The
    // wait is needed because the watcher reports through the event loop.
    QTRY_COMPARE(prompts().infos.size(), 1);
    QVERIFY2(prompts().infos.first().startsWith(QStringLiteral("Vellumark|The file \"") + path
                 + QStringLiteral("\" has been deleted or moved by another program.")),
        qPrintable(prompts().infos.first()));
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    tabs()->setCurrentIndex(0);
    QTest::qWait(400);
    QCOMPARE(prompts().infos.size(), 1);

    // Saving makes the file again, after asking.
    type(QStringLiteral("more "));
    // The missing file makes the save ask first, and "Save" is the button that creates it again.
    prompts().choices << QStringLiteral("Save");
    pressSave();
    QCOMPARE(prompts().questions.size(), 1);
    QVERIFY(prompts().questions.first().contains(QStringLiteral("Save the document to it again?")));
    QCOMPARE(readAll(path), QByteArray("more text\n"));
    QVERIFY(!editor()->isModified());
    // The file reappearing through the document's own save must not bring another message.
    QTest::qWait(400);
    QCOMPARE(prompts().infos.size(), 1);
}

// Saves in quick succession and a change of permissions only: nothing to tell.
void TestDiskFiles::ownSavesAskNothing()
{
    const QString path = file(QStringLiteral("mine.html"));
    writeAll(path, "old\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    type(QStringLiteral("a"));
    pressSave();
    type(QStringLiteral("b"));
    pressSave();
    // Changing the permissions alters the file's status but neither its bytes nor its modification
    // time. The wait below lets a report of it arrive, and the next save must not take it for an
    // outside change either.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    QTest::qWait(500);
    type(QStringLiteral("c"));
    pressSave();
    QTest::qWait(400);
    // The letters were typed one after another from the start of the line, with saves in between:
    // "a", "ab", then "abc" before "old".
    QCOMPARE(readAll(path), QByteArray("abcold\n"));
    QVERIFY(prompts().questions.isEmpty());
    QVERIFY(prompts().infos.isEmpty());
    QVERIFY(prompts().errors.isEmpty());
}

// The error and question columns hold the expected piece of text, and an empty string means that
// no such message may appear. The sizes shown come from the files made in the test: 300 << 20
// bytes is 300.0 MB and 3 << 30 bytes is 3.0 GB.
void TestDiskFiles::openRefusedOrAsked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("opened");
    const QStringList none;
    const QString big = QStringLiteral("is large (300.0 MB). Opening it takes a while");
    QTest::newRow("named pipe without a writer")
        << "pipe" << none << "It is a named pipe (FIFO), not a regular file" << QString() << false;
    QTest::newRow("/dev/zero") << "zero" << none << "It is a character device, not a regular file" << QString()
                               << false;
    QTest::newRow("sparse 3 GB file") << "sparse" << none << "The file is too large to edit (3.0 GB;" << QString()
                                      << false;
    QTest::newRow("binary, Cancel") << "binary" << QStringList { "Cancel" } << QString()
                                    << "does not look like text: it holds NUL bytes" << false;
    QTest::newRow("UTF-16, Cancel") << "utf16" << QStringList { "Cancel" } << QString()
                                    << "does not look like text: it starts with a UTF-16 byte-order mark" << false;
    QTest::newRow("binary, Open") << "binary" << QStringList { "Open" } << QString()
                                  << "does not look like text: it holds NUL bytes" << true;
    QTest::newRow("NUL after the first 64 KB, Cancel")
        << "late" << QStringList { "Cancel" } << QString() << "does not look like text: it holds NUL bytes" << false;
    QTest::newRow("NUL after the first 64 KB, Open")
        << "late" << QStringList { "Open" } << QString() << "does not look like text: it holds NUL bytes" << true;
    QTest::newRow("large, Cancel") << "large" << QStringList { "Cancel" } << QString() << big << false;
    // Opened is false although the question is answered with Open, because the test cancels the
    // progress at its first step.
    QTest::newRow("large, Open, progress cancelled") << "large" << QStringList { "Open" } << QString() << big << false;
}

// Files the Open command must not read as text: a message or a question, no hang, no tab.
void TestDiskFiles::openRefusedOrAsked()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, answers);
    QFETCH(QString, error);
    QFETCH(QString, question);
    QFETCH(bool, opened);
    // The file is named after its kind, so the tab's caption can be compared with the kind below.
    QString path = file(kind);
    const QByteArray name = QFile::encodeName(path);
    // The array holds NUL bytes, so its length of 20 is given; without it the content would end
    // after the first eight bytes.
    QByteArray content("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    if (kind == QStringLiteral("late")) {
        content = lateNul();
    }
    if (kind == QStringLiteral("pipe")) {
        // Opening a FIFO for reading normally blocks until a writer comes. There is none here, so
        // the kind of file has to be found out before such an open, or the test would hang.
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else if (kind == QStringLiteral("zero")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QStringLiteral("sparse") || kind == QStringLiteral("large")) {
        // Text at the start (more than the first piece read), the rest a hole: what is read of
        // it reads as NUL bytes.
        writeAll(path, QByteArray("<p>text</p>\n").repeated(400000));
        // The cast comes before the shift because 3 << 30 does not fit into a 32-bit int.
        const qint64 size = kind == QStringLiteral("sparse") ? qint64(3) << 30 : qint64(300) << 20;
        // truncate() makes the file longer without writing the rest. The 12 bytes repeated 400000
        // times give 4.8 MB of real text, followed by the hole.
        QCOMPARE(::truncate(name.constData(), size), 0);
    } else if (kind == QStringLiteral("binary") || kind == QStringLiteral("late")) {
        writeAll(path, content);
    } else {
        writeAll(path, QByteArray("\xff\xfe<\0p\0>\0", 8));
    }
    QVERIFY(m_app.start());
    prompts().choices = answers;
    // Cancels a progress display at its first step. It matters for the large file answered with
    // Open; the other rows must show no progress.
    prompts().cancelProgressAfter = 1;
    prompts().openNames << path;
    click("ToolButton11");
    if (error.isEmpty()) {
        QVERIFY2(prompts().errors.isEmpty(), qPrintable(prompts().errors.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(prompts().errors.size(), 1);
        const QString expected = QStringLiteral("Cannot open file \"") + path + QStringLiteral("\": ") + error;
        QVERIFY2(prompts().errors.first().startsWith(expected), qPrintable(prompts().errors.first()));
    }
    QCOMPARE(prompts().questions.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) {
        QVERIFY2(prompts().questions.first().contains(question), qPrintable(prompts().questions.first()));
    }
    // Cancel at the size question ends the opening before any progress is shown, so only one of
    // the two large rows counts a step.
    const bool progress = kind == QStringLiteral("large") && answers == QStringList { "Open" };
    QCOMPARE(prompts().progress.size(), progress ? 1 : 0);
    QCOMPARE(prompts().progressSteps, progress ? 1 : 0);
    // The window starts with Untitled-1, and an opened file adds a tab beside it. A refused or
    // cancelled one must leave no empty tab behind.
    QCOMPARE(tabs()->count(), opened ? 2 : 1);
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), opened ? kind : QStringLiteral("Untitled-1"));
    if (opened) {
        QCOMPARE(editor()->bytes(), content);
    }
}

void TestDiskFiles::reloadOfFileThatIsNoLongerText_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Cancel keeps the document's text") << QStringLiteral("Cancel");
    QTest::newRow("Open reloads it, and Save leaves it alone") << QStringLiteral("Open");
}

// Another program puts a NUL byte far into an open file: the reload asks before it takes the text.
void TestDiskFiles::reloadOfFileThatIsNoLongerText()
{
    QFETCH(QString, answer);
    const QString path = file(QStringLiteral("page.html"));
    writeAll(path, "text\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    // The first choice answers the question about the change, the second the one about the content
    // that no longer looks like text.
    prompts().choices << QStringLiteral("Reload") << answer;
    writeAll(path, lateNul());
    expectQuestions(2);
    QVERIFY2(prompts().questions.last().contains(QStringLiteral("does not look like text: it holds NUL bytes")),
        qPrintable(prompts().questions.last()));
    const bool opened = answer == QStringLiteral("Open");
    QCOMPARE(editor()->bytes(), opened ? lateNul() : QByteArray("text\n"));
    // Kept, the document's text is older than the file's: the save asks first.
    if (!opened) {
        prompts().choices << QStringLiteral("Cancel");
    }
    pressSave();
    // After Open the document is unchanged and not text, so the save writes nothing and asks
    // nothing. After Cancel the save finds the newer file and asks a third question.
    QCOMPARE(prompts().questions.size(), opened ? 2 : 3);
    QCOMPARE(readAll(path), lateNul());
}

void TestDiskFiles::documentThatIsNotTextIsNotSavedUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("savedAs"); // what Save As writes
    // One CR LF in the text makes CR LF the line end for the whole file when it is written, and
    // the missing final one is added: 8 bytes grow to 11.
    QTest::newRow("NUL at the start") << QByteArray("a\r\nb\nc\0d", 8) << QByteArray("a\r\nb\r\nc\0d\r\n", 11);
    QByteArray late = lateNul();
    // Without any CR LF, lone CRs are written as LF, and one more LF ends the last line.
    late.replace('\r', '\n');
    QTest::newRow("NUL after the first 64 KB, lone CRs") << lateNul() << late + "\n";
}

// Saving would rewrite its line ends: Save and Save All leave it alone while it is unchanged,
// Save As writes it.
void TestDiskFiles::documentThatIsNotTextIsNotSavedUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, savedAs);
    const QString path = file(QStringLiteral("data.bin"));
    writeAll(path, bytes);
    // Queued before the start, because the file on the command line is opened, and asked about,
    // during start().
    prompts().choices << QStringLiteral("Open");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    QCOMPARE(editor()->bytes(), bytes);
    pressSave();
    click("ToolButton10");
    QCOMPARE(readAll(path), bytes);

    const QString copy = file(QStringLiteral("copy.bin"));
    prompts().saveNames << copy;
    // Save As writes even an unchanged document, and from then on the copy is the document's file.
    // The typed "z" therefore goes to the copy and data.bin keeps its bytes.
    click("ToolButton9");
    QCOMPARE(readAll(copy), savedAs);
    type(QStringLiteral("z"));
    pressSave();
    QCOMPARE(readAll(copy), "z" + savedAs);
    QCOMPARE(readAll(path), bytes);
    // The one question is from opening the file; neither the skipped saves nor Save As asked
    // anything.
    QCOMPARE(prompts().questions.size(), 1);
}

// The write fails: the document keeps every byte, its trailing blanks too, and stays modified.
void TestDiskFiles::failedSaveLeavesDocument()
{
    const QString path = file(QStringLiteral("keep.html"));
    writeAll(path, "keep\n");
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    QTest::keyClick(editor(), Qt::Key_End);
    type(QStringLiteral("x  "));
    const QString pipe = file(QStringLiteral("pipe"));
    // A FIFO as the target is a save that must fail without blocking.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    prompts().saveNames << pipe;
    // With a file type chosen, its extension may be added to a bare name. That would make a new
    // regular file and let the save succeed, so the filter for all files is used.
    prompts().saveFilters << QStringLiteral("All Files (*)");
    click("ToolButton9");
    QCOMPARE(prompts().errors.size(), 1);
    QVERIFY2(prompts().errors.first().contains(QStringLiteral("It is a named pipe (FIFO), not a regular file")),
        qPrintable(prompts().errors.first()));
    QCOMPARE(editor()->bytes(), QByteArray("keepx  \n"));
    QVERIFY(editor()->isModified());
    // The document still belongs to keep.html, so the plain save below goes there and not to the
    // refused name.
    QCOMPARE(editor()->document()->filePath(), path);
    QCOMPARE(readAll(path), QByteArray("keep\n"));

    pressSave();
    // A save that succeeds trims the blanks at the end of the edited line, both in the file and in
    // the editor. This shows that the failed one had the chance to do so and did not.
    QCOMPARE(readAll(path), QByteArray("keepx\n"));
    QCOMPARE(editor()->bytes(), QByteArray("keepx\n"));
    QVERIFY(!editor()->isModified());
}

// A name that is not valid UTF-8 is opened, saved and watched under its own bytes.
void TestDiskFiles::rawFileNameFromCommandLine()
{
    // The single byte 0xE9 before the dot is not valid UTF-8. The name is put together as bytes,
    // since a QString could not carry it through Qt's own conversion.
    const QByteArray raw = QFile::encodeName(m_dir->path()) + "/caf\xe9.html";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "<p>raw</p>\n", 11), ssize_t(11));
    ::close(fd);
    const QString name = decodeFileName(raw);
    // Confirms the premise: Qt's own decoding loses the byte and no longer finds the file, so the
    // test would fail without decodeFileName().
    QVERIFY(!QFile::exists(QFile::decodeName(raw)));
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), name }));
    QVERIFY2(prompts().errors.isEmpty(), qPrintable(prompts().errors.join(QLatin1Char('\n'))));
    QCOMPARE(editor()->bytes(), QByteArray("<p>raw</p>\n"));
    // Encoding the caption again must give the original bytes, so the name has survived its way
    // through QString and the tab.
    QCOMPARE(encodeFileName(tabs()->tabText(0)), QByteArray("caf\xe9.html"));
    type(QStringLiteral("x"));
    pressSave();
    QVERIFY(prompts().errors.isEmpty());
    QFile saved;
    // The file is opened by its raw bytes and handed to QFile as a descriptor. AutoCloseHandle
    // lets QFile close it.
    const int readFd = ::open(raw.constData(), O_RDONLY);
    QVERIFY(readFd >= 0 && saved.open(readFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(saved.readAll(), QByteArray("x<p>raw</p>\n"));
}

QTEST_MAIN(TestDiskFiles)
#include "tst_diskfiles.moc"
