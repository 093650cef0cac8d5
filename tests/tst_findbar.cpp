// The find bar, driven as a user would: Ctrl+F and Ctrl+H, typing, Enter, F3, the option boxes,
// Escape; then the selection, the bytes, the note, the count and the field's colour are checked.
#include "app/findbar.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/matchcounter.h"
#include "platform/matchfinder.h"
#include "tests/dialogdriver.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using S = QsciScintillaBase;

namespace
{
// Each option is a bit of its own, so a table row can join several with | and 0 means that all
// three boxes are off.
enum Option { MatchCase = 1, WholeWord = 2, Regex = 4 };
}

// Each data row gets a window of its own from init(). A test first calls load(), because the bar
// takes its prefill and its starting place from the editor's selection, then openBar(), then
// setOptions() where needed, and types last. The QVERIFY and QCOMPARE calls inside the helpers
// return from the helper only, so a test runs on after one of them has failed.
class TestFindBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void searches_data();
    void searches();
    void prefill_data();
    void prefill();
    void typingNarrowsFromWhereItStarted();
    void countFollowsTheMatch();
    void countInSlices_data();
    void countInSlices();
    void escapeLeavesTheMatchSelected();
    void functionKeysRepeatFromAnywhere();
    void hiddenBarLeavesTheLayout();
    void followsTheActiveTab();
    void inSelectionKeepsItsScope();
    void replaceOneThenNext();
    void replaceAll_data();
    void replaceAll();
    void countIsWhatReplaceAllReplaces_data();
    void countIsWhatReplaceAllReplaces();
    void invalidExpressionSaysWhy_data();
    void invalidExpressionSaysWhy();
    void costlyExpressionStops();
    void longSearchStopsOnEscapeOrNewText();

private:
    // Asked for anew at each call instead of being kept in a member, since followsTheActiveTab()
    // changes the active document in the middle of a test.
    DocumentEditor *editor() const { return m_app.editor(); }
    FindBar *bar() const { return m_app.window()->findBar(); }
    void load(const QByteArray &text, int anchor, int caret);
    void openBar(bool withReplace = false);
    void setOptions(int options);
    QPair<long, long> selection() const;
    bool fieldIsRed() const;
    void typeExpression(const QString &expression, bool withReplace);
    void clickReplaceAll(const QString &replacement);
    MainWindowFixture m_app;
};

void TestFindBar::init()
{
    QVERIFY(m_app.start());
}

void TestFindBar::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

// anchor and caret are byte offsets, and equal values set a caret without a selection. The text
// goes in first, as the offsets refer to it, and the editor gets the focus the way it has it when
// a user presses Ctrl+F.
void TestFindBar::load(const QByteArray &text, int anchor, int caret)
{
    editor()->loadBytes(text);
    editor()->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
    editor()->setFocus();
}

// Ctrl+F (Ctrl+H) pressed in the editor.
void TestFindBar::openBar(bool withReplace)
{
    QTest::keyClick(editor(), withReplace ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar()->isVisible());
    QTRY_VERIFY(bar()->findText->hasFocus());
}

// Ticks the option boxes with the mouse.
void TestFindBar::setOptions(int options)
{
    const std::pair<QCheckBox *, int> boxes[]
        = { { bar()->matchCase, MatchCase }, { bar()->wholeWord, WholeWord }, { bar()->regularExpression, Regex } };
    for (const auto &[box, option] : boxes) {
        // A click toggles the box, so it is sent only when the state differs. The mask gives 2 or
        // 4 for the later boxes, hence the conversion to bool before comparing. The click lands
        // near the left edge, on the indicator, because the middle of a wide check box can lie
        // beyond its label, where a click does nothing.
        if (box->isChecked() != bool(options & option)) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        }
        QCOMPARE(box->isChecked(), bool(options & option));
    }
}

// The start is the lower position whichever end the caret is on, so the tests do not tell a match
// selected forwards from one selected backwards.
QPair<long, long> TestFindBar::selection() const
{
    return { editor()->SendScintilla(S::SCI_GETSELECTIONSTART), editor()->SendScintilla(S::SCI_GETSELECTIONEND) };
}

bool TestFindBar::fieldIsRed() const
{
    const QColor base = bar()->findText->palette().color(QPalette::Base);
    // The margin of 40 keeps white and grey backgrounds from counting as red: for white, 255 > 255
    // + 40 is false, while a base with red 255 and green 200 passes, as 255 > 240.
    return base.red() > base.green() + 40;
}

