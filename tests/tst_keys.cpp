/*
 * Sends key presses to a DocumentEditor that stands alone, without the main window, and compares
 * its bytes, selection and view with what is expected. keystroke_data() describes each case as a
 * text, a selection and the outcome, and keystroke() prepares the editor, presses the key once and
 * picks the checks from the row's extra column. The other tests cover the binding table itself,
 * chords that are not bound, Tab's alignment and typing at several carets. A new editor is made
 * for every row, so overwrite mode, selection mode and undo history do not carry over; the
 * clipboard is shared by the whole run.
 */
#include "platform/documenteditor.h"
#include "platform/keymap.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using S = QsciScintillaBase;

namespace
{
const QByteArray kText = "one two\nthree four\nfive\n"; // line starts 0, 8, 19, 24
}

// Every row of the keystroke table, pressed as a real key on a shown editor.
class TestKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keystroke_data();
    void keystroke();
    void everyBindingIsCovered();
    void unboundChordsTypeNothing_data();
    void unboundChordsTypeNothing();
    void smartTab_data();
    void smartTab();
    void columnTypingThenEdit();

private:
    // Message parameters are plain integers here, so a caller that passes text has to cast the
    // pointer to long.
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) const { return m_editor->SendScintilla(msg, w, l); }
    DocumentEditor *m_editor = nullptr;
};

