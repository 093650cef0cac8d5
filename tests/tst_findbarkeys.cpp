// The find bar's keys beyond searching, driven as a user would: Ctrl+F and Ctrl+H on a bar that
// is already open, and Ctrl+Z / Ctrl+Shift+Z after a replacement while the bar has the focus;
// then the fields' texts and the document's bytes are checked.
#include "app/findbar.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "tests/dialogdriver.h"
#include "tests/mainwindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using S = QsciScintillaBase;

class TestFindBarKeys : public QObject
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

private:
    DocumentEditor *editor() const { return m_app.editor(); }
    FindBar *bar() const { return m_app.window()->FindBar1; }
    void load(const QByteArray &text);
    void replaceByKeys(const QString &search, const QString &replacement, bool all);
    MainWindowFixture m_app;
};

void TestFindBarKeys::init()
{
    QVERIFY(m_app.start());
}

void TestFindBarKeys::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestFindBarKeys::load(const QByteArray &text)
{
    editor()->loadBytes(text);
    editor()->SendScintilla(S::SCI_GOTOPOS, 0UL);
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
}

// Ctrl+H in the editor, the search and the replacement typed, then Replace All (or Replace) with
// the mouse.
void TestFindBarKeys::replaceByKeys(const QString &search, const QString &replacement, bool all)
{
    QTest::keyClick(editor(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(bar()->findText->hasFocus());
    DialogDriver::typeText(bar()->findText, search);
    QTest::keyClick(bar()->findText, Qt::Key_Tab);
    QTRY_VERIFY(bar()->replaceText->hasFocus());
    DialogDriver::typeText(bar()->replaceText, replacement);
    QTest::mouseClick(all ? bar()->replaceAll : bar()->replaceOne, Qt::LeftButton);
}

void TestFindBarKeys::typedSearchStays_data()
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
void TestFindBarKeys::typedSearchStays()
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

void TestFindBarKeys::undoAfterReplacing_data()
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
void TestFindBarKeys::undoAfterReplacing()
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
void TestFindBarKeys::typingTakesUndoBack()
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

QTEST_MAIN(TestFindBarKeys)
#include "tst_findbarkeys.moc"