void TestFindBar::searches_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("typed"); // typed over the prefilled field; empty: the prefill is searched
    QTest::addColumn<QString>("keys"); // n: Enter, p: Shift+Enter
    QTest::addColumn<int>("expStart");
    QTest::addColumn<int>("expEnd");
    QTest::addColumn<QString>("note");

    // A row that gives no note expects an empty one, so an unexpected wrap or failure note fails
    // it even when the selection is right.
    auto row = [](const char *name, const QByteArray &text, int anchor, int caret, int options, const char *typed,
                   const char *keys, int start, int end, const char *note = "") {
        QTest::newRow(name) << text << anchor << caret << options << QString::fromUtf8(typed)
                            << QString::fromLatin1(keys) << start << end << QString::fromLatin1(note);
    };
    const QByteArray twos("one two three two\n");
    row("plain, found as typed", twos, 0, 0, 0, "two", "", 4, 7);
    row("plain, Enter finds the next", twos, 0, 0, 0, "two", "n", 14, 17);
    row("letter case ignored", "Two two\n", 0, 0, 0, "two", "", 0, 3);
    row("match case", "Two two\n", 0, 0, MatchCase, "two", "", 4, 7);
    row("whole word", "twofold two\n", 0, 0, WholeWord, "two", "", 8, 11);
    row("regular expression", "a1 b22 c333\n", 0, 0, Regex, "[0-9][0-9]+", "", 4, 6);
    row("regular expression, next match", "a1 b22 c333\n", 0, 0, Regex, "[0-9][0-9]+", "n", 8, 11);
    row("regular expression groups and word starts", "xab ab\n", 0, 0, Regex, "\\<(ab)", "", 4, 6);
    row("regular expression with match case", "AB ab\n", 0, 0, Regex | MatchCase, "a.", "", 3, 5);
    row("whole word over a regular expression", "ab abc ab\n", 4, 4, Regex | WholeWord, "ab", "", 7, 9);
    // Positions are bytes and é takes two, so the second word is 6 to 11. The expected note is
    // empty, so Enter did not wrap: typing has to select the first word, 0 to 5, although the
    // caret stands at 1 inside it. The search therefore starts at the beginning of the word under
    // the caret.
    row("non-ASCII letter case", "Caf\xC3\xA9 CAF\xC3\x89\n", 1, 1, 0, "café", "n", 6, 11);
    // Nothing is typed because these bytes cannot be typed: the selection, 1 to 3, is what is
    // searched for, and Enter has to find the same two bytes again at 6.
    row("invalid UTF-8 bytes, from the selection", "a\xFF\xFE b \xFF\xFE c\n", 1, 3, 0, "", "n", 6, 8);
    // A plain literal turned into a QByteArray would end at its first NUL, hence bytes().
    row("NUL inside the searched bytes", bytes("x\0y x\0y\n"), 0, 3, 0, "", "n", 4, 7);
    row("no match: the caret stays", "abc  def\n", 4, 4, 0, "zz", "", 4, 4, "Not found");
    row("wrap at the end", "two one two\n", 5, 5, 0, "two", "n", 0, 3, "Wrapped to the top");
    row("backwards", "two two two\n", 11, 11, 0, "two", "p", 4, 7);
    // Typing finds the last word at 8, the first Shift+Enter goes back to 0, and the second has
    // nothing before it and comes round to 8 again.
    row("wrap at the start, backwards", "two one two\n", 5, 5, 0, "two", "pp", 8, 11, "Wrapped to the bottom");
    // The match at 0 has no length, so searching again from its end would find it once more. Enter
    // has to move past it, to the next line start at 3.
    row("an empty match steps on", "ab\ncd\n", 0, 0, Regex, "^", "n", 3, 3);
    row("word starts, step by step", "ab cd-ef\n", 0, 0, Regex, "\\<", "nn", 6, 6);
    row("word starts, round the end", "ab cd-ef\n", 0, 0, Regex, "\\<", "nnn", 0, 0, "Wrapped to the top");
    row("word starts, backwards", "ab cd-ef\n", 8, 8, Regex, "\\<", "p", 3, 3);
    // The search starts within bab, and the b before the a has to be looked at even where it lies
    // outside the range searched: otherwise the ab at 1 would pass for a word start.
    row("a word start is read before the origin", "bab ab\n", 1, 1, Regex, "\\<ab", "", 4, 6);
    row("word ends", "ab cd\n", 0, 0, Regex, "\\>", "n", 5, 5);
    row("a line start is read before the origin", "ab cd\nab\n", 3, 3, Regex, "^a", "", 6, 7);
}

