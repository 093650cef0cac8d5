// Replacing from the find bar, driven as a user would: Ctrl+F and Ctrl+H on a bar that is already
// open, Ctrl+Z / Ctrl+Shift+Z after a replacement while the bar has the focus, and a long Replace
// All with its real progress window and Cancel; then the fields' texts and the document's bytes
// are checked.
#include "app/findbar.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "tests/dialogdriver.h"
#include "tests/mainwindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using S = QsciScintillaBase;

class TestFindBarReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void typedSearchStays_data();
    void typedSearchStays();
    void undoAfterReplacing_data();
    void undoAfterReplacing();
    void typingTakesUndoBack();
    void longReplaceAll_data();
    void longReplaceAll();

private:
    DocumentEditor *editor() const { return m_app.editor(); }
    FindBar *bar() const { return m_app.window()->findBar(); }
    void load(const QByteArray &text);
    void replaceByKeys(const QString &search, const QString &replacement, bool all);
    MainWindowFixture m_app;
};

void TestFindBarReplace::init()
{
    auto prompts = std::make_unique<ScriptedPrompts>();
    prompts->realProgress = true;
    m_app.prepare(std::move(prompts));
    QVERIFY(m_app.start());
}

void TestFindBarReplace::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestFindBarReplace::load(const QByteArray &text)
{
    editor()->loadBytes(text);
    editor()->SendScintilla(S::SCI_GOTOPOS, 0UL);
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
}

