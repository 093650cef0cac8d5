// The go-to-line field, driven by keys: Ctrl+G, typing, Enter, Escape; then the caret, the view and
// the status bar are checked.
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "tests/mainwindowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using S = QsciScintillaBase;

namespace
{
// Row 120 of go_data() has more than a screenful on either side as long as the view shows fewer
// than 80 lines; with a shorter text go() would pass over its check of the middle.
constexpr int kLines = 200;

// 200 lines "line N"; line 3 starts with a tab.
QByteArray sample()
{
    QByteArray text;
    for (int i = 1; i <= kLines; ++i) {
        text += (i == 3 ? QByteArray("\tx = 3") : "line " + QByteArray::number(i)) + '\n';
    }
    return text;
}
}

// Qt Test runs init() and cleanup() around each test function and around each row of go_data(), so
// every case starts with the sample loaded again and the caret at position 0.
class TestGoToLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void go_data();
    void go();
    void escapeCancels();
    void sharesThePlaceOfTheFindBar();

private:
    DocumentEditor *editor() const { return m_app.editor(); }
    GoToLineBar *bar() const { return m_app.window()->goToLineBar(); }
    void openBar();
    bool fieldIsRed() const;
    MainWindowFixture m_app;
};

void TestGoToLine::init()
{
    QVERIFY(m_app.start());
    editor()->loadBytes(sample());
    editor()->SendScintilla(S::SCI_GOTOPOS, 0UL);
    editor()->setFocus();
}

void TestGoToLine::cleanup()
{
    // The list that stop() returns must be empty; a single entry fails the test that has just run.
    QCOMPARE(m_app.stop(), QStringList());
}

void TestGoToLine::openBar()
{
    QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
    QVERIFY(bar()->isVisible());
    // Focus may arrive only once events are processed, so this polls, while the bar's visibility
    // is expected at once.
    QTRY_VERIFY(bar()->lineText->hasFocus());
}

// Compares two channels of the field's background instead of one exact shade: white gives 255
// against 255 + 40 and is not red, while 255 against a green of 200 is.
bool TestGoToLine::fieldIsRed() const
{
    const QColor base = bar()->lineText->palette().color(QPalette::Base);
    return base.red() > base.green() + 40;
}

void TestGoToLine::go_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row"); // 0: the caret does not move and the field stays open
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("red");
    QTest::newRow("a line in range") << "120" << 120 << 1 << false;
    QTest::newRow("blanks around") << " 7 " << 7 << 1 << false;
    // Column 10 lies beyond the line's six characters, so it can be reached only when the tab
    // counts at its width on the screen.
    QTest::newRow("line and screen column past a tab") << "3:10" << 3 << 10 << false;
    QTest::newRow("a column inside the tab goes before it") << "3:4" << 3 << 1 << false;
    QTest::newRow("a column past the line's end: its end") << "2:99" << 2 << 7 << false;
    // The number has 21 digits, more than a 64-bit integer holds, and must still end at the last
    // line instead of being refused or wrapping round.
    QTest::newRow("past the last line: the last") << "999999999999999999999" << kLines << 1 << false;
    QTest::newRow("line 0: the first") << "0:3" << 1 << 3 << false;
    QTest::newRow("empty") << "" << 0 << 0 << false;
    QTest::newRow("not a number") << "abc" << 0 << 0 << true;
    QTest::newRow("no column after the colon") << "5:" << 0 << 0 << true;
}

void TestGoToLine::go()
{
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, red);
    openBar();
    QCOMPARE(bar()->lineText->text(), QStringLiteral("1"));
    QCOMPARE(bar()->lineText->selectedText(), QStringLiteral("1"));
    // The current line number stands selected in the field; it is deleted first because the row
    // "empty" types nothing that would replace it.
    QTest::keyClick(bar()->lineText, Qt::Key_Backspace);
    QTest::keyClicks(bar()->lineText, typed);
    QCOMPARE(fieldIsRed(), red);
    QTest::keyClick(bar()->lineText, Qt::Key_Return);
    if (row == 0) {
        QVERIFY(bar()->isVisible());
        QVERIFY(bar()->lineText->hasFocus());
        QCOMPARE(fieldIsRed(), red);
        QCOMPARE(editor()->SendScintilla(S::SCI_GETCURRENTPOS), 0L);
        return;
    }
    QVERIFY(!bar()->isVisible());
    QTRY_VERIFY(editor()->hasFocus());
    QCOMPARE(editor()->caretRow(), row);
    QCOMPARE(editor()->caretColumn(), column);
    QCOMPARE(m_app.window()->StatusPanel[0]->text(), QStringLiteral("Row: %1   Col: %2").arg(row).arg(column));
    // The line stands in the middle of the view when the document is long enough on both sides.
    const long first = editor()->SendScintilla(S::SCI_GETFIRSTVISIBLELINE);
    const long shown = editor()->SendScintilla(S::SCI_LINESONSCREEN);
    if (row > shown && row < kLines - shown) {
        QVERIFY2(qAbs(first + shown / 2 - (row - 1)) <= 1,
            qPrintable(QStringLiteral("first %1 of %2").arg(first).arg(shown)));
    }
    // Up and Down go on from the column reached.
    QTest::keyClick(editor(), row == kLines ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(editor()->caretRow(), row == kLines ? row - 1 : row + 1);
}

void TestGoToLine::escapeCancels()
{
    editor()->SendScintilla(S::SCI_GOTOPOS, 30UL);
    openBar();
    QCOMPARE(bar()->lineText->text(), QString::number(editor()->caretRow()));
    QTest::keyClicks(bar()->lineText, QStringLiteral("150"));
    QTest::keyClick(bar()->lineText, Qt::Key_Escape);
    QVERIFY(!bar()->isVisible());
    QTRY_VERIFY(editor()->hasFocus());
    QCOMPARE(editor()->SendScintilla(S::SCI_GETCURRENTPOS), 30L);
}

// The field takes the find bar's place: opening one closes the other.
void TestGoToLine::sharesThePlaceOfTheFindBar()
{
    FindBar *find = m_app.window()->findBar();
    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    // The key goes to the find field and later to the line field, not to the editor, so each
    // shortcut has to work from inside the other bar.
    QTest::keyClick(find->findText, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!find->isVisible());
    QVERIFY(bar()->isVisible());
    QTRY_VERIFY(bar()->lineText->hasFocus());
    QTest::keyClick(bar()->lineText, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QVERIFY(!bar()->isVisible());
    // F3 brings the find bar back in the field's place too.
    QTest::keyClick(find->findText, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(bar()->lineText, Qt::Key_F3);
    QVERIFY(find->isVisible());
    QVERIFY(!bar()->isVisible());
}

QTEST_MAIN(TestGoToLine)
#include "tst_gotoline.moc"
