// Preview in the default application and the About window. A stand-in for the desktop's opener,
// early on the PATH, writes down every argument it is given; told so by OPENER_MODE, it then
// sleeps (as the opener does when it runs a browser in the foreground) or fails.
#include "app/about/unit2.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A closed About window may live on hidden, so visibility decides. Callers take value(0), which is
// null for an empty list and is then caught by their QVERIFY.
QList<TForm2 *> visibleAboutWindows()
{
    QList<TForm2 *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *about = qobject_cast<TForm2 *>(w); about && about->isVisible()) {
            found << about;
        }
    }
    return found;
}

// Errors go to real message boxes; every other question to the scripted answers.
class RealErrorBoxes : public ScriptedPrompts
{
public:
    void showError(const QString &text) override
    {
        // Noted before the box is shown, because showing it does not return until someone has
        // answered.
        errors << text;
        QtPrompts().showError(text);
    }
};

// Presses OK in every message box that comes up, from inside the box's own event loop, once the
// box has been up for a few turns of that loop; writes down what each box said.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        // Connecting to a member function pointer works without Q_OBJECT, so this class needs no
        // meta-object code of its own.
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::look);
        m_timer.start(50);
    }
    QStringList said;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Because of the short circuit, turns count only while a box is up. The first three ticks
        // leave it alone and the fourth presses the key, about 200 ms after the box appeared at 50
        // ms a tick.
        if (!box || ++m_turns < 4) {
            return;
        }
        // Back to zero, so the next box gets its full wait too.
        m_turns = 0;
        // Read before the key is sent, since the box may be gone afterwards.
        said << box->text();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : box, Qt::Key_Return);
    }

    QTimer m_timer;
    int m_turns = 0;
};
}

class TestPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void savedDocumentOpensFromItsFile_data();
    void savedDocumentOpensFromItsFile();
    void untitledDocumentGoesThroughACopy();
    void plantedNameIsRefused_data();
    void plantedNameIsRefused();
    void openerThatCannotStart();
    void openerIsNotWaitedFor();
    void openerFailureIsShown();
    void openerFailureInARealBox_data();
    void openerFailureInARealBox();
    void relativeNameGoesAsFullPath();
    void aboutWindows();
    void aboutEscape();
    void aboutLinks_data();
    void aboutLinks();

private:
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    void click(const char *button);
    // The arguments of every start of the opener, in order.
    QList<QStringList> openerCalls() const;
    QString copyPath(const QString &caption) const { return m_temp.path() + QLatin1Char('/') + caption; }

    // Holds the opener, its log and the ".ended" mark. They are kept out of m_temp because
    // savedDocumentOpensFromItsFile requires that folder to be empty.
    QTemporaryDir m_bin;
    QTemporaryDir m_temp; // the temporary folder the program sees
    QTemporaryDir m_files; // documents and files that must stay untouched
    QString m_log;
    MainWindowFixture m_app;
};

void TestPreview::initTestCase()
{
    QVERIFY(m_bin.isValid() && m_temp.isValid() && m_files.isValid());
    m_log = m_bin.filePath(QStringLiteral("calls.log"));
    const QString opener = m_bin.filePath(QStringLiteral("xdg-open"));
    // A start with arguments a and b is logged as "2", a, b with tabs between, so blanks inside an
    // argument stay visible. The line is written before OPENER_MODE is looked at, so a sleeping or
    // failing opener is logged as well. With the mode unset the script just ends with success.
    writeAll(opener,
        "#!/bin/sh\n"
        "{ printf '%s' \"$#\"; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; printf '\\n'; } >> \"$OPENER_LOG\"\n"
        "case \"$OPENER_MODE\" in\n"
        "sleep) sleep 2; echo ended > \"$OPENER_LOG.ended\" ;;\n"
        "fail) echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3 ;;\n"
        "esac\n");
    QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + qgetenv("PATH"));
    qputenv("OPENER_LOG", QFile::encodeName(m_log));
    // Qt takes its temporary folder from TMPDIR on Unix, so the copies of untitled documents land
    // in m_temp, where the tests look for them.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
}

