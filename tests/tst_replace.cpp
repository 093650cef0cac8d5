// The replace dialog, driven as a user would: prefill, scope, letter case, keys, undo, bytes.
#include "app/replace/frmreplace.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using S = QsciScintillaBase;

namespace
{
// Bits of the flags column in the scope table, so they can be combined: Selected | Up is 6. Zero
// stands for the settings a new dialog shows: letter case ignored, no limit to the selection,
// searching down.
enum Flag { MatchCase = 1, Selected = 2, Up = 4 };
}

// Each test loads bytes into the active editor, opens the dialog with Ctrl+R, fills its fields and
// presses "Replace All" by mouse or key. Results are read in two places: the editor's bytes, and
// the messages the fixture's prompts recorded instead of a person reading them.
class TestReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row as well as every plain test, so
    // text, tabs and recorded messages do not carry over. If the check in init() fails, the test
    // body is skipped.
    void init();
    void cleanup();
    void prefill_data();
    void prefill();
    void tabOrderAndWindow();
    void scope_data();
    void scope();
    void selectedColumnBlock();
    void bytesMatchedLiterally_data();
    void bytesMatchedLiterally();
    void enterReplacesAgainFromTheCaret();
    void escapeAndCancelClose_data();
    void escapeAndCancelClose();
    void oneUndoRestoresEverything();
    void twoWindowsActOnTheTabActiveAtTheirPress();
    void statusAfterLineBreaksChange_data();
    void statusAfterLineBreaksChange();

private:
    // Looked up anew at each call: after a tab switch the same expression gives another document.
    // Keep a pointer, as the two-window test does, when one particular tab is meant.
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    void load(const QByteArray &text, int anchor, int caret);
    TfReplace *openDialog();
    QString statusText(const QByteArray &bytes, LineEnd lineEnd) const;
    MainWindowFixture m_app;
    QList<QPointer<TfReplace>> m_dialogs;
};

void TestReplace::init()
{
    QVERIFY(m_app.start());
}

void TestReplace::cleanup()
{
    m_dialogs.clear();
    // Whatever strings stop() returns are counted as a failure of the test that has just run.
    QCOMPARE(m_app.stop(), QStringList());
}

// Positions are byte offsets, not character counts, so a non-ASCII letter takes more than one.
// Equal values set a bare caret, and an anchor greater than the caret selects backwards.
void TestReplace::load(const QByteArray &text, int anchor, int caret)
{
    editor()->loadBytes(text);
    editor()->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
}

QList<TfReplace *> openDialogs()
{
    QList<TfReplace *> all;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // A closed dialog can remain among the top-level widgets until its deferred deletion runs;
        // the visibility test leaves it out.
        if (auto *d = qobject_cast<TfReplace *>(w); d && d->isVisible()) {
            all << d;
        }
    }
    return all;
}

// Ctrl+R in the editor, as the user opens the dialog.
TfReplace *TestReplace::openDialog()
{
    // The dialog is not modal, so others may already be open. The new one is recognized by its
    // absence from this list.
    const QList<TfReplace *> before = openDialogs();
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_R, Qt::ControlModifier);
    for (TfReplace *d : openDialogs()) {
        if (!before.contains(d)) {
            m_dialogs << d;
            // QVERIFY returns without a value and so cannot be used in this function. A dialog
            // that did not appear or did not become active is reported as null, which callers must
            // check before using it.
            return QTest::qWaitForWindowActive(d) ? d : nullptr;
        }
    }
    return nullptr;
}

// What the status bar must say for a text, as a freshly loaded editor counts it.
QString TestReplace::statusText(const QByteArray &bytes, LineEnd lineEnd) const
{
    // A separate editor counts the bytes from scratch. Comparing the main window's status with it
    // shows whether the counts kept up with replacements and undo, without fixed numbers in the
    // tests.
    DocumentEditor fresh;
    fresh.loadBytes(bytes);
    fresh.setLineEnd(lineEnd);
    return QStringLiteral("Chars: %1   Lines: %2").arg(fresh.statusChars()).arg(fresh.statusLines());
}