void TestFindBar::searches()
{
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, options);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(int, expStart);
    QFETCH(int, expEnd);
    QFETCH(QString, note);

    load(text, anchor, caret);
    openBar();
    setOptions(options);
    if (!typed.isEmpty()) {
        // The prefill is selected when the bar opens, so the typed text replaces it instead of
        // being added to it.
        DialogDriver::typeText(bar()->findText, typed);
        QCOMPARE(bar()->findText->text(), typed);
    }
    for (const QChar key : keys) {
        QTest::keyClick(bar()->findText, Qt::Key_Return, key == u'p' ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QCOMPARE(selection(), qMakePair(long(expStart), long(expEnd)));
    QCOMPARE(bar()->noteLabel->text(), note);
    // Red is tied to a failed search alone: a row that wraps has a note as well, and its field has
    // to keep the plain colour.
    QCOMPARE(fieldIsRed(), note == QLatin1String("Not found"));
    QCOMPARE(editor()->bytes(), text);
    QVERIFY(bar()->findText->hasFocus());
}

void TestFindBar::prefill_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the selection") << QByteArray("alpha beta gamma\n") << 6 << 10 << QStringLiteral("beta");
    QTest::newRow("the word at the caret") << QByteArray("alpha beta gamma\n") << 13 << 13 << QStringLiteral("gamma");
    QTest::newRow("a selection over two lines keeps the last search")
        << QByteArray("alpha\nbeta\n") << 2 << 8 << QStringLiteral("last");
    QTest::newRow("no word at the caret keeps the last search")
        << QByteArray("alpha  beta\n") << 6 << 6 << QStringLiteral("last");
}

void TestFindBar::prefill()
{
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    // The first round makes "last" the previous search, by way of the word at the caret. The rows
    // that offer nothing usable, a selection over two lines or a caret between spaces, have to
    // fall back on it.
    load("last\n", 0, 0);
    openBar();
    QCOMPARE(bar()->findText->text(), QStringLiteral("last"));
    QTest::keyClick(bar()->findText, Qt::Key_Escape);
    load(text, anchor, caret);
    openBar();
    QCOMPARE(bar()->findText->text(), expected);
    QCOMPARE(bar()->findText->selectedText(), expected);
}

// Each letter typed searches again from where the search started, so the match can move forward
// and come back.
void TestFindBar::typingNarrowsFromWhereItStarted()
{
    load("ab abc abcd\n", 0, 0);
    openBar();
    // The matches of a, ab, abc and abcd, each searched from 0: the first two fit the word at 0,
    // abc needs the one at 3 and abcd the one at 7.
    const QList<QPair<long, long>> expected = { { 0, 1 }, { 0, 2 }, { 3, 6 }, { 7, 11 } };
    const QString typed = QStringLiteral("abcd");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(bar()->findText, typed.at(i).toLatin1());
        QCOMPARE(selection(), expected.at(i));
    }
    QTest::keyClick(bar()->findText, Qt::Key_Backspace);
    // Back at "abc" the match is the one at 3. A search going on from the current match would stay
    // at 7, where abc fits too.
    QCOMPARE(selection(), qMakePair(3L, 6L));
    // "abcz" is nowhere in the text: the last match stays selected and only the colour tells of
    // the failure, until the next Backspace takes the z away.
    QTest::keyClick(bar()->findText, Qt::Key_Z);
    QCOMPARE(selection(), qMakePair(3L, 6L));
    QVERIFY(fieldIsRed());
    QTest::keyClick(bar()->findText, Qt::Key_Backspace);
    QVERIFY(!fieldIsRed());
}

void TestFindBar::countFollowsTheMatch()
{
    load("x y x y x\n", 0, 0);
    openBar();
    QTest::keyClicks(bar()->findText, QStringLiteral("x"));
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("1 of 3"));
    QTest::keyClick(bar()->findText, Qt::Key_Return);
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("2 of 3"));
    // The first Shift+Enter goes from match 2 to match 1, the second wraps round to match 3.
    QTest::keyClick(bar()->findText, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(bar()->findText, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("3 of 3"));
    QTest::keyClicks(bar()->findText, QStringLiteral("q"));
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("No matches"));
    // An edit in the document counts again; a caret away from every match has no number.
    QTest::keyClick(bar()->findText, Qt::Key_Backspace);
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_X);
    // The caret stands behind the new x with nothing selected, so the label gives the total alone.
    // The count after an edit may come later than the key press, so it is waited for, unlike the
    // counts above.
    QTRY_COMPARE(bar()->countLabel->text(), QStringLiteral("4 matches"));
}