void TestPreview::init()
{
    // The log goes before the window starts, so openerCalls counts the starts of the present test
    // alone.
    QFile::remove(m_log);
    QVERIFY(m_app.start());
}

void TestPreview::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
    // Runs after the window has stopped. QDir::System is needed to list dangling links and named
    // pipes, which plantedNameIsRefused leaves behind.
    for (const QFileInfo &entry :
        QDir(m_temp.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        // isDir() follows links, so a link to a folder would count as a folder. The extra check
        // removes the link and keeps what it points to.
        entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                            : QFile::remove(entry.filePath());
    }
}

void TestPreview::click(const char *button)
{
    auto *b = m_app.window()->findChild<QToolButton *>(QLatin1String(button));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

QList<QStringList> TestPreview::openerCalls() const
{
    QList<QStringList> calls;
    const QString log = QString::fromUtf8(readAll(m_log));
    // What readAll gives for a missing file, which here means that the opener has not run.
    if (log == QStringLiteral("(missing)")) {
        return calls;
    }
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields = line.split(QLatin1Char('\t'));
        const int count = fields.takeFirst().toInt();
        // The line "1", tab, "/x" gives the list {"/x"}. When the number and the fields disagree,
        // as with a tab inside an argument or a line still being written, a note takes the
        // arguments' place: it matches no expected call, and a polling test reads the log again.
        calls << (count == fields.size() ? fields : QStringList(QStringLiteral("argument count %1").arg(count)));
    }
    return calls;
}

void TestPreview::savedDocumentOpensFromItsFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << QStringLiteral("page.php");
    // A shell would split this name at the blank, expand $HOME and end the command at the
    // semicolon. It arrives whole only when it is handed over as a single argument.
    QTest::newRow("blanks and shell characters") << QStringLiteral("my page $HOME;'x'.html");
}

// The file is opened as last saved: changes not yet saved stay out, and no copy is written.
void TestPreview::savedDocumentOpensFromItsFile()
{
    QFETCH(QString, name);
    const QString path = m_files.filePath(name);
    writeAll(path, "<p>saved</p>\n");
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("unsaved"));
    QVERIFY(editor()->isModified());
    click("ToolButton20");
    // The whole list is compared, so a second start or an extra argument fails as well.
    QTRY_COMPARE(openerCalls(), QList<QStringList>({ { path } }));
    QCOMPARE(readAll(path), QByteArray("<p>saved</p>\n"));
    QVERIFY(QDir(m_temp.path()).isEmpty());
    QVERIFY(m_app.prompts().errors.isEmpty());
}

void TestPreview::untitledDocumentGoesThroughACopy()
{
    const QString copy = copyPath(QStringLiteral("Untitled-1.html"));
    // Byte 0xFF is not valid UTF-8 and a zero byte ends a C string, so the text arrives intact
    // only if the bytes are copied without conversion.
    editor()->loadBytes(bytes("<p>\377\0</p>\nend"));
    editor()->setLineEnd(LineEnd::CrLf);
    click("ToolButton20");
    QTRY_COMPARE(openerCalls(), QList<QStringList>({ { copy } }));
    // The line feed has become CR LF, and the last line, which had no end, has been given one.
    QCOMPARE(readAll(copy), bytes("<p>\377\0</p>\r\nend\r\n"));

    // A second preview replaces the copy, shorter text and other line ends included.
    editor()->loadBytes("x\ny");
    editor()->setLineEnd(LineEnd::Lf);
    click("ToolButton20");
    QTRY_COMPARE(openerCalls(), QList<QStringList>({ { copy }, { copy } }));
    // The first copy had 16 bytes and this one has 4, so writing over the old file without cutting
    // it short would leave 12 old bytes at the end.
    QCOMPARE(readAll(copy), QByteArray("x\ny\n"));

    // An untitled style sheet is copied to an .html name as well.
    m_app.window()->PopupMenu1->findChild<QAction *>(QStringLiteral("MenuItem8"))->trigger();
    click("ToolButton20");
    // Two calls are already logged, so last() has something to return while the third is awaited.
    QTRY_COMPARE(openerCalls().last(), QStringList(copyPath(QStringLiteral("Untitled-2.html"))));
    QVERIFY(m_app.prompts().errors.isEmpty());
}