void TestReplace::prefill_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing selected: empty field") << QByteArray("alpha beta") << 3 << 3 << QString();
    QTest::newRow("a word selected") << QByteArray("alpha beta") << 6 << 10 << QStringLiteral("beta");
    // Each é takes two bytes: x is at 0, the blank at 1, the word fills 2 to 6 and ends at 7.
    // Going from 7 back to 2 therefore selects the whole word.
    QTest::newRow("selected backwards, non-ASCII")
        << QByteArray("x \xC3\xA9t\xC3\xA9 y") << 7 << 2 << QStringLiteral(u"\u00E9t\u00E9");
}

void TestReplace::prefill()
{
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    load(text, anchor, caret);
    TfReplace *d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->Edit1->text(), expected);
    // The whole prefill must be selected; that is what lets the typing below replace it instead of
    // adding to it.
    QCOMPARE(d->Edit1->selectedText(), expected);
    // Focus may arrive only once pending events are handled, so this check retries.
    QTRY_VERIFY(d->Edit1->hasFocus());
    QCOMPARE(d->Edit5->text(), QString());
    QVERIFY(!d->CheckBox1->isChecked());
    QVERIFY(!d->CheckBox2->isChecked());
    QVERIFY(d->RadioButton2->isChecked());
    QVERIFY(!d->RadioButton1->isChecked());
    // Typing overwrites the prefilled text.
    QTest::keyClicks(d->Edit1, QStringLiteral("new"));
    QCOMPARE(d->Edit1->text(), QStringLiteral("new"));
}