void TestFindBar::countInSlices_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("needle"); // put in at and around the slice ends
    QTest::addColumn<bool>("regex");
    QTest::addColumn<qint64>("slice");
    QTest::addColumn<QByteArray>("filler");
    const qint64 literal = MatchCounter::kLiteralSlice;
    const qint64 regex = MatchCounter::kRegexSlice;
    QTest::newRow("literal, matches across slice ends")
        << QByteArray("Needle") << QByteArray("Needle") << false << literal << QByteArray("x");
    // The literals are split because a hexadecimal escape takes in every hex digit that follows:
    // without the break, the e and d of "edle" would be read as part of \xA9.
    QTest::newRow("letter case folded beyond ASCII") << QByteArray("n\xC3\xA9"
                                                                   "edle")
                                                     << QByteArray("N\xC3\x89"
                                                                   "EDLE")
                                                     << false << literal << QByteArray("x");
    QTest::newRow("regular expression") << QByteArray("N[a-z]+e") << QByteArray("Needle") << true << regex
                                        << QByteArray("x");
    // Half of the bytes are matches here, so the limit on matches in a slice is reached and not
    // only the limit on its length. The empty needle leaves the filler as it is.
    QTest::newRow("more matches than a slice takes")
        << QByteArray("a") << QByteArray() << false << literal << QByteArray("a ");
}

// However the count is cut into slices, it finds what one pass over the text finds, and the
// number of the selected match.
void TestFindBar::countInSlices()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, needle);
    QFETCH(bool, regex);
    QFETCH(qint64, slice);
    QFETCH(QByteArray, filler);
    // The text is three slices long, so the count cannot be done in one. The line feeds set every
    // 100 bytes keep the lines short; with the filler "a " they fall on spaces, so no a is lost.
    QByteArray text = filler.repeated(int(3 * slice / filler.size()));
    for (qint64 i = 99; i < text.size(); i += 100) {
        text[i] = '\n';
    }
    // Each on a line of its own: one across each slice end, one just after the first.
    const qint64 places[] = { 10, slice - 3, slice + 60, 2 * slice - 1, 2 * slice + 12 };
    for (const qint64 at : places) {
        text.replace(at, needle.size(), needle);
    }
    DocumentEditor doc;
    doc.loadBytes(text);
    SearchPattern search { pattern };
    search.regularExpression = regex;
    qint64 onePass = 0;
    // The callback counts and asks for more in one expression: after the increment the number is
    // above 0, so it returns true each time and the pass runs to the end.
    forEachMatch(&doc, search, 0, doc.length(), false, [&](const TextMatch &) { return ++onePass > 0; });
    QCOMPARE(onePass, needle.isEmpty() ? text.count('a') : qint64(std::size(places)));
    // Makes sure that the row without a needle really has more matches than two slices may take,
    // should the constants change.
    QVERIFY(needle.size() || onePass > 2 * MatchCounter::kSliceMatches);
    // The match that starts at 2 * slice - 1 begins before this range and is not found, so with a
    // needle the wanted match is the last of the five.
    const std::optional<TextMatch> wanted = findMatch(&doc, search, 2 * slice, doc.length(), false);
    QVERIFY(wanted);
    MatchCounter counter;
    QSignalSpy counted(&counter, &MatchCounter::counted);
    counter.start(&doc, search, 0, doc.length(), *wanted);
    QTRY_COMPARE_WITH_TIMEOUT(counted.size(), 1, 20000);
    QCOMPARE(counted.first().at(1).toLongLong(), onePass);
    qint64 before = 0;
    forEachMatch(&doc, search, 0, wanted->start, false, [&](const TextMatch &) { return ++before > 0; });
    // Numbers start at 1: with four matches before the wanted one, the counter has to report 5.
    QCOMPARE(counted.first().at(0).toLongLong(), before + 1);
}

void TestFindBar::escapeLeavesTheMatchSelected()
{
    load("find me, find\n", 0, 0);
    openBar();
    QTest::keyClicks(bar()->findText, QStringLiteral("find"));
    QTest::keyClick(bar()->findText, Qt::Key_Return);
    QTest::keyClick(bar()->findText, Qt::Key_Escape);
    QVERIFY(!bar()->isVisible());
    QTRY_VERIFY(editor()->hasFocus());
    QCOMPARE(selection(), qMakePair(9L, 13L));
    // Typing goes into the document again, over the match.
    QTest::keyClicks(editor(), QStringLiteral("X"));
    QCOMPARE(editor()->bytes(), QByteArray("find me, X\n"));
}