// Text typed into a column selection leaves a caret on each of its lines. An edit the program
// makes before them by itself (a replacement) moves the carets, and the caret the program reads
// moves with them; the next key goes in at each of them.
void TestKeys::columnTypingThenEdit()
{
    using S = QsciScintillaBase;
    m_editor->loadBytes("abc\ndef\n");
    m_editor->placeCaret(1);
    // Stretches an empty column selection from position 1 to position 5, one caret in each line,
    // so the X typed next goes into both lines.
    QTest::keyClick(m_editor, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClicks(m_editor, QStringLiteral("X"));
    QCOMPARE(m_editor->bytes(), QByteArray("aXbc\ndXef\n"));
    QCOMPARE(sci(S::SCI_GETSELECTIONS), 2);
    // An empty target at 0 turns the replacement into an insertion of two bytes ahead of both
    // carets, without going through the selection: the carets at 2 and 7 should move to 4 and 9.
    sci(S::SCI_SETTARGETRANGE, 0, 0);
    sci(S::SCI_REPLACETARGET, 2, reinterpret_cast<long>("12"));
    QCOMPARE(sci(S::SCI_GETSELECTIONS), 2);
    const auto main = static_cast<unsigned long>(sci(S::SCI_GETMAINSELECTION));
    // The current position is that of the main selection, so the two messages must agree after the
    // text has shifted.
    QCOMPARE(sci(S::SCI_GETCURRENTPOS), sci(S::SCI_GETSELECTIONNCARET, main));
    QTest::keyClicks(m_editor, QStringLiteral("y"));
    QCOMPARE(m_editor->bytes(), QByteArray("12aXybc\ndXyef\n"));
}

void TestKeys::init()
{
    m_editor = new DocumentEditor;
    m_editor->resize(600, 400);
    m_editor->show();
    // The paging and scrolling rows depend on the editor's real size on the screen, so no key is
    // sent before the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    m_editor->setFocus();
}

void TestKeys::cleanup()
{
    delete m_editor;
    m_editor = nullptr;
}

// Positions are byte offsets into kText unless a row brings its own text, so a change to kText
// means working out nearly every row again. Row names matter too: keystroke() looks for "undoes",
// "redoes" and "pastes" in them to decide what to prepare.
void TestKeys::keystroke_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("expText");
    QTest::addColumn<int>("expAnchor");
    QTest::addColumn<int>("expCaret");
    QTest::addColumn<QString>("extra");

    // Held as int because the type streamed into a row has to match the column's declared type;
    // keystroke() converts them back to Qt's types.
    const int N = Qt::NoModifier, Sh = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier;
    const QByteArray t = kText;
    // The five helpers differ in what they expect: here the anchor follows the caret to the new
    // position, and the text stays as it was.
    auto move = [&](const char *name, int key, int mods, int from, int to) {
        QTest::newRow(name) << key << mods << t << from << from << t << to << to << QString();
    };
    // The anchor stays where the caret started, so the selection spans the way travelled.
    auto extend = [&](const char *name, int key, int mods, int from, int to) {
        QTest::newRow(name) << key << mods << t << from << from << t << from << to << QString();
    };
    // The positions are those of extend, but "rect" has them read from the rectangular selection.
    auto column = [&](const char *name, int key, int mods, int from, int to) {
        QTest::newRow(name) << key << mods << t << from << from << t << from << to << QStringLiteral("rect");
    };
    auto edit = [&](const char *name, int key, int mods, int anchor, int caret, const QByteArray &out, int at) {
        QTest::newRow(name) << key << mods << t << anchor << caret << out << at << at << QString();
    };
    // The two -1 values are never compared, because each extra passed here leads keystroke() to a
    // check of its own.
    auto special = [&](const char *name, int key, int mods, int anchor, int caret, const char *extra) {
        QTest::newRow(name) << key << mods << t << anchor << caret << t << -1 << -1 << QString::fromLatin1(extra);
    };

    // Position 10 is column 2 of the second line and position 2 is the same column of the first.
    move("Up", Qt::Key_Up, N, 10, 2);
    extend("Shift+Up", Qt::Key_Up, Sh, 10, 2);
    move("Down", Qt::Key_Down, N, 2, 10);
    extend("Shift+Down", Qt::Key_Down, Sh, 2, 10);
    move("Left", Qt::Key_Left, N, 5, 4);
    extend("Shift+Left", Qt::Key_Left, Sh, 5, 4);
    move("Right", Qt::Key_Right, N, 5, 6);
    extend("Shift+Right", Qt::Key_Right, Sh, 5, 6);
    move("Ctrl+Left", Qt::Key_Left, C, 6, 4);
    extend("Ctrl+Shift+Left", Qt::Key_Left, C | Sh, 6, 4);
    move("Ctrl+Right", Qt::Key_Right, C, 0, 4);
    extend("Ctrl+Shift+Right", Qt::Key_Right, C | Sh, 0, 4);
    // The whole text fits in the view, so one page reaches its first or last line; the last is the
    // empty one at 24, after the final newline.
    move("PageUp", Qt::Key_PageUp, N, 24, 0);
    extend("Shift+PageUp", Qt::Key_PageUp, Sh, 24, 0);
    move("PageDown", Qt::Key_PageDown, N, 0, 24);
    extend("Shift+PageDown", Qt::Key_PageDown, Sh, 0, 24);
    move("Ctrl+PageUp (page top, same column)", Qt::Key_PageUp, C, 21, 2);
    extend("Ctrl+Shift+PageUp", Qt::Key_PageUp, C | Sh, 21, 2);
    move("Ctrl+PageDown (page bottom)", Qt::Key_PageDown, C, 2, 24);
    extend("Ctrl+Shift+PageDown", Qt::Key_PageDown, C | Sh, 2, 24);
    move("Home", Qt::Key_Home, N, 12, 8);
    extend("Shift+Home", Qt::Key_Home, Sh, 12, 8);
    move("End", Qt::Key_End, N, 8, 18);
    extend("Shift+End", Qt::Key_End, Sh, 8, 18);
    move("Ctrl+Home", Qt::Key_Home, C, 12, 0);
    extend("Ctrl+Shift+Home", Qt::Key_Home, C | Sh, 12, 0);
    move("Ctrl+End", Qt::Key_End, C, 2, 24);
    extend("Ctrl+Shift+End", Qt::Key_End, C | Sh, 2, 24);
    special("Ctrl+Up scrolls one line up", Qt::Key_Up, C, 0, 0, "scroll-up");
    special("Ctrl+Down scrolls one line down", Qt::Key_Down, C, 0, 0, "scroll-down");

    column("Alt+Shift+Up", Qt::Key_Up, A | Sh, 9, 1);
    column("Alt+Shift+Down", Qt::Key_Down, A | Sh, 1, 9);
    column("Alt+Shift+Left", Qt::Key_Left, A | Sh, 2, 1);
    column("Alt+Shift+Right", Qt::Key_Right, A | Sh, 2, 3);
    column("Alt+Shift+PageUp", Qt::Key_PageUp, A | Sh, 21, 2);
    column("Alt+Shift+PageDown", Qt::Key_PageDown, A | Sh, 2, 24);
    column("Alt+Shift+Home", Qt::Key_Home, A | Sh, 12, 8);
    column("Alt+Shift+End", Qt::Key_End, A | Sh, 8, 18);
    column("Ctrl+Alt+Shift+PageUp", Qt::Key_PageUp, C | A | Sh, 21, 2);
    column("Ctrl+Alt+Shift+PageDown", Qt::Key_PageDown, C | A | Sh, 2, 24);
    column("Ctrl+Alt+Shift+Home", Qt::Key_Home, C | A | Sh, 12, 0);
    column("Ctrl+Alt+Shift+End", Qt::Key_End, C | A | Sh, 2, 24);

    special("Insert toggles overwrite", Qt::Key_Insert, N, 0, 0, "overtype");
    special("Ctrl+Insert copies", Qt::Key_Insert, C, 4, 7, "copy");
    special("Ctrl+C copies", Qt::Key_C, C, 4, 7, "copy");
    edit("Shift+Insert pastes", Qt::Key_Insert, Sh, 0, 0, "XY" + t, 2);
    edit("Ctrl+V pastes", Qt::Key_V, C, 0, 0, "XY" + t, 2);
    edit("Shift+Delete cuts", Qt::Key_Delete, Sh, 4, 7, "one \nthree four\nfive\n", 4);
    edit("Ctrl+X cuts", Qt::Key_X, C, 4, 7, "one \nthree four\nfive\n", 4);
    // The selection runs backwards, with the anchor at the end and the caret at 0, which none of
    // the helpers can express.
    QTest::newRow("Ctrl+A selects all") << int(Qt::Key_A) << C << t << 5 << 5 << t << 24 << 0 << QString();

    edit("Delete", Qt::Key_Delete, N, 0, 0, t.mid(1), 0);
    edit("Backspace", Qt::Key_Backspace, N, 1, 1, t.mid(1), 0);
    edit("Shift+Backspace", Qt::Key_Backspace, Sh, 1, 1, t.mid(1), 0);
    edit("Ctrl+Backspace deletes the word before", Qt::Key_Backspace, C, 7, 7, "one \nthree four\nfive\n", 4);
    edit("Ctrl+T deletes the word", Qt::Key_T, C, 0, 0, "two\nthree four\nfive\n", 0);
    edit("Ctrl+Y deletes the line", Qt::Key_Y, C, 10, 10, "one two\nfive\n", 8);
    edit("Ctrl+Shift+Y deletes to the line end", Qt::Key_Y, C | Sh, 10, 10, "one two\nth\nfive\n", 10);
    // The document has nothing to undo after loading, so keystroke() types a q first; undoing it
    // gives the plain text back.
    edit("Alt+Backspace undoes", Qt::Key_Backspace, A, 0, 0, t, 0);
    edit("Ctrl+Z undoes", Qt::Key_Z, C, 0, 0, t, 0);
    edit("Alt+Shift+Backspace redoes", Qt::Key_Backspace, A | Sh, 0, 0, "q" + t, 1);
    edit("Ctrl+Shift+Z redoes", Qt::Key_Z, C | Sh, 0, 0, "q" + t, 1);

    edit("Enter breaks the line", Qt::Key_Return, N, 3, 3, "one\n two\nthree four\nfive\n", 4);
    edit("Ctrl+M breaks the line", Qt::Key_M, C, 3, 3, "one\n two\nthree four\nfive\n", 4);
    // The caret is in column 0, and the next word in "one two" starts in column 4, so four spaces
    // go in and the caret moves from 8 to 12.
    edit("Tab goes under the next word above", Qt::Key_Tab, N, 8, 8, "one two\n    three four\nfive\n", 12);
    QTest::newRow("Shift+Tab takes an indent back")
        << int(Qt::Key_Backtab) << Sh << QByteArray("\tab\n") << 1 << 1 << QByteArray("ab\n") << 0 << 0 << QString();
    edit("Ctrl+Shift+I indents the block", Qt::Key_I, C | Sh, 10, 10, "one two\n  three four\nfive\n", 12);
    // Both lines lose two spaces: the caret at 7, just before "cd", ends at 3, and the anchor
    // stays at 0.
    QTest::newRow("Ctrl+Shift+U unindents the block") << int(Qt::Key_U) << (C | Sh) << QByteArray("  ab\n  cd\n") << 0
                                                      << 7 << QByteArray("ab\ncd\n") << 0 << 3 << QString();
    QTest::newRow("Alt+M marks the word at the caret")
        << int(Qt::Key_M) << A << QByteArray("three x three three3\n") << 9 << 9 << QByteArray("three x three three3\n")
        << -1 << -1 << QStringLiteral("marks");
    special("Ctrl+Shift+N normal selection", Qt::Key_N, C | Sh, 0, 0, "mode0");
    special("Ctrl+Shift+C column selection", Qt::Key_C, C | Sh, 0, 0, "mode1");
    special("Ctrl+Shift+L line selection", Qt::Key_L, C | Sh, 0, 0, "mode2");
    // The bracket at 1 pairs with the one at 6; the inner pair at 3 and 5 must be passed over.
    QTest::newRow("Ctrl+Shift+B goes to the matching bracket")
        << int(Qt::Key_B) << (C | Sh) << QByteArray("f(a[1])\n") << 1 << 1 << QByteArray("f(a[1])\n") << 6 << 6
        << QString();
}