void TestPreview::plantedNameIsRefused_data()
{
    // "kind" picks what is put in the copy's place; "reason" is a piece of the message the user
    // must get.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symbolic link to a file of ours") << QStringLiteral("link") << QStringLiteral("symbolic link");
    QTest::newRow("symbolic link to nothing yet") << QStringLiteral("dangling") << QStringLiteral("symbolic link");
    QTest::newRow("hard link to a file of ours") << QStringLiteral("hardlink") << QStringLiteral("hard links");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("not a plain file");
    QTest::newRow("named pipe") << QStringLiteral("pipe") << QStringLiteral("not a plain file");
    QTest::newRow("another user's file") << QStringLiteral("foreign") << QStringLiteral("another user");
}

// Anyone may create names in the temporary folder: a name planted at the copy's place must not
// send the document's text anywhere, and nothing is started.
void TestPreview::plantedNameIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString copy = copyPath(QStringLiteral("Untitled-1.html"));
    // Named after the kind because m_files is not emptied between rows, and a file left by one row
    // must not serve another.
    const QString victim = m_files.filePath(QStringLiteral("victim-") + kind);
    const QByteArray name = QFile::encodeName(copy);
    // For "dangling" the target stays missing, so that its appearance later would betray a write
    // through the link.
    if (kind != QStringLiteral("dangling")) {
        writeAll(victim, "precious\n");
    }
    if (kind == QStringLiteral("link") || kind == QStringLiteral("dangling")) {
        QVERIFY(QFile::link(victim, copy));
    } else if (kind == QStringLiteral("hardlink")) {
        // A hard link is a plain file in every respect but its link count, so that count is what
        // can give it away. Both names must be on one file system for the call to succeed.
        QCOMPARE(::link(QFile::encodeName(victim).constData(), name.constData()), 0);
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(copy));
    } else if (kind == QStringLiteral("pipe")) {
        // Opening a pipe for writing normally waits for a reader. There is none here, so a program
        // that just opened the name would hang the test.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else {
        if (::geteuid() != 0) {
            // Changing a file's owner takes root's rights, so for other users this row is skipped
            // and not failed.
            QSKIP("only root can give a file to another user");
        }
        writeAll(copy, "theirs\n");
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    }
    editor()->loadBytes("secret text");
    click("ToolButton20");
    // Checked without waiting: the refusal has to be reported before the click returns.
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY2(m_app.prompts().errors.first().contains(copy) && m_app.prompts().errors.first().contains(reason),
        qPrintable(m_app.prompts().errors.first()));
    QVERIFY(openerCalls().isEmpty());
    if (kind == QStringLiteral("dangling")) {
        // The file at the far end of the link must not have been created.
        QVERIFY(!QFile::exists(victim));
    } else {
        QCOMPARE(readAll(victim), QByteArray("precious\n"));
    }
    if (kind == QStringLiteral("foreign")) {
        QCOMPARE(readAll(copy), QByteArray("theirs\n"));
    }
}

void TestPreview::openerThatCannotStart()
{
    const QByteArray path = qgetenv("PATH");
    // m_files holds no program named xdg-open, so the search along the PATH finds nothing.
    qputenv("PATH", QFile::encodeName(m_files.path()));
    click("ToolButton20");
    // Put back before the checks, because a failed check leaves the function and would hand the
    // wrong PATH to the tests that follow.
    qputenv("PATH", path);
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY2(m_app.prompts().errors.first().startsWith(QStringLiteral("Cannot start \"xdg-open\"")),
        qPrintable(m_app.prompts().errors.first()));
}

