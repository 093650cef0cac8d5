// Moving between documents and closing them by key and mouse, and files dropped on the window:
// Ctrl+W, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Shift+digit, a middle click on a tab, a drop of files.
#include "app/findbar.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Every test runs against its own start of the window: init() starts the fixture, which opens with
// a single document, Untitled-1, and cleanup() stops it. Answers and file names for prompts have
// to be queued in m_app.prompts() before the key or click that raises the prompt, because QTest
// delivers the event and returns only once it is handled. The questions asked are then read back
// from the same object.
class TestTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void ctrlWClosesAsCtrlF4_data();
    void ctrlWClosesAsCtrlF4();
    void ctrlTabGoesRound_data();
    void ctrlTabGoesRound();
    void shiftedDigitsChooseTabs_data();
    void shiftedDigitsChooseTabs();
    void middleClickCloses_data();
    void middleClickCloses();
    void droppedFilesOpen_data();
    void droppedFilesOpen();
    void droppedTextStillInserts();
    void documentsKnownByThemselvesNotByTabs();

private:
    // Looked up afresh at each call, so after a tab change the same expression names a different
    // editor. Tests that need one particular document go through editorAt() instead.
    DocumentEditor *editor() const { return m_app.editor(); }
    void threeTabs();
    QStringList captions() const;
    MainWindowFixture m_app;
};

void TestTabs::init()
{
    QVERIFY(m_app.start());
}

void TestTabs::cleanup()
{
    // stop() hands back a list that has to be empty, so whatever a test leaves in it fails that
    // test here.
    QCOMPARE(m_app.stop(), QStringList());
}

// Untitled-1 to Untitled-3, the last one active.
void TestTabs::threeTabs()
{
    // Two calls are enough for three tabs because the window already holds Untitled-1. This must
    // run while that is the only document.
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    QCOMPARE(m_app.tabs()->count(), 3);
    QCOMPARE(m_app.tabs()->currentIndex(), 2);
}

// Captions in tab order, so a single comparison covers the number of tabs, their order and their
// names.
QStringList TestTabs::captions() const
{
    QStringList all;
    for (int i = 0; i < m_app.tabs()->count(); ++i) {
        all << m_app.tabs()->tabText(i);
    }
    return all;
}

void TestTabs::ctrlWClosesAsCtrlF4_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // -1: no prompt
    QTest::addColumn<QStringList>("remaining");
    // What is left when the close of Untitled-2 is cancelled; the list below is what is left when
    // it goes through.
    const QStringList two { "Untitled-1", "Untitled-2" };
    const QStringList one { "Untitled-1" };
    QTest::newRow("Ctrl+W, unchanged: closed at once") << int(Qt::Key_W) << false << -1 << one;
    QTest::newRow("Ctrl+W, changed, No: closed unsaved") << int(Qt::Key_W) << true << int(Answer::No) << one;
    QTest::newRow("Ctrl+W, changed, Cancel: stays") << int(Qt::Key_W) << true << int(Answer::Cancel) << two;
    QTest::newRow("Ctrl+F4 asks the same") << int(Qt::Key_F4) << true << int(Answer::No) << one;
}

void TestTabs::ctrlWClosesAsCtrlF4()
{
    QFETCH(int, key);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QStringList, remaining);
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    if (changed) {
        // One typed letter is what makes the document count as changed, so that closing it has to
        // ask.
        QTest::keyClick(editor(), Qt::Key_A);
    }
    // An answer is queued only for rows that expect a prompt. For -1 nothing is queued and the
    // list of questions must stay empty.
    if (answer >= 0) {
        m_app.prompts().answers << Answer(answer);
    }
    QTest::keyClick(editor(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(captions(), remaining);
    QCOMPARE(m_app.prompts().questions,
        answer < 0 ? QStringList() : QStringList { QStringLiteral("Vellumark|Save file \"Untitled-2\" ?") });
    // Neither No nor Cancel may lead on to the request for a file name that saving an untitled
    // document would need.
    QVERIFY(m_app.prompts().saveRequests.isEmpty());
}

void TestTabs::ctrlTabGoesRound_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QList<int>>("visited");
    // Kept as int because QFETCH must name exactly the type of the column; the test turns it back
    // into modifier flags.
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // threeTabs() leaves index 2 active, so the first step forward already wraps to 0, then come
    // 1, 2 and 0 again. Backwards from 2 the steps are 1, 0, then the wrap to 2, then 1.
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << QList<int> { 0, 1, 2, 0 };
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << ctrlShift << QList<int> { 1, 0, 2, 1 };
    QTest::newRow("Ctrl+Shift+Tab as X11 sends it") << int(Qt::Key_Backtab) << ctrlShift << QList<int> { 1, 0, 2, 1 };
}