void TestKeys::keystroke()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QByteArray, expText);
    QFETCH(int, expAnchor);
    QFETCH(int, expCaret);
    QFETCH(QString, extra);

    const bool scroll = extra.startsWith(QLatin1String("scroll"));
    // The scroll rows need more lines than the view holds, so they replace the row's text with 200
    // lines.
    m_editor->loadBytes(scroll ? QByteArray("line\n").repeated(200) : text);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag.contains(QLatin1String("undoes"))) {
        QTest::keyClick(m_editor, Qt::Key_Q);
    } else if (tag.contains(QLatin1String("redoes"))) {
        QTest::keyClick(m_editor, Qt::Key_Q);
        sci(S::SCI_UNDO);
    } else if (tag.contains(QLatin1String("pastes"))) {
        QApplication::clipboard()->setText(QStringLiteral("XY"));
    }
    if (scroll) {
        sci(S::SCI_SETFIRSTVISIBLELINE, 50);
        sci(S::SCI_GOTOLINE, 60);
    } else {
        sci(S::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        // Up and Down aim for a remembered horizontal position; this sets it to the new caret, so
        // that Down from 2 lands on 10 whatever came before.
        sci(S::SCI_CHOOSECARETX);
    }
    // Read back after the setup, since moving the caret may itself scroll the view.
    const long firstLine = sci(S::SCI_GETFIRSTVISIBLELINE);

    QTest::keyClick(m_editor, Qt::Key(key), Qt::KeyboardModifiers(mods));

    if (extra == QLatin1String("scroll-up") || extra == QLatin1String("scroll-down")) {
        QCOMPARE(sci(S::SCI_GETFIRSTVISIBLELINE), firstLine + (extra.endsWith(QLatin1String("up")) ? -1 : 1));
        // Leaves before the text is compared, because the 200 lines loaded are not the row's
        // expected text.
        return;
    }
    QCOMPARE(m_editor->bytes(), expText);
    if (extra == QLatin1String("overtype")) {
        QVERIFY(sci(S::SCI_GETOVERTYPE));
        // Typing over the first letter shows that the mode has taken effect: "one" becomes "xne"
        // instead of growing.
        QTest::keyClick(m_editor, Qt::Key_X);
        QCOMPARE(m_editor->bytes(), "xne two\nthree four\nfive\n");
    } else if (extra == QLatin1String("copy")) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("two"));
    } else if (extra == QLatin1String("marks")) {
        m_editor->repaint();
        // The first argument is the indicator's number and the second the position: the caret was
        // in the word at 8, and the same word at 0 must be marked too.
        QCOMPARE(sci(S::SCI_INDICATORVALUEAT, 8, 8), 1L);
        QCOMPARE(sci(S::SCI_INDICATORVALUEAT, 8, 0), 1L);
        QCOMPARE(sci(S::SCI_INDICATORVALUEAT, 8, 14), 0L); // "three3" is another word
        QTest::keyClick(m_editor, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(sci(S::SCI_INDICATORVALUEAT, 8, 8), 0L);
    } else if (extra.startsWith(QLatin1String("mode"))) {
        // The digit that ends the extra is the expected mode, so "mode1" asks for 1.
        QCOMPARE(sci(S::SCI_GETSELECTIONMODE), long(extra.back().digitValue()));
    } else if (extra == QLatin1String("rect")) {
        QVERIFY(sci(S::SCI_SELECTIONISRECTANGLE));
        QCOMPARE(sci(S::SCI_GETRECTANGULARSELECTIONANCHOR), long(expAnchor));
        QCOMPARE(sci(S::SCI_GETRECTANGULARSELECTIONCARET), long(expCaret));
    } else {
        QCOMPARE(sci(S::SCI_GETANCHOR), long(expAnchor));
        QCOMPARE(sci(S::SCI_GETCURRENTPOS), long(expCaret));
    }
}