// F3 and Shift+F3 repeat the last search from the editor; with no search yet F3 opens the bar.
void TestFindBar::functionKeysRepeatFromAnywhere()
{
    // Offset 9 is behind the last space, away from any word, so the bar has nothing to prefill and
    // the first F3 has nothing to search for. Typing a then finds no match ahead and wraps to 0.
    load("a1 a2 a3 \n", 9, 9);
    QTest::keyClick(editor(), Qt::Key_F3);
    QVERIFY(bar()->isVisible());
    QTRY_VERIFY(bar()->findText->hasFocus());
    QCOMPARE(selection(), qMakePair(9L, 9L));
    QTest::keyClicks(bar()->findText, QStringLiteral("a"));
    QCOMPARE(selection(), qMakePair(0L, 1L));
    QCOMPARE(bar()->noteLabel->text(), QStringLiteral("Wrapped to the top"));
    QTest::keyClick(bar()->findText, Qt::Key_Escape);
    QTRY_VERIFY(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_F3);
    QCOMPARE(selection(), qMakePair(3L, 4L));
    QVERIFY(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_F3);
    QTest::keyClick(editor(), Qt::Key_F3, Qt::ShiftModifier);
    // From the match at 3, F3 goes on to 6 and Shift+F3 comes back to 3, the second of three.
    QCOMPARE(selection(), qMakePair(3L, 4L));
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("2 of 3"));
    QCOMPARE(editor()->bytes(), QByteArray("a1 a2 a3 \n"));
}

// While the bar is hidden the tabs fill the panel as they always did; open, it sits below them.
void TestFindBar::hiddenBarLeavesTheLayout()
{
    const QRect before = m_app.tabs()->geometry();
    QWidget *panel = m_app.tabs()->parentWidget();
    QCOMPARE(before, panel->rect().adjusted(2, 5, -2, -5));
    openBar(true);
    // The layout may be done only after the key press has returned, so the new height is waited
    // for, as is the old geometry after Escape.
    QTRY_VERIFY(m_app.tabs()->height() < before.height());
    QVERIFY(bar()->geometry().top() > m_app.tabs()->geometry().bottom());
    QVERIFY(bar()->replaceRow->isVisible());
    QTest::keyClick(bar()->findText, Qt::Key_Escape);
    QTRY_COMPARE(m_app.tabs()->geometry(), before);
}

// The bar searches whichever document is active; marks and count follow a change of tab.
void TestFindBar::followsTheActiveTab()
{
    load("x x x x x\n", 0, 0);
    NewDocument("x y\n", QString(), QStringLiteral("html"));
    openBar();
    QTest::keyClicks(bar()->findText, QStringLiteral("x"));
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("1 of 1"));
    QTest::keyClick(bar()->findText, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(m_app.tabs()->currentIndex(), 0);
    // The caret in the first document is at 0 with nothing selected, so the label gives a total
    // without a number. Enter then selects the x at 0 and the number appears.
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("5 matches"));
    bar()->findText->setFocus();
    QTest::keyClick(bar()->findText, Qt::Key_Return);
    QCOMPARE(selection(), qMakePair(0L, 1L));
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("1 of 5"));
    // The matches in view are marked in the active document only.
    const long indicator = 9;
    // Offset 2 is the second x, a match that is not the selected one, so this reads the mark and
    // not the selection. The x at 0 in the other tab was a match while that tab was active and
    // must have lost its mark.
    QCOMPARE(editor()->SendScintilla(S::SCI_INDICATORVALUEAT, indicator, 2L), 1L);
    QCOMPARE(m_app.tabs()->editorAt(1)->SendScintilla(S::SCI_INDICATORVALUEAT, indicator, 0L), 0L);
}

// "In selection" keeps the selection it was ticked on, however the matches move the selection.
void TestFindBar::inSelectionKeepsItsScope()
{
    // The range 2 to 6 takes in the second and third a; the fourth starts at 6, where the range
    // ends, and is outside. The box is ticked before typing, since the first match already moves
    // the selection to 2 to 3.
    load("a\na\na\na\n", 2, 6);
    openBar();
    QTest::mouseClick(bar()->inSelection, Qt::LeftButton, {}, QPoint(5, bar()->inSelection->height() / 2));
    QTest::keyClicks(bar()->findText, QStringLiteral("a"));
    QCOMPARE(selection(), qMakePair(2L, 3L));
    QCOMPARE(bar()->countLabel->text(), QStringLiteral("1 of 2"));
    QTest::keyClick(bar()->findText, Qt::Key_Return);
    QCOMPARE(selection(), qMakePair(4L, 5L));
    // The a at 6 would be next in the document, but the scope ends there, so the search wraps to 2
    // and not to 0.
    QTest::keyClick(bar()->findText, Qt::Key_Return);
    QCOMPARE(selection(), qMakePair(2L, 3L));
    QCOMPARE(bar()->noteLabel->text(), QStringLiteral("Wrapped to the top"));
}