// One step per press from the editor and from the find field, going round at either end; the
// document is never typed into.
void TestTabs::ctrlTabGoesRound()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QList<int>, visited);
    threeTabs();
    QList<int> seen;
    for (int i = 0; i < visited.size(); ++i) {
        QWidget *target = editor();
        // The third press goes to the find field, which Ctrl+F opens first. Going forward it has
        // to lead from tab 1 to 2, going backwards from tab 0 round to 2. The fourth press is sent
        // to the active editor again.
        if (i == 2) {
            QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
            target = m_app.window()->findBar()->findText;
        }
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(mods));
        seen << m_app.tabs()->currentIndex();
    }
    QCOMPARE(seen, visited);
    // All three documents are looked at, since a press that was not taken as a command could have
    // left a tab character in any editor it passed through.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_app.tabs()->editorAt(i)->bytes(), QByteArray());
    }
}

void TestTabs::shiftedDigitsChooseTabs_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("x11Only");
    QTest::addColumn<int>("expected");
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The expected value is a zero-based index, so digit 2 means index 1. Index 2 is active
    // beforehand, hence the rows for digits 1 and 2 only pass if the tab really changes.
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << int(Qt::ControlModifier) << 0 << false << 1;
    QTest::newRow("Ctrl+Shift+1 with the digit") << int(Qt::Key_1) << ctrlShift << 0 << false << 0;
    QTest::newRow("Ctrl+Alt+1") << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::AltModifier) << 0 << false << 0;
    QTest::newRow("Ctrl+7 beyond the last tab") << int(Qt::Key_7) << int(Qt::ControlModifier) << 0 << false << 2;
    // As X11 delivers it on a US keyboard: the symbol, with the key's place as scan code.
    QTest::newRow("Ctrl+Shift+1 as '!'") << int(Qt::Key_Exclam) << ctrlShift << 10 << true << 0;
    // The key code no longer tells the digit here, only the scan code does: 10 stands for digit 1
    // and index 0, 11 for digit 2 and index 1.
    QTest::newRow("Ctrl+Shift+2 as '@'") << int(Qt::Key_At) << ctrlShift << 11 << true << 1;
}

void TestTabs::shiftedDigitsChooseTabs()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, scanCode);
    QFETCH(bool, x11Only);
    QFETCH(int, expected);
    // Only the rows that rely on scan codes are skipped on other platforms; the rows with a plain
    // digit key run everywhere.
    if (x11Only && QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("scan codes of the digit row are those of X11 and Wayland");
    }
    threeTabs();
    // Focus may arrive only after the event loop has run, so this polls instead of checking once.
    QTRY_VERIFY(editor()->hasFocus());
    const auto modifiers = Qt::KeyboardModifiers(mods);
    // Qt's key codes below 0x100 match Latin-1, so Key_Exclam yields "!". The event carries this
    // text as a real press would, and the last check would find it in the document if it were
    // typed.
    const QString text = key < 0x100 ? QString(QChar(key)) : QString();
    // Built by hand because QTest::keyClick() has no parameter for a native scan code.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, quint32(scanCode), 0, 0, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, quint32(scanCode), 0, 0, text);
    QApplication::sendEvent(editor(), &press);
    // editor() is evaluated again, so once the press has changed tabs the release goes to the
    // newly active editor, as with a real key after the focus has moved.
    QApplication::sendEvent(editor(), &release);
    QCOMPARE(m_app.tabs()->currentIndex(), expected);
    QCOMPARE(editor()->bytes(), QByteArray());
}

void TestTabs::middleClickCloses_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("unchanged: closed at once") << false << QStringList { "Untitled-2", "Untitled-3" };
    QTest::newRow("changed: the close prompt first") << true << QStringList { "Untitled-2", "Untitled-3" };
}

// A middle click closes the tab under the mouse, not the active one.
void TestTabs::middleClickCloses()
{
    QFETCH(bool, changed);
    QFETCH(QStringList, remaining);
    // Has to come before threeTabs(): the letter then lands in Untitled-1, which is no longer
    // active when it is clicked. The queued answer waits until that click, and the question must
    // name Untitled-1, not the active Untitled-3.
    if (changed) {
        QTest::keyClick(editor(), Qt::Key_A);
        m_app.prompts().answers << Answer::No;
    }
    threeTabs();
    QTabBar *bar = m_app.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(0).center());
    QCOMPARE(captions(), remaining);
    QCOMPARE(m_app.prompts().questions,
        changed ? QStringList { QStringLiteral("Vellumark|Save file \"Untitled-1\" ?") } : QStringList());
    // A left click still only chooses the tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    // Two tabs still open show that the left click closed nothing, and index 0 that it did choose
    // the tab.
    QCOMPARE(m_app.tabs()->count(), 2);
    QCOMPARE(m_app.tabs()->currentIndex(), 0);
}

void TestTabs::droppedFilesOpen_data()
{
    // An object name to look up in the window, except for "editor", which stands for the viewport
    // of the active editor.
    QTest::addColumn<QString>("target");
    QTest::newRow("on the editor") << QStringLiteral("editor");
    QTest::newRow("on the tool panel") << QStringLiteral("Panel1");
    QTest::newRow("on the status bar") << QStringLiteral("StatusBar1");
}