// The table above presses every binding of the keystroke table.
void TestKeys::everyBindingIsCovered()
{
    // The count is written by hand and equals the number of rows in keystroke_data(); a new
    // binding needs a row there and a higher number in both checks here.
    QCOMPARE(keystrokeTable().size(), 72);
    QSet<QPair<int, int>> bindings;
    for (const KeyBinding &b : keystrokeTable()) {
        bindings.insert({ b.key, int(b.modifiers) });
    }
    QCOMPARE(bindings.size(), 72); // no key bound twice
    // Lookups that no row presses in this form: Enter on the keypad acts like Return, Tab with
    // Shift acts like Backtab, and a chord without a binding gives -1.
    QCOMPARE(actionForKey(Qt::Key_Enter, Qt::KeypadModifier), int(S::SCI_NEWLINE));
    QCOMPARE(actionForKey(Qt::Key_Tab, Qt::ShiftModifier), int(S::SCI_BACKTAB));
    QCOMPARE(actionForKey(Qt::Key_F, Qt::ControlModifier), -1);
}

void TestKeys::unboundChordsTypeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::newRow("Ctrl+U") << int(Qt::Key_U) << int(Qt::ControlModifier);
    QTest::newRow("Alt+U") << int(Qt::Key_U) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+U") << int(Qt::Key_U) << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Ctrl+S in the editor") << int(Qt::Key_S) << int(Qt::ControlModifier);
}

