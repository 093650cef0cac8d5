/*
 * Drives the colour tool inside a running main window by spin edits, colour button and links, and
 * checks that the three numbers, the hex code and the button's colour stay in agreement. Each test
 * gets a freshly started window from init and ends with cleanup stopping it. Answers to the colour
 * prompt are queued beforehand, so no dialog waits for a user. The code then leaves the tool by
 * two ways, the clipboard and the active editor, and both are checked at their destination.
 */
#include "app/colortool.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "platform/clicklabel.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <memory>

class TestColorTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void spinEditsGiveCode_data();
    void spinEditsGiveCode();
    void pickedColourSetsSpinEdits();
    void emptiedSpinEditChangesNothing();
    void copyToClipboard_data();
    void copyToClipboard();
    void sendToEditorReplacesSelection();

private:
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    MainWindowFixture m_app;
    // A child of the fixture's window, not owned here; init looks it up again for each test.
    TColorTool *m_colors = nullptr;
};

void TestColorTool::init()
{
    QVERIFY(m_app.start());
    m_colors = m_app.window()->findChild<TColorTool *>(QStringLiteral("Panel4"));
    QVERIFY(m_colors);
    // This is a toggle, so it is called just once per start: the tests click the tool's button and
    // labels, which a closed group does not show.
    m_app.window()->ToolPanel->PanelToggle(m_app.window()->ToolPanel->tool4);
}

void TestColorTool::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestColorTool::spinEditsGiveCode_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("code");
    QTest::newRow("255, 0, 128") << 255 << 0 << 128 << "#FF0080";
    QTest::newRow("red 10 keeps its leading zero") << 10 << 255 << 255 << "#0AFFFF";
    QTest::newRow("black") << 0 << 0 << 0 << "#000000";
}

void TestColorTool::spinEditsGiveCode()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, code);
    // The spin edits start in agreement with the white button and its code.
    QCOMPARE(m_colors->SpinEdit1->value(), 255);
    QCOMPARE(m_colors->SpinEdit2->value(), 255);
    QCOMPARE(m_colors->SpinEdit3->value(), 255);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#FFFFFF"));
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(Qt::white));

    m_colors->SpinEdit1->setValue(red);
    m_colors->SpinEdit2->setValue(green);
    m_colors->SpinEdit3->setValue(blue);
    QCOMPARE(m_colors->Edit1->text(), code);
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(red, green, blue));
    QCOMPARE(m_colors->ColorButton1->Tag, 0);
    // Typed in, as the user does.
    m_colors->SpinEdit1->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(m_colors->SpinEdit1, QStringLiteral("26"));
    // 26 is 1A in hex. mid(3) drops the hash and the two red digits, so "#FF0080" leaves "0080"
    // and the expected code is "#1A0080".
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#1A") + code.mid(3));
}

void TestColorTool::pickedColourSetsSpinEdits()
{
    // One answer for each click below, in order; std::nullopt stands for a cancelled prompt. The
    // final isEmpty check proves that every click used up its answer.
    m_app.prompts().colors << QColor(10, 20, 30) << std::nullopt << QColor(Qt::white);
    QTest::mouseClick(m_colors->ColorButton1, Qt::LeftButton);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#0A141E"));
    QCOMPARE(m_colors->SpinEdit1->value(), 10);
    QCOMPARE(m_colors->SpinEdit2->value(), 20);
    QCOMPARE(m_colors->SpinEdit3->value(), 30);
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(10, 20, 30));
    // Cancelled: nothing changes.
    QTest::mouseClick(m_colors->ColorButton1, Qt::LeftButton);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#0A141E"));
    QTest::mouseClick(m_colors->ColorButton1, Qt::LeftButton);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#FFFFFF"));
    QCOMPARE(m_colors->SpinEdit2->value(), 255);
    QVERIFY(m_app.prompts().colors.isEmpty());
}

void TestColorTool::emptiedSpinEditChangesNothing()
{
    m_colors->SpinEdit1->setValue(26);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#1AFFFF"));
    QLineEdit *green = m_colors->SpinEdit2->findChild<QLineEdit *>();
    green->selectAll();
    QTest::keyClick(green, Qt::Key_Backspace);
    QVERIFY(m_colors->SpinEdit2->text().isEmpty());
    // With green empty there is no complete colour, so the new blue and red stay in their spin
    // edits while code and button keep the last one.
    m_colors->SpinEdit3->setValue(0);
    m_colors->SpinEdit1->setValue(0);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#1AFFFF"));
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(26, 255, 255));
    QTest::keyClicks(green, QStringLiteral("43"));
    // Typing 43 (2B) completes the colour, and the zeros set meanwhile for red and blue take
    // effect with it.
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#002B00"));
}

void TestColorTool::copyToClipboard_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("copied");
    QTest::newRow("nothing selected copies the whole code") << 0 << 0 << "#1A2B3C";
    QTest::newRow("the whole code selected") << 0 << 7 << "#1A2B3C";
    QTest::newRow("a part selected") << 1 << 2 << "1A";
}

void TestColorTool::copyToClipboard()
{
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, copied);
    m_colors->SpinEdit1->setValue(26);
    m_colors->SpinEdit2->setValue(43);
    m_colors->SpinEdit3->setValue(60);
    // A known text first, so that a click which copies nothing cannot pass on an earlier row's
    // result.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_colors->Edit1->setSelection(from, length);
    QTest::mouseClick(m_colors->Label5, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestColorTool::sendToEditorReplacesSelection()
{
    m_colors->SpinEdit1->setValue(255);
    m_colors->SpinEdit2->setValue(0);
    m_colors->SpinEdit3->setValue(128);
    DocumentEditor *e = editor();
    e->insertAtCaret("color: red;");
    // Selects "red", bytes 7 to 10, backwards: the anchor is at 10 and the caret at 7.
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, 10UL, 7L);
    QTest::mouseClick(m_colors->Label6, Qt::LeftButton);
    QCOMPARE(e->bytes(), QByteArray("color: #FF0080;"));
    // The seven characters of the code start at 7, so the caret ends behind them at 14. Nothing is
    // selected any more, and the second click inserts there instead of replacing the first code.
    QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 14L);
    QTest::mouseClick(m_colors->Label6, Qt::LeftButton);
    QCOMPARE(e->bytes(), QByteArray("color: #FF0080#FF0080;"));
}

QTEST_MAIN(TestColorTool)
#include "tst_colortool.moc"