// Ctrl+H in the editor, the search and the replacement typed, then Replace All (or Replace) with
// the mouse.
void TestFindBarReplace::replaceByKeys(const QString &search, const QString &replacement, bool all)
{
    QTest::keyClick(editor(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(bar()->findText->hasFocus());
    DialogDriver::typeText(bar()->findText, search);
    QTest::keyClick(bar()->findText, Qt::Key_Tab);
    QTRY_VERIFY(bar()->replaceText->hasFocus());
    DialogDriver::typeText(bar()->replaceText, replacement);
    QTest::mouseClick(all ? bar()->replaceAll : bar()->replaceOne, Qt::LeftButton);
}

void TestFindBarReplace::typedSearchStays_data()
{
    QTest::addColumn<QString>("where"); // where the second key is pressed
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("replaceRow");
    QTest::newRow("Ctrl+H in the find field") << "find field" << int(Qt::Key_H) << true;
    QTest::newRow("Ctrl+H in the editor") << "editor" << int(Qt::Key_H) << true;
    QTest::newRow("Ctrl+F in the editor") << "editor" << int(Qt::Key_F) << false;
}

// A regular expression typed into the open bar finds a match, which the editor selects; asking for
// the bar again (with or without its replace row) keeps what was typed rather than the match.
void TestFindBarReplace::typedSearchStays()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(bool, replaceRow);
    load("id=7 and id=42\n");
    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(bar()->findText->hasFocus());
    QTest::mouseClick(bar()->regularExpression, Qt::LeftButton, {}, QPoint(5, bar()->regularExpression->height() / 2));
    bar()->findText->setFocus();
    DialogDriver::typeText(bar()->findText, QStringLiteral("id=\\d+"));
    QCOMPARE(editor()->selectedBytes(), QByteArray("id=7"));
    QWidget *target = bar()->findText;
    if (where == QLatin1String("editor")) {
        editor()->setFocus();
        QTRY_VERIFY(editor()->hasFocus());
        target = editor();
    }
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QTRY_VERIFY(bar()->findText->hasFocus());
    QCOMPARE(bar()->findText->text(), QStringLiteral("id=\\d+"));
    QCOMPARE(bar()->replaceRow->isVisible(), replaceRow);
    QCOMPARE(editor()->selectedBytes(), QByteArray("id=7"));

    // Once the bar is closed, opening it fills the field from the selection again.
    QTest::keyClick(bar()->findText, Qt::Key_Escape);
    QTRY_VERIFY(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(bar()->findText->hasFocus());
    QCOMPARE(bar()->findText->text(), QStringLiteral("id=7"));
}

void TestFindBarReplace::undoAfterReplacing_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("focus"); // where the focus is when the keys are pressed
    QTest::addColumn<QByteArray>("replaced");
    const QByteArray all = "b-b-b\n";
    const QByteArray one = "b-a-a\n";
    QTest::newRow("Replace All, focus on its button") << true << "button" << all;
    QTest::newRow("Replace All, focus in the replacement field") << true << "replacement field" << all;
    QTest::newRow("Replace All, focus in the find field") << true << "find field" << all;
    QTest::newRow("Replace, focus in the replacement field") << false << "replacement field" << one;
    QTest::newRow("Replace, focus in the find field") << false << "find field" << one;
}

// After a replacement, Ctrl+Z and Ctrl+Shift+Z (and Alt+Backspace, Alt+Shift+Backspace) in the bar
// undo and redo the document's change, however often they are pressed.
void TestFindBarReplace::undoAfterReplacing()
{
    QFETCH(bool, all);
    QFETCH(QString, focus);
    QFETCH(QByteArray, replaced);
    const QByteArray text = "a-a-a\n";
    load(text);
    replaceByKeys(QStringLiteral("a"), QStringLiteral("b"), all);
    QCOMPARE(editor()->bytes(), replaced);
    QWidget *target = focus == QLatin1String("button")
        ? static_cast<QWidget *>(all ? bar()->replaceAll : bar()->replaceOne)
        : focus == QLatin1String("find field") ? bar()->findText
                                               : bar()->replaceText;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
    QVERIFY(!editor()->isModified());
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor()->bytes(), replaced);
    QTest::keyClick(target, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(editor()->bytes(), text);
    QTest::keyClick(target, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(editor()->bytes(), replaced);
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
    // The fields kept what was typed.
    QCOMPARE(bar()->findText->text(), QStringLiteral("a"));
    QCOMPARE(bar()->replaceText->text(), QStringLiteral("b"));
    QVERIFY(bar()->isVisible());
}

// Once the user types into a field again, Ctrl+Z there is the field's own undo, until the next
// replacement.
void TestFindBarReplace::typingTakesUndoBack()
{
    const QByteArray text = "a-a-a\n";
    load(text);
    replaceByKeys(QStringLiteral("a"), QStringLiteral("b"), true);
    QCOMPARE(editor()->bytes(), QByteArray("b-b-b\n"));
    bar()->replaceText->setFocus();
    QTRY_VERIFY(bar()->replaceText->hasFocus());
    QTest::keyClick(bar()->replaceText, Qt::Key_End);
    QTest::keyClick(bar()->replaceText, Qt::Key_Backspace);
    QCOMPARE(bar()->replaceText->text(), QString());
    QTest::keyClick(bar()->replaceText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bar()->replaceText->text(), QStringLiteral("b"));
    QCOMPARE(editor()->bytes(), QByteArray("b-b-b\n"));
    // The next replacement gives the keys to the document again.
    bar()->findText->setFocus();
    bar()->findText->selectAll();
    DialogDriver::typeText(bar()->findText, QStringLiteral("-"));
    QTest::mouseClick(bar()->replaceAll, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), QByteArray("bbbbb\n"));
    bar()->findText->setFocus();
    QTest::keyClick(bar()->findText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), QByteArray("b-b-b\n"));
    QCOMPARE(bar()->findText->text(), QStringLiteral("-"));
    QTest::keyClick(bar()->findText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
}

void TestFindBarReplace::longReplaceAll_data()
{
    QTest::addColumn<QByteArray>("unit"); // the text is this many times over, each holding one match
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("loneCaret"); // the caret alone at the start rather than a match selected
    QTest::addColumn<int>("cancelAt"); // where the progress window is when Cancel is clicked (of 1000; 0: never)
    const QByteArray small("ab\xC3\xA9\0-", 6);
    // Past the size from which the editor moves its gap to the caret while idle.
    const QByteArray large = QByteArray("<p>filler</p>\n").repeated(70) + "b\xC3\xA9";
    QTest::newRow("Cancel while searching") << small << 50000 << false << 100;
    QTest::newRow("Cancel while replacing") << small << 50000 << false << 700;
    QTest::newRow("not cancelled") << small << 50000 << false << 0;
    QTest::newRow("large, lone caret, Cancel while replacing") << large << 9000 << true << 700;
    QTest::newRow("large, lone caret, not cancelled") << large << 9000 << true << 0;
}

// A Replace All that runs long enough shows the progress window (here at once); its Cancel leaves
// the document, its selection and its undo history as they were; not cancelled, the run is one
// undo step. Nothing else changes the text while the window is up.
void TestFindBarReplace::longReplaceAll()
{
    QFETCH(QByteArray, unit);
    QFETCH(int, times);
    QFETCH(bool, loneCaret);
    QFETCH(int, cancelAt);
    const QByteArray text = unit.repeated(times) + "\r\n";
    load(text);
    // A change of the user's own comes first.
    QTest::keyClick(editor(), Qt::Key_X);
    const QByteArray typed = "x" + text;
    bar()->setProgressDelay(std::chrono::milliseconds(0));
    QTest::keyClick(editor(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(bar()->findText->hasFocus());
    DialogDriver::typeText(bar()->findText, QStringLiteral("b\u00E9"));
    bar()->replaceText->setFocus();
    DialogDriver::typeText(bar()->replaceText, QStringLiteral("[\u00C9]"));
    if (loneCaret) {
        editor()->SendScintilla(S::SCI_GOTOPOS, 0UL);
    }
    const long anchor = editor()->SendScintilla(S::SCI_GETANCHOR);
    const long caret = editor()->SendScintilla(S::SCI_GETCURRENTPOS);
    QCOMPARE(editor()->bytesRange(anchor, caret), loneCaret ? QByteArray() : QByteArray("b\xC3\xA9"));

    QProgressDialog *seen = nullptr;
    int highest = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (dialog && !dialog->wasCanceled()) {
            // A tool trying to change the text while the window is up changes nothing.
            if (!seen) {
                editor()->insertAtCaret("Z");
            }
            seen = dialog;
            highest = std::max(highest, dialog->value());
            if (cancelAt > 0 && dialog->value() >= cancelAt) {
                QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
            }
        }
    });
    watch.start(0);
    QTest::mouseClick(bar()->replaceAll, Qt::LeftButton);
    watch.stop();
    QVERIFY(seen);
    QCOMPARE(m_app.prompts().progress.size(), 1);
    if (cancelAt > 0) {
        QVERIFY(highest >= cancelAt);
        QVERIFY(highest < 1000);
        QCOMPARE(editor()->bytes(), typed);
        QCOMPARE(bar()->noteLabel->text(), QStringLiteral("Replace All cancelled: nothing replaced"));
        QCOMPARE(editor()->SendScintilla(S::SCI_GETANCHOR), anchor);
        QCOMPARE(editor()->SendScintilla(S::SCI_GETCURRENTPOS), caret);
        // Redo does not make the part of the run that was undone.
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor()->bytes(), typed);
    } else {
        QCOMPARE(editor()->bytes(), QByteArray(typed).replace("b\xC3\xA9", "[\xC3\x89]"));
        QCOMPARE(bar()->noteLabel->text(), QStringLiteral("%1 replaced").arg(times));
        // The selected match is the selected replacement.
        QCOMPARE(editor()->selectedBytes(), loneCaret ? QByteArray() : QByteArray("[\xC3\x89]"));
        editor()->setFocus();
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->bytes(), typed);
    }
    // The user's own change is the one undo step left.
    editor()->setFocus();
    QVERIFY(editor()->isModified());
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
    QVERIFY(!editor()->isModified());
    QCOMPARE(editor()->SendScintilla(S::SCI_CANUNDO), 0L);
}

QTEST_MAIN(TestFindBarReplace)
#include "tst_findbarreplace.moc"