// Replace takes the selected match and goes on to the next; Enter in the replacement field does
// the same.
void TestFindBar::replaceOneThenNext()
{
    load("a b a b a\n", 0, 0);
    openBar(true);
    QTest::keyClicks(bar()->findText, QStringLiteral("a"));
    QTest::keyClick(bar()->findText, Qt::Key_Tab);
    QTRY_VERIFY(bar()->replaceText->hasFocus());
    QTest::keyClicks(bar()->replaceText, QStringLiteral("X"));
    // Typing has selected the a at 0, so the click replaces that one and moves on to 4.
    QTest::mouseClick(bar()->replaceOne, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), QByteArray("X b a b a\n"));
    QCOMPARE(selection(), qMakePair(4L, 5L));
    bar()->replaceText->setFocus();
    QTest::keyClick(bar()->replaceText, Qt::Key_Return);
    QCOMPARE(editor()->bytes(), QByteArray("X b X b a\n"));
    QCOMPARE(selection(), qMakePair(8L, 9L));
    // A selection that is no match is only stepped over.
    editor()->SendScintilla(S::SCI_SETSEL, 2UL, 3L);
    // The selection covers the b at 2. It has to stay, and the search goes on to 8, as the a at 4
    // has become an X by now.
    QTest::mouseClick(bar()->replaceOne, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), QByteArray("X b X b a\n"));
    QCOMPARE(selection(), qMakePair(8L, 9L));
}

void TestFindBar::replaceAll_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("inSelection");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("note");
    QTest::newRow("whole document, whatever the caret") << QByteArray("foo Foo foo\n") << 6 << 6 << 0 << false << "foo"
                                                        << "bar" << QByteArray("bar bar bar\n") << "3 replaced";
    // The scope's end has to move with the text. Each replacement is two bytes shorter, so the
    // last foo shifts from 12 to 8 and would be replaced as well if the end stayed at 12.
    QTest::newRow("in the selection only") << QByteArray("foo\nfoo\nfoo\nfoo\n") << 4 << 12 << 0 << true << "foo"
                                           << "x" << QByteArray("foo\nx\nx\nfoo\n") << "2 replaced";
    QTest::newRow("regular expression groups")
        << QByteArray("k1=v1\nk2=v2\n") << 0 << 0 << int(Regex) << false << "(\\w+)=(\\w+)"
        << "\\2=\\1" << QByteArray("v1=k1\nv2=k2\n") << "2 replaced";
    // The search has to go on behind the inserted text: going on inside it would find ab in each
    // replacement without end.
    QTest::newRow("replacement holding the search text") << QByteArray("ab ab\n") << 0 << 0 << 0 << false << "ab"
                                                         << "abab" << QByteArray("abab abab\n") << "2 replaced";
    QTest::newRow("an empty match at every line start") << QByteArray("a\nb") << 0 << 0 << int(Regex) << false << "^"
                                                        << "> " << QByteArray("> a\n> b") << "2 replaced";
    QTest::newRow("nothing to replace") << QByteArray("abc\n") << 0 << 0 << 0 << false << "zz"
                                        << "y" << QByteArray("abc\n") << "Nothing replaced";
    // The six line starts are those of a, the empty line, b, the second empty line, c and the end
    // of the text after the last line feed. CR LF counts as one line end, with no match between
    // its two bytes.
    QTest::newRow("every line start, empty lines and the last line too")
        << QByteArray("a\n\nb\r\n\r\nc\n") << 5 << 5 << int(Regex) << false << "^"
        << "> " << QByteArray("> a\n> \n> b\r\n> \r\n> c\n> ") << "6 replaced";
    QTest::newRow("every line end") << QByteArray("a\n\nb") << 0 << 0 << int(Regex) << false << "$"
                                    << ";" << QByteArray("a;\n;\nb;") << "3 replaced";
    // Underscores and digits belong to words: the starts are at ab, cd, ef, _g and 9, while the
    // hyphen separates cd from ef.
    QTest::newRow("every word start") << QByteArray("ab cd-ef\n\n_g 9") << 4 << 4 << int(Regex) << false << "\\<"
                                      << "[" << QByteArray("[ab [cd-[ef\n\n[_g [9") << "5 replaced";
    QTest::newRow("a word start before letters inside a word is none")
        << QByteArray("bab ab\n") << 0 << 0 << int(Regex) << false << "\\<ab"
        << "X" << QByteArray("bab X\n") << "1 replaced";
    // The four matches are the empty one before b, the run aaa, the empty one between that run and
    // c, and the empty one at the end. An empty match directly behind a longer one counts.
    QTest::newRow("empty matches beside longer ones") << QByteArray("baaac") << 0 << 0 << int(Regex) << false << "a*"
                                                      << "-" << QByteArray("-b--c-") << "4 replaced";
}