void TestReplace::tabOrderAndWindow()
{
    TfReplace *d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Replace Text"));
    QVERIFY(!d->isModal());
    QVERIFY(!(d->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(m_app.window()->isEnabled());
    // The Tab presses below go to whichever widget has the focus, so the walk must not start
    // before the search field has it.
    QTRY_VERIFY(d->Edit1->hasFocus());
    QStringList visited;
    // Six presses lead from Edit1 to the Cancel button. RadioButton1 is not among the stops
    // because Tab enters a group of exclusive radio buttons at the checked one, here RadioButton2.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
        QStringList({ QStringLiteral("Edit5"), QStringLiteral("CheckBox1"), QStringLiteral("CheckBox2"),
            QStringLiteral("RadioButton2"), QStringLiteral("bok"), QStringLiteral("bcancel") }));
    QCOMPARE(d->bok->text(), QStringLiteral("Replace All"));
    QCOMPARE(d->bcancel->text(), QStringLiteral(" Cancel"));
}

void TestReplace::scope_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("count");
    // The replacement comes last so that it can default to "X"; only the row that checks for
    // searching replaced text again passes its own.
    auto row = [](const char *name, const QByteArray &text, int anchor, int caret, const QString &search, int flags,
                   const QByteArray &expected, int count, const QString &replacement = QStringLiteral("X")) {
        QTest::newRow(name) << text << anchor << caret << search << replacement << flags << expected << count;
    };
    const QByteArray foos("foo foo foo foo");
    const QString foo = QStringLiteral("foo");
    // The words start at 0, 4, 8 and 12. The caret at 5 is inside the second, so only those at 8
    // and 12 lie wholly after it.
    row("down: after the caret only", foos, 5, 5, foo, 0, "foo foo X X", 2);
    row("up: before the caret only", foos, 9, 9, foo, Up, "X X foo foo", 2);
    // The second word spans 3 to 6 and the caret is at 4. A match must lie entirely on the
    // searched side, so nothing is replaced.
    row("down: a match across the caret stays", "foofoo", 4, 4, foo, 0, "foofoo", 0);
    // The selection from 2 to 13 cuts into the first word and the last (12 to 15), leaving only
    // those at 4 and 8 whole inside it.
    row("selected: inside only, straddling matches stay", foos, 2, 13, foo, Selected, "foo X X foo", 2);
    row("selected: the caret side and direction do not matter", foos, 13, 2, foo, Selected | Up, "foo X X foo", 2);
    row("selected without a selection: as if unchecked", foos, 5, 5, foo, Selected, "foo foo X X", 2);
    // The selection ends with the caret at 7. With the box unchecked the run goes down from there,
    // so the selected word at 4 stays while 8 and 12 change.
    row("unchecked: a selection does not limit the run", foos, 4, 7, foo, 0, "foo foo X X", 2);
    row("match case off: every case", "Foo foo FOO fOo", 0, 0, QStringLiteral("Foo"), 0, "X X X X", 4);
    row("match case on: exact case only", "Foo foo FOO fOo", 0, 0, QStringLiteral("Foo"), MatchCase, "X foo FOO fOo",
        1);
    row("match case off: letters beyond ASCII fold", "\xC3\x89T\xC3\xA9 \xC3\xA9t\xC3\x89 \xC3\x8A", 0, 0,
        QStringLiteral(u"\u00E9t\u00E9"), 0, "X X \xC3\x8A", 2);
    row("match case on: beyond ASCII exact", "\xC3\x89T\xC3\xA9 \xC3\xA9t\xC3\xA9", 0, 0,
        QStringLiteral(u"\u00E9t\u00E9"), MatchCase, "\xC3\x89T\xC3\xA9 X", 1);
    row("match case off: sigma in all its forms", "\xCE\xA3 \xCF\x83 \xCF\x82", 0, 0, QStringLiteral(u"\u03C3"), 0,
        "X X X", 3);
    // The Kelvin sign is three bytes in UTF-8 and k is one, so a match found by folding can be
    // longer than the search text. Its own length must be used when it is replaced.
    row("match case off: the Kelvin sign is a k", "\xE2\x84\xAA k K", 0, 0, QStringLiteral("k"), 0, "X X X", 3);
    // Three letters of two bytes each, searched for a pair. Going up takes bytes 2 to 6 and leaves
    // the first letter; the next row goes down, takes 0 to 4 and leaves the last.
    row("up, folded: taken from the end", "\xC3\xA9\xC3\xA9\xC3\xA9", 6, 6, QStringLiteral(u"\u00C9\u00C9"), Up,
        "\xC3\xA9X", 1);
    row("down, folded: taken from the start", "\xC3\xA9\xC3\xA9\xC3\xA9", 0, 0, QStringLiteral(u"\u00C9\u00C9"), 0,
        "X\xC3\xA9", 1);
    row("up, exact: taken from the end", "aaa", 3, 3, QStringLiteral("aa"), Up | MatchCase, "aX", 1);
    // The replacement contains the search text twice. A run that looked at its own output would
    // count more than 2, or never end.
    row("replaced text is not searched again", "ab ab", 0, 0, QStringLiteral("ab"), 0, "abab abab", 2,
        QStringLiteral("abab"));
    // A run that finds nothing still reports, with a count of 0, and must leave the document
    // unmodified.
    row("empty search text: nothing", foos, 0, 0, QString(), 0, foos, 0);
    row("no occurrence", foos, 0, 0, QStringLiteral("bar"), 0, foos, 0);
}

void TestReplace::scope()
{
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(int, flags);
    QFETCH(QByteArray, expected);
    QFETCH(int, count);
    load(text, anchor, caret);
    TfReplace *d = openDialog();
    QVERIFY(d);
    d->Edit1->setText(search);
    d->Edit5->setText(replacement);
    d->CheckBox1->setChecked(flags & MatchCase);
    d->CheckBox2->setChecked(flags & Selected);
    (flags & Up ? d->RadioButton1 : d->RadioButton2)->setChecked(true);
    QTest::mouseClick(d->bok, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), expected);
    // The whole list is compared, so a second message would fail the test as well as a wrong
    // count.
    QCOMPARE(
        m_app.prompts().infos, QStringList(QStringLiteral("Replace Text|%1 occurrenses were replaced.").arg(count)));
    QCOMPARE(editor()->isModified(), count > 0);
    QVERIFY(d->isVisible());
}