void TestKeys::unboundChordsTypeNothing()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    m_editor->loadBytes("abc\n");
    QTest::keyClick(m_editor, Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(m_editor->bytes(), QByteArray("abc\n"));
    // A plain letter afterwards shows that the chord neither moved the caret nor stopped the
    // editor from taking text.
    QTest::keyClick(m_editor, Qt::Key_U);
    QCOMPARE(m_editor->bytes(), QByteArray("uabc\n"));
}

void TestKeys::smartTab_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("expected");
    // The caret is in column 1 of the second line and "cd" starts in column 4 above, so three
    // spaces are added.
    QTest::newRow("under the second word") << QByteArray("ab  cd\nx") << 8 << QByteArray("ab  cd\nx   ");
    QTest::newRow("blank line above is skipped") << QByteArray("ab cd\n\n") << 7 << QByteArray("ab cd\n\n   ");
    // From column 3 no further word starts in "ab", so there is nothing to align with.
    QTest::newRow("line above too short: a tab") << QByteArray("ab\nxyz") << 6 << QByteArray("ab\nxyz\t");
    QTest::newRow("first line: a tab") << QByteArray("ab") << 0 << QByteArray("\tab");
}

void TestKeys::smartTab()
{
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QByteArray, expected);
    m_editor->loadBytes(text);
    sci(S::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    QTest::keyClick(m_editor, Qt::Key_Tab);
    QCOMPARE(m_editor->bytes(), expected);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