void TestFindBar::replaceAll()
{
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, options);
    QFETCH(bool, inSelection);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, expected);
    QFETCH(QString, note);
    load(text, anchor, caret);
    openBar(true);
    if (inSelection) {
        // The scope is ticked before the options and the search text, because any search may move
        // the selection it is taken from.
        QTest::mouseClick(bar()->inSelection, Qt::LeftButton, {}, QPoint(5, bar()->inSelection->height() / 2));
    }
    setOptions(options);
    bar()->findText->selectAll();
    DialogDriver::typeText(bar()->findText, search);
    bar()->replaceText->setFocus();
    DialogDriver::typeText(bar()->replaceText, replacement);
    QTest::mouseClick(bar()->replaceAll, Qt::LeftButton);
    QCOMPARE(editor()->bytes(), expected);
    QCOMPARE(bar()->noteLabel->text(), note);
    // A run that replaces nothing must not mark the document as modified, and the undo below must
    // then leave the text as it is.
    QCOMPARE(editor()->isModified(), expected != text);
    // One undo takes the whole run back.
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), text);
}

// Opens the bar (with the replace row), ticks "Regular expression" and types the expression.
void TestFindBar::typeExpression(const QString &expression, bool withReplace)
{
    openBar(withReplace);
    // The box is ticked before typing, so each beginning of the expression is searched as an
    // expression too and may be invalid until its last character is in. The tests look at the
    // state after the whole is typed.
    setOptions(Regex);
    bar()->findText->selectAll();
    DialogDriver::typeText(bar()->findText, expression);
}

void TestFindBar::clickReplaceAll(const QString &replacement)
{
    bar()->replaceText->setFocus();
    bar()->replaceText->selectAll();
    DialogDriver::typeText(bar()->replaceText, replacement);
    QTest::mouseClick(bar()->replaceAll, Qt::LeftButton);
}

void TestFindBar::countIsWhatReplaceAllReplaces_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("count");
    // Line by line: baaac gives 4, as in replaceAll_data(); xa gives 3, an empty match before x,
    // the a and an empty match at the end; aa gives 2, the run and the empty match behind it.
    QTest::newRow("a* beside the a's") << QByteArray("baaac\nxa\naa") << "a*" << 9;
    QTest::newRow("a? one at a time") << QByteArray("aab") << "a?" << 4;
    QTest::newRow("line starts") << QByteArray("a\n\nb\n") << "^" << 4;
    // In the first line b matches and so does the empty place behind it; in the second only the
    // empty place after d does, which makes 3.
    QTest::newRow("line ends after text") << QByteArray("ab\ncd") << "b*$" << 3;
    QTest::newRow("word starts") << QByteArray("ab cd\tef.gh") << "\\<" << 4;
    QTest::newRow("word ends") << QByteArray("ab cd\tef.gh") << "\\>" << 4;
    QTest::newRow("groups of letters and what follows") << QByteArray("k1=v1 k2=v2") << "([a-z][0-9])=?" << 4;
}

// The count the bar shows before Replace All is the number Replace All then reports.
void TestFindBar::countIsWhatReplaceAllReplaces()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expression);
    QFETCH(int, count);
    load(text, 0, 0);
    typeExpression(expression, true);
    // Both forms of the label are accepted, as the selection may or may not be one of the counted
    // matches.
    QTRY_VERIFY(bar()->countLabel->text().endsWith(QStringLiteral(" of %1").arg(count))
        || bar()->countLabel->text() == QStringLiteral("%1 matches").arg(count));
    clickReplaceAll(QStringLiteral("#"));
    QCOMPARE(bar()->noteLabel->text(), QStringLiteral("%1 replaced").arg(count));
    // None of the texts holds a #, so each one found afterwards is a replacement.
    QCOMPARE(editor()->bytes().count('#'), count);
}

void TestFindBar::invalidExpressionSaysWhy_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("why");
    QTest::newRow("a group not closed") << "("
                                        << "( is not closed";
    QTest::newRow("a set not closed") << "[a"
                                      << "[ is not closed";
    QTest::newRow("a counted repeat") << "a{2}"
                                      << "{2}: there is no counted repeat (\\{ finds a {)";
    QTest::newRow("alternation") << "a|b"
                                 << "|: there is no alternation (\\| finds a |)";
    QTest::newRow("a range backwards") << "[z-a]"
                                       << "the range z-a runs backwards";
}