// A column selection limits the run to its pieces on each line.
void TestReplace::selectedColumnBlock()
{
    load("foo foo\nfoo foo\n", 0, 0);
    editor()->SendScintilla(S::SCI_SETRECTANGULARSELECTIONANCHOR, 0UL);
    // The second line starts at 8, so 11 is its column 3 and the block covers columns 0 to 3 of
    // both lines. The word at 4 lies between the block's first and last positions but outside its
    // pieces, and must stay.
    editor()->SendScintilla(S::SCI_SETRECTANGULARSELECTIONCARET, 11UL);
    QCOMPARE(editor()->SendScintilla(S::SCI_GETSELECTIONS), 2L);
    TfReplace *d = openDialog();
    QVERIFY(d);
    d->Edit1->setText(QStringLiteral("foo"));
    d->Edit5->setText(QStringLiteral("X"));
    d->CheckBox2->setChecked(true);
    QTest::mouseClick(d->bok, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), QByteArray("X foo\nX foo\n"));
    QCOMPARE(m_app.prompts().infos, QStringList(QStringLiteral("Replace Text|2 occurrenses were replaced.")));
}

void TestReplace::bytesMatchedLiterally_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("count");
    // The search text is the selected first word. The second word differs from it in letter case
    // only; the third holds U+FFFD where the first holds the invalid byte, so a search that went
    // through text would take it too.
    QTest::newRow("match case on") << true << bytes("A\0\377B a\0\377b A\0\357\277\275B <>") << 1;
    // The first word stays in both rows because the run starts at the caret behind it. Ignoring
    // case takes the second and the fourth word, matching case only the fourth.
    QTest::newRow("match case off") << false << bytes("A\0\377B <> A\0\357\277\275B <>") << 2;
}

void TestReplace::bytesMatchedLiterally()
{
    QFETCH(bool, matchCase);
    QFETCH(QByteArray, expected);
    QFETCH(int, count);
    // The bytes are written in octal because such an escape ends after three digits; a hexadecimal
    // one would take the B that follows as another digit.
    load(bytes("A\0\377B a\0\377b A\0\357\277\275B A\0\377B"), 0, 4);
    TfReplace *d = openDialog();
    QVERIFY(d);
    d->Edit5->setText(QStringLiteral("<>"));
    d->CheckBox1->setChecked(matchCase);
    // Edit1 is deliberately left as prefilled. Setting its text here would put a decoded string in
    // place of the selected bytes, and a string cannot hold the invalid byte.
    QTest::keyClick(d->Edit1, Qt::Key_Return);
    QCOMPARE(editor()->bytes(), expected);
    QCOMPARE(
        m_app.prompts().infos, QStringList(QStringLiteral("Replace Text|%1 occurrenses were replaced.").arg(count)));
}

// Enter presses "Replace All" from the fields and the check boxes; the dialog stays open with its
// fields, and a second run starts where the first left the caret.
void TestReplace::enterReplacesAgainFromTheCaret()
{
    load("a-b-c", 0, 0);
    TfReplace *d = openDialog();
    QVERIFY(d);
    d->Edit1->setText(QStringLiteral("-"));
    d->Edit5->setText(QStringLiteral("+"));
    QTest::keyClick(d->Edit1, Qt::Key_Return);
    QCOMPARE(editor()->bytes(), QByteArray("a+b+c"));
    d->Edit5->setFocus();
    // The keypad's Enter is a different key code from Return, so it is tried separately.
    QTest::keyClick(d->Edit5, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(editor()->bytes(), QByteArray("a+b+c"));
    QCOMPARE(d->Edit1->text(), QStringLiteral("-"));
    d->Edit1->setText(QStringLiteral("+"));
    d->Edit5->setText(QStringLiteral("="));
    // Going up finds both signs, at 1 and 3, only if the first run left the caret behind its last
    // replacement. A caret still at 0 would give a count of 0.
    d->RadioButton1->setChecked(true);
    d->CheckBox1->setFocus();
    QTest::keyClick(d->CheckBox1, Qt::Key_Return);
    QCOMPARE(editor()->bytes(), QByteArray("a=b=c"));
    QCOMPARE(m_app.prompts().infos,
        QStringList({ QStringLiteral("Replace Text|2 occurrenses were replaced."),
            QStringLiteral("Replace Text|0 occurrenses were replaced."),
            QStringLiteral("Replace Text|2 occurrenses were replaced.") }));
    QVERIFY(d->isVisible());
}

void TestReplace::escapeAndCancelClose_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Escape in the search field") << QStringLiteral("Edit1");
    QTest::newRow("Escape in the replacement field") << QStringLiteral("Edit5");
    QTest::newRow("Escape on a check box") << QStringLiteral("CheckBox2");
    QTest::newRow("Escape on Replace All") << QStringLiteral("bok");
    QTest::newRow("Cancel") << QStringLiteral("bcancel");
}