// The opener runs a browser in the foreground: the window goes on answering keys meanwhile, and
// the opener outlives the window.
void TestPreview::openerIsNotWaitedFor()
{
    qputenv("OPENER_MODE", "sleep");
    const QString ended = m_log + QStringLiteral(".ended");
    // A mark left by an earlier run would look as if the opener had already ended.
    QFile::remove(ended);
    click("ToolButton20");
    QTRY_COMPARE(openerCalls().size(), 1);
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("typed"));
    QCOMPARE(editor()->bytes(), QByteArray("typed"));
    // The mark is written after two seconds of sleep. Its absence shows that the keys were handled
    // while the opener was still running.
    QVERIFY(!QFile::exists(ended));
    QCOMPARE(m_app.stop(), QStringList());
    // The window is gone by now, so the mark can only come from an opener that lived on. The
    // longer limit leaves room for its sleep on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ended), 10000);
    qunsetenv("OPENER_MODE");
    // cleanup() stops a window after each test, so a new one is started for it.
    QVERIFY(m_app.start());
}

void TestPreview::openerFailureIsShown()
{
    qputenv("OPENER_MODE", "fail");
    const QString path = m_files.filePath(QStringLiteral("page.html"));
    writeAll(path, "<p>\n");
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    click("ToolButton20");
    // The opener got its environment when the click started it, so the mode can be cleared before
    // its failure is reported.
    qunsetenv("OPENER_MODE");
    // The message joins the exit code with what the opener wrote to its error output, without the
    // line end that echo added. Comparing the whole list also shows that the failure is told once.
    QTRY_COMPARE(m_app.prompts().errors,
        QStringList(QStringLiteral("\"xdg-open\" failed with exit code 3:\nxdg-open: no method available for opening '")
            + path + QStringLiteral("'")));
}

void TestPreview::openerFailureInARealBox_data()
{
    QTest::addColumn<bool>("aboutLink");
    QTest::newRow("preview") << false;
    QTest::newRow("link in the About window") << true;
}

// OK in the message box about a failed opener leaves the program running with its documents,
// and the next failure is told the same way.
void TestPreview::openerFailureInARealBox()
{
    QFETCH(bool, aboutLink);
    RealErrorBoxes realBoxes;
    qputenv("OPENER_MODE", "fail");
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("unsaved work"));
    // Set up before the first click, since the test cannot press OK itself while a box runs its
    // own event loop.
    BoxAnswerer answerer;
    // Two rounds, because the first failure could leave the program in a state where the second
    // one is lost. In the second round the earlier About window may still be open; either one will
    // do, as both have the link.
    for (int round = 1; round <= 2; ++round) {
        if (aboutLink) {
            click("ToolButton14");
            TForm2 *about = visibleAboutWindows().value(0);
            QVERIFY(about);
            QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("Label4")), Qt::LeftButton);
        } else {
            click("ToolButton20");
        }
        QTRY_COMPARE_WITH_TIMEOUT(answerer.said.size(), round, 10000);
        QVERIFY2(answerer.said.last().startsWith(QStringLiteral("\"xdg-open\" failed with exit code 3:")),
            qPrintable(answerer.said.last()));
        // Gives the program time to come back from the box's loop, so that trouble on the way back
        // shows before the next round.
        QTest::qWait(200);
    }
    qunsetenv("OPENER_MODE");
    QCOMPARE(realBoxes.errors.size(), 2);
    QVERIFY(m_app.window()->isVisible());
    QCOMPARE(editor()->bytes(), QByteArray("unsaved work"));
}