// The bar says the expression is invalid and why, finds nothing, counts nothing and replaces
// nothing; Enter and Replace All leave the selection and the document alone.
void TestFindBar::invalidExpressionSaysWhy()
{
    QFETCH(QString, expression);
    QFETCH(QString, why);
    // The text holds the first four expressions letter for letter, so falling back to a plain
    // search would find them and show up as a changed selection or as replaced text.
    const QByteArray text("a{2} a|b (x) [a z-a\n");
    load(text, 2, 2);
    typeExpression(expression, true);
    const QString note = QStringLiteral("Invalid regular expression: ") + why;
    QCOMPARE(bar()->noteLabel->text(), note);
    QVERIFY(fieldIsRed());
    QCOMPARE(bar()->countLabel->text(), QString());
    // Taken after typing, not before: the a that begins "a{2}" is a valid expression by itself and
    // may have selected a match on the way.
    const QPair<long, long> before = selection();
    QTest::keyClick(bar()->findText, Qt::Key_Return);
    QCOMPARE(bar()->noteLabel->text(), note);
    QCOMPARE(selection(), before);
    clickReplaceAll(QStringLiteral("#"));
    QCOMPARE(bar()->noteLabel->text(), note);
    QCOMPARE(editor()->bytes(), text);
    QVERIFY(!editor()->isModified());
}

// An expression whose matching from one place of a line would take too long is stopped there: the
// bar says so instead of holding the window up, and Replace All replaces nothing.
void TestFindBar::costlyExpressionStops()
{
    // The only x of the first line is its first character. Two greedy .* give it up last, after
    // trying some 200 million ways to share the 20001 characters between them.
    const QByteArray text = "x" + QByteArray(20000, 'y') + "\nthe next line x\n";
    load(text, 0, 0);
    typeExpression(QStringLiteral(".*.*x"), true);
    QTRY_COMPARE(bar()->noteLabel->text(), QStringLiteral("search stopped: the expression is too costly on this line"));
    QCOMPARE(bar()->countLabel->text(), QString());
    clickReplaceAll(QStringLiteral("#"));
    QCOMPARE(bar()->noteLabel->text(), QStringLiteral("search stopped: the expression is too costly on this line"));
    QCOMPARE(editor()->bytes(), text);
    QVERIFY(!editor()->isModified());
    // Another expression searches again.
    bar()->findText->setFocus();
    bar()->findText->selectAll();
    DialogDriver::typeText(bar()->findText, QStringLiteral("next"));
    // The first line takes 20001 bytes and its line feed one more, and "the " another four, so
    // "next" starts at 20006. The earlier stop must not hold back a new expression.
    QCOMPARE(selection(), qMakePair(20006L, 20010L));
    QCOMPARE(bar()->noteLabel->text(), QString());
}

// A search that takes many slices of time says so while the window goes on; changing the text
// or Escape ends it, and nothing is selected later.
void TestFindBar::longSearchStopsOnEscapeOrNewText()
{
    // Every place of every line is tried, each a few thousand steps; the match is at the end.
    const QByteArray text = QByteArray(QByteArray(60, 'a') + '\n').repeated(2000) + "end0\n";
    load(text, 0, 0);
    const QString expression = QStringLiteral("[a-z]*[a-z]*[a-z]*[a-z]*[01]");
    typeExpression(expression, false);
    auto *finder = bar()->findChild<MatchFinder *>();
    // The search has to be under way still when the typing returns; only then do the keys below
    // reach it in the middle of its work.
    QVERIFY(finder->isSearching());
    QCOMPARE(bar()->noteLabel->text(), QStringLiteral("Searching…"));
    // Taking away the last ] leaves a set that is not closed. The running search has to end
    // although there is no valid expression to take its place.
    QTest::keyClick(bar()->findText, Qt::Key_Backspace);
    QVERIFY(!finder->isSearching());
    QCOMPARE(bar()->noteLabel->text(), QStringLiteral("Invalid regular expression: [ is not closed"));
    QTest::keyClicks(bar()->findText, QStringLiteral("]"));
    QVERIFY(finder->isSearching());
    const QPair<long, long> before = selection();
    QTest::keyClick(bar()->findText, Qt::Key_Escape);
    QVERIFY(!bar()->isVisible());
    QVERIFY(!finder->isSearching());
    QVERIFY(!bar()->findChild<MatchCounter *>()->isCounting());
    // The wait runs the event loop, so a slice still queued from the stopped search would be
    // carried out now and show as a changed selection.
    QTest::qWait(300);
    QCOMPARE(selection(), before);
    QCOMPARE(editor()->bytes(), text);
}

QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