void TestReplace::escapeAndCancelClose()
{
    QFETCH(QString, control);
    // The caret stands after the only match, so a stray run downwards would change no bytes. The
    // empty message list at the end is what shows that closing replaced nothing.
    load("foo", 0, 3);
    QPointer<TfReplace> d = openDialog();
    QVERIFY(d);
    auto *w = d->findChild<QWidget *>(control);
    QVERIFY(w);
    if (control == QStringLiteral("bcancel")) {
        QTest::mouseClick(w, Qt::LeftButton);
    } else {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    }
    // Closing must also delete the dialog. That may happen only when control returns to the event
    // loop, so the guarded pointer is polled.
    QTRY_VERIFY(d.isNull());
    QCOMPARE(editor()->bytes(), QByteArray("foo"));
    QVERIFY(m_app.prompts().infos.isEmpty());
}

void TestReplace::oneUndoRestoresEverything()
{
    QByteArray text;
    for (int i = 0; i < 500; ++i) {
        text += "<li>item " + QByteArray::number(i) + "</li>\r\n";
    }
    load(text, 0, 0);
    editor()->setLineEnd(LineEnd::CrLf);
    const QString before = statusText(text, LineEnd::CrLf);
    TfReplace *d = openDialog();
    QVERIFY(d);
    d->Edit1->setText(QStringLiteral("</li>"));
    // With case ignored, the replacement's own closing tag matches the search text again, so the
    // count of 500 also shows that replaced text is skipped.
    d->Edit5->setText(QStringLiteral("</LI><!-- end -->"));
    QTest::mouseClick(d->bok, Qt::LeftButton);
    QCOMPARE(m_app.prompts().infos, QStringList(QStringLiteral("Replace Text|500 occurrenses were replaced.")));
    QCOMPARE(editor()->bytes().count("<!-- end -->"), 500);
    editor()->setFocus();
    // A single Ctrl+Z has to take back all 500 replacements, which requires the run to be one undo
    // step. It must also return to the unmodified state and the earlier status counts.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
    QVERIFY(!editor()->isModified());
    QCOMPARE(m_app.window()->StatusPanel[1]->text(), before);
}