// A name given relative to the working folder that starts with "-" must not reach the opener as
// an option.
void TestPreview::relativeNameGoesAsFullPath()
{
    const QString path = m_files.filePath(QStringLiteral("-page.html"));
    writeAll(path, "<p>\n");
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_files.path()));
    // The bare name is resolved against the working folder just set. That folder is restored after
    // the click, so the full path must have been worked out by then.
    NewDocument(QByteArray(), QStringLiteral("-page.html"), QStringLiteral("html"));
    click("ToolButton20");
    QVERIFY(QDir::setCurrent(here));
    QTRY_COMPARE(openerCalls(), QList<QStringList>({ { path } }));
}

void TestPreview::aboutWindows()
{
    click("ToolButton14");
    // The second click reaches the toolbar only because the first About window does not block the
    // main window; it must open another window and not raise the first.
    click("ToolButton14");
    const QList<TForm2 *> windows = visibleAboutWindows();
    QCOMPARE(windows.size(), 2);
    for (TForm2 *about : windows) {
        QCOMPARE(about->windowTitle(), QStringLiteral("About Vellumark"));
        QCOMPARE(about->Label5->text(), QStringLiteral("Vellumark 1.0.13"));
        QVERIFY(!(about->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!about->isModal());
    }
    QPlainTextEdit *memo = windows.first()->Memo1;
    const QString licence = memo->toPlainText();
    QVERIFY(licence.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    QVERIFY(licence.contains(QStringLiteral("Version 3")));
    // A length check, so that a text cut off after its heading does not pass.
    QVERIFY(licence.size() > 7000);
    QVERIFY(memo->isReadOnly());
    // Tab must pass the text by, which leaves the keyboard focus off it when the window opens;
    // aboutEscape depends on that.
    QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));
    // A maximum above zero means the text is longer than its view and can be scrolled.
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    memo->setFocus();
    // setFocus works whatever the focus policy says, so these keys do reach the text, and being
    // read-only is what has to stop them.
    QTest::keyClicks(memo, QStringLiteral("typed"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), licence);
    QVERIFY(m_app.window()->isEnabled());
}

// Escape closes the window while the window itself has the focus, not after a click into the text.
void TestPreview::aboutEscape()
{
    click("ToolButton14");
    QPointer<TForm2> about = visibleAboutWindows().value(0);
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    // No child has the focus yet, so the key is sent to the window itself.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());

    click("ToolButton14");
    // The first window is hidden by now and is left out, so this is the new one.
    about = visibleAboutWindows().value(0);
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The viewport is the part of a text field that takes the mouse; the focus then goes to the
    // field around it.
    QTest::mouseClick(about->Memo1->viewport(), Qt::LeftButton);
    QTRY_VERIFY(about->Memo1->hasFocus());
    QTest::keyClick(about->Memo1, Qt::Key_Escape);
    QVERIFY(about->isVisible());
}

void TestPreview::aboutLinks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("argument");
    QTest::newRow("web address") << QStringLiteral("Label4") << QStringLiteral("http://vellumark.example.org/");
    // The opener must be given a mailto: address, so that the desktop can pick a mail program for
    // it.
    QTest::newRow("e-mail address") << QStringLiteral("Label8") << QStringLiteral("mailto:team@example.org");
}

void TestPreview::aboutLinks()
{
    QFETCH(QString, label);
    QFETCH(QString, argument);
    click("ToolButton14");
    TForm2 *about = visibleAboutWindows().value(0);
    QVERIFY(about);
    auto *link = about->findChild<QLabel *>(label);
    QVERIFY(link);
    QTest::mouseClick(link, Qt::LeftButton);
    // One start with one argument. The About window must stay open afterwards, as following a link
    // is no reason to close it.
    QTRY_COMPARE(openerCalls(), QList<QStringList>({ { argument } }));
    QVERIFY(about->isVisible());
    QVERIFY(m_app.prompts().errors.isEmpty());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