// Three files, one of them not readable: two tabs, one message naming the third, and no file
// address typed into the document.
void TestTabs::droppedFilesOpen()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeAll(dir.filePath("a.html"), "<p>a</p>\n");
    writeAll(dir.filePath("b.css"), "b { }\n");
    // Never written to disk, so opening it has to fail.
    const QString missing = dir.filePath("gone.html");
    editor()->loadBytes("kept\n");
    auto *mime = new QMimeData;
    // The missing file stands between the two good ones, so b.css opens only if the failure does
    // not end the whole drop.
    mime->setUrls({ QUrl::fromLocalFile(dir.filePath("a.html")), QUrl::fromLocalFile(missing),
        QUrl::fromLocalFile(dir.filePath("b.css")) });
    // The drop offers the first address as plain text too. An editor that took it as a text drop
    // would insert it, which the check for "kept\n" rules out.
    mime->setText(mime->urls().first().toString());
    // Mouse and drag events of a scroll area arrive at its viewport, so the editor's viewport is
    // the target and not the editor itself.
    QWidget *widget
        = target == QLatin1String("editor") ? editor()->viewport() : m_app.window()->findChild<QWidget *>(target);
    QVERIFY(widget);
    const QPointF at = widget->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QVERIFY(drop.isAccepted());
    // Polls, so the files may also be opened after the drop event has returned. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QTRY_COMPARE(captions(), (QStringList { "Untitled-1", "a.html", "b.css" }));
    QCOMPARE(m_app.tabs()->editorAt(1)->bytes(), QByteArray("<p>a</p>\n"));
    QCOMPARE(m_app.tabs()->editorAt(2)->bytes(), QByteArray("b { }\n"));
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY2(m_app.prompts().errors.first().contains(missing), qPrintable(m_app.prompts().errors.first()));
    QCOMPARE(m_app.tabs()->editorAt(0)->bytes(), QByteArray("kept\n"));
    QVERIFY(!m_app.tabs()->editorAt(0)->isModified());
    // The drag events only point at the data and do not own it.
    delete mime;
}

// Text dragged onto the editor (as when moved within it) is still put in.
void TestTabs::droppedTextStillInserts()
{
    editor()->loadBytes("ab\n");
    QMimeData mime;
    mime.setText(QStringLiteral("XY"));
    QWidget *view = editor()->viewport();
    // Pixel position of the gap between "a" and "b" (text position 1), moved two pixels down to
    // lie inside the line. The 0UL fills a parameter these messages do not use.
    const QPoint at(editor()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 1L),
        editor()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 1L) + 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    // Dropped at position 1, "XY" turns "ab" into "aXYb". The tab count below shows that plain
    // text is not treated as a file to open.
    QCOMPARE(editor()->bytes(), QByteArray("aXYb\n"));
    QCOMPARE(m_app.tabs()->count(), 1);
}

// A document goes by its own name whatever its tab shows and wherever the tab is: two tabs showing
// the same caption still save, ask and show as their own documents, and a save renames its own tab.
void TestTabs::documentsKnownByThemselvesNotByTabs()
{
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("one.html"));
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    DocumentTabs *tabs = m_app.tabs();
    // The order becomes Untitled-2, Untitled-1, so neither index nor caption matches the
    // document's number any more. Index 1 is then Untitled-1, which the status bar must confirm.
    tabs->tabBar()->moveTab(1, 0);
    tabs->setTabText(0, QStringLiteral("page"));
    tabs->setTabText(1, QStringLiteral("page"));
    tabs->setCurrentIndex(1);
    QCOMPARE(m_app.window()->StatusPanel[2]->text(), QStringLiteral("Untitled-1"));

    QTest::keyClick(editor(), Qt::Key_A);
    // Queued before Ctrl+S, because the untitled document has no file yet and asks for a name. The
    // proposal must be its own name, not the caption "page".
    m_app.prompts().saveNames << one;
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.prompts().saveRequests.size(), 1);
    QCOMPARE(m_app.prompts().saveRequests.first().proposedName, QStringLiteral("Untitled-1"));
    // Only "a" was typed; the file ends with a line feed because saving adds a final line end.
    QCOMPARE(readAll(one), QByteArray("a\n"));
    QCOMPARE(captions(), (QStringList { "page", "one.html" }));

    tabs->setCurrentIndex(0);
    QCOMPARE(m_app.window()->StatusPanel[2]->text(), QStringLiteral("Untitled-2"));
    QTest::keyClick(editor(), Qt::Key_B);
    // Cancel keeps the tab open, so the captions can be compared once more after the question has
    // named Untitled-2.
    m_app.prompts().answers << Answer::Cancel;
    QTest::keyClick(editor(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(m_app.prompts().questions, QStringList { QStringLiteral("Vellumark|Save file \"Untitled-2\" ?") });
    QCOMPARE(captions(), (QStringList { "page", "one.html" }));
}

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