// Each window acts on the tab active when its button is pressed, not on the one it was opened on.
void TestReplace::twoWindowsActOnTheTabActiveAtTheirPress()
{
    load("one two", 0, 3);
    TfReplace *first = openDialog();
    QVERIFY(first);
    QTest::mouseClick(m_app.window()->findChild<QToolButton *>(QStringLiteral("ToolButton7")), Qt::LeftButton);
    QCOMPARE(m_app.window()->PageControl1->count(), 2);
    // The new tab is active by now, so this fills the second document and leaves "one two" in the
    // first.
    load("two one", 0, 3);
    const QList<TfReplace *> before = openDialogs();
    QTest::mouseClick(m_app.window()->findChild<QToolButton *>(QStringLiteral("ToolButton1")), Qt::LeftButton);
    const QList<TfReplace *> after = openDialogs();
    QCOMPARE(after.size(), 2);
    // The order of top-level widgets is not defined, so the new dialog is whichever of the two was
    // not open before.
    TfReplace *second = after.at(before.contains(after.at(0)) ? 1 : 0);
    m_dialogs << second;
    QCOMPARE(first->Edit1->text(), QStringLiteral("one"));
    QCOMPARE(second->Edit1->text(), QStringLiteral("two"));
    DocumentEditor *tab1 = m_app.window()->PageControl1->editorAt(0);
    DocumentEditor *tab2 = m_app.window()->PageControl1->editorAt(1);
    for (DocumentEditor *e : { tab1, tab2 }) {
        // Both carets stood at 3, behind the first word. From 0 both words of either tab are
        // within a downward run, so a press acting on the wrong tab would show in its bytes.
        e->SendScintilla(S::SCI_GOTOPOS, 0UL);
    }
    first->Edit5->setText(QStringLiteral("1"));
    second->Edit5->setText(QStringLiteral("2"));

    m_app.window()->PageControl1->setCurrentIndex(0);
    // The second dialog was opened on the second tab but is pressed while the first is active, so
    // the first tab's "two" changes. The press further down checks the reverse.
    QTest::mouseClick(second->bok, Qt::LeftButton);
    QCOMPARE(tab1->bytes(), QByteArray("one 2"));
    QCOMPARE(tab2->bytes(), QByteArray("two one"));
    m_app.window()->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(first->bok, Qt::LeftButton);
    QCOMPARE(tab1->bytes(), QByteArray("one 2"));
    QCOMPARE(tab2->bytes(), QByteArray("two 1"));
}

void TestReplace::statusAfterLineBreaksChange_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("expected");
    // The search text is the selection, so it may hold line breaks the field shows as they are.
    QTest::newRow("LF breaks removed") << QByteArray("a\nb\nc\n") << false << 1 << 2 << QString() << QByteArray("abc");
    QTest::newRow("CR LF breaks become blanks")
        << QByteArray("a\r\nb\r\nc\r\n") << true << 1 << 3 << QStringLiteral(" ") << QByteArray("a b c ");
    // The selected bytes 1 to 3 are a break and "y", so each match removes a line while also
    // putting in a letter.
    QTest::newRow("a break and a letter become a letter")
        << QByteArray("x\ny\nx\ny\n") << false << 1 << 3 << QStringLiteral("Y") << QByteArray("xY\nxY\n");
    QTest::newRow("blanks become breaks")
        << QByteArray("a b c") << false << 1 << 2 << QStringLiteral("\n") << QByteArray("a\nb\nc");
    // The replacement holds a bare LF, yet the result has CR LF: breaks that are put in follow the
    // document's line end setting.
    QTest::newRow("blanks become breaks of the document's kind")
        << QByteArray("a b\r\n") << true << 1 << 2 << QStringLiteral("\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR breaks removed")
        << QByteArray("a\rb\rc") << false << 1 << 2 << QString() << QByteArray("abc");
}

void TestReplace::statusAfterLineBreaksChange()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, crlf);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, expected);
    const LineEnd lineEnd = crlf ? LineEnd::CrLf : LineEnd::Lf;
    load(text, anchor, caret);
    editor()->setLineEnd(lineEnd);
    // Selected again after the line end is set, so that the dialog is prefilled from exactly the
    // row's bytes.
    editor()->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
    TfReplace *d = openDialog();
    QVERIFY(d);
    // The dialog keeps its search text when the selection goes. Without this move the caret would
    // stand behind the first match, and a downward run would miss it.
    editor()->SendScintilla(S::SCI_GOTOPOS, 0UL);
    d->Edit5->setText(replacement);
    QTest::mouseClick(d->bok, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), expected);
    QCOMPARE(m_app.window()->StatusPanel[1]->text(), statusText(expected, lineEnd));
    // Breaks added back by undo are counted again.
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
    QCOMPARE(m_app.window()->StatusPanel[1]->text(), statusText(text, lineEnd));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestReplace)
#include "tst_replace.moc"
