// The element dialogs driven as a user would, with a main window holding a real editor:
// the shared frame behaviour once over all nineteen dialogs, then each dialog's own controls.
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/dialogdriver.h"
#include "tests/dialogtable.h"
#include "tests/mainwindowfixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <memory>

using Factory = TfElementFrame *(*)();
// Qt Test stores each data column by its meta-type, so a plain function pointer must be declared
// before addColumn, operator<< and QFETCH can carry it from a data function to its test.
Q_DECLARE_METATYPE(Factory)

// How the user leaves an editable combo box once its text is in.
enum class Leave { OkClick, Tab, Enter, OtherWindow };
Q_DECLARE_METATYPE(Leave)

namespace
{
// Hidden dialogs are left out, so a dialog that is closed but still waits for its deferred
// deletion is not counted. The caller does not own the pointers.
QList<TfElementFrame *> openDialogs()
{
    QList<TfElementFrame *> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<TfElementFrame *>(w); d && d->isVisible()) {
            dialogs << d;
        }
    }
    return dialogs;
}

// A closed dialog is freed by a posted DeferredDelete event, which the test body, running outside
// an event loop, would not see handled in time. Naming the event type sends it at once; the null
// receiver means for all objects.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dialog's own control that holds the focus (a spin box rather than its inner edit box).
QString focusedField(const QWidget *dialog)
{
    // Climbs from the focused widget to the direct child of the dialog. If nothing has the focus,
    // or it lies in another window, the climb ends at null and the result is an empty string,
    // which matches no field name.
    QWidget *w = QApplication::focusWidget();
    while (w && w->parentWidget() != dialog) {
        w = w->parentWidget();
    }
    return w ? w->objectName() : QString();
}

// Selects everything in the active editor.
void selectAll()
{
    DocumentEditor *e = DocumentTabs::activeEditor();
    // SCI_SETSEL takes anchor and caret as byte positions, so 0 and the length cover the whole
    // text. The long arguments pick the integer overload of SendScintilla rather than one that
    // takes a pointer.
    e->SendScintilla(QsciScintilla::SCI_SETSEL, 0L, static_cast<long>(e->length()));
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row, so rows
// do not share documents or dialogs. Helpers such as open() must stay outside the slots section,
// or they would be taken for tests.
class TestElementDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // The ending _data keeps this slot from being run as a test itself. Qt Test looks for a data
    // function named after each test, hence the one-line forwarders below, which give every shared
    // test the same rows.
    void frame_data();
    void twoOpensGiveTwoDialogs_data() { frame_data(); }
    void twoOpensGiveTwoDialogs();
    void okActsOnTabActiveNow_data() { frame_data(); }
    void okActsOnTabActiveNow();
    void closingInsertsNothing_data() { frame_data(); }
    void closingInsertsNothing();
    void enterInsertsWhatOkWould_data() { frame_data(); }
    void enterInsertsWhatOkWould();
    void focusReturnsOnReactivation_data() { frame_data(); }
    void focusReturnsOnReactivation();
    void tabOrderAndCaptions_data() { frame_data(); }
    void tabOrderAndCaptions();
    void reopenedStartsEmpty_data() { frame_data(); }
    void reopenedStartsEmpty();
    void freedOnClose_data() { frame_data(); }
    void freedOnClose();
    void typedComboTextKept_data();
    void typedComboTextKept();

    void listBoxKeepsEnter();
    void openTargetListKeepsEnterAndEscape();
    void tableSpinRanges();
    void imageBrowse_data();
    void imageBrowse();
    void flashBrowse();

private:
    // Returns null if the window does not become active in time, so callers check the result
    // before using it. The dialog frees itself after closing; a test must not delete it, nor use
    // the pointer once it has confirmed or cancelled.
    TfElementFrame *open(Factory factory);
    // A failed check in here returns from this helper and marks the test as failed, but does not
    // by itself end the calling test. The same holds for pickLastItem().
    void reactivate(QWidget *dialog);
    void pickLastItem(QComboBox *box);
    // One object serves the whole run; init() starts it and cleanup() stops it for every row.
    MainWindowFixture m_app;
};

void TestElementDialogs::init()
{
    // When this fails, Qt Test skips the test body for the row, so tests may rely on a main window
    // and an active editor.
    QVERIFY(m_app.start());
}

void TestElementDialogs::cleanup()
{
    // The row passes only if stop() returns an empty list, so a row whose own checks all held can
    // still fail here.
    QCOMPARE(m_app.stop(), QStringList());
}

// Opens a dialog as a tool button does and waits until it is the active window.
TfElementFrame *TestElementDialogs::open(Factory factory)
{
    TfElementFrame *dialog = factory();
    dialog->show();
    dialog->activateWindow();
    // Window activation is asynchronous. Without the wait, keys sent to
    // QApplication::focusWidget() could go to the main window or to nothing.
    return QTest::qWaitForWindowActive(dialog) ? dialog : nullptr;
}

// The user goes to the main window and comes back (as after a modal file dialog).
void TestElementDialogs::reactivate(QWidget *dialog)
{
    // The main window must really become active first; otherwise the second activation would
    // change nothing and the dialog would get no activation event.
    m_app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

// One row per dialog: how to make it, its tab order (the first gets the focus), what the
// untouched dialog inserts, and what it makes of the selected word "word".
void TestElementDialogs::frame_data()
{
    // The column names must match the QFETCH names in the tests, and the row values below must
    // follow the column order, since both are checked at run time and not by the compiler.
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QByteArray>("untouched");
    QTest::addColumn<QByteArray>("aroundWord");
    for (const DialogRow &row : DialogTable::rows()) {
        QTest::newRow(row.name) << row.make << row.tabOrder() << row.untouched << row.aroundWord;
    }
}

void TestElementDialogs::twoOpensGiveTwoDialogs()
{
    QFETCH(Factory, factory);
    QFETCH(QByteArray, untouched);
    TfElementFrame *first = open(factory);
    TfElementFrame *second = open(factory);
    QVERIFY(first && second);
    QCOMPARE(openDialogs().size(), 2);
    // The dialog opened last is confirmed first, which shows that each one works on its own and
    // that closing one leaves the other usable.
    QTest::mouseClick(second->bok, Qt::LeftButton);
    QTest::mouseClick(first->bok, Qt::LeftButton);
    // With an untouched text X the document must read XX. That also fixes where the caret ends up:
    // had the first insertion left it inside its own markup, the second would be nested there.
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), untouched + untouched);
    flushDeletes();
    QVERIFY(openDialogs().isEmpty());
}

void TestElementDialogs::okActsOnTabActiveNow()
{
    QFETCH(Factory, factory);
    QFETCH(QByteArray, aroundWord);
    TfElementFrame *dialog = open(factory);
    QVERIFY(dialog);
    // The dialog was opened over the first tab; this adds a second and makes it active. The
    // selection has to come afterwards, because selectAll() works on whichever editor is active
    // when it is called.
    NewDocument("word", QString(), QStringLiteral("html"));
    QCOMPARE(m_app.window()->PageControl1->currentIndex(), 1);
    selectAll();
    QTest::mouseClick(dialog->bok, Qt::LeftButton);
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), aroundWord);
    QVERIFY(!DocumentTabs::activeEditor()->hasSelection());
    // The first tab's editor must stay empty, which rules out a dialog that remembers the editor
    // it was opened over.
    QCOMPARE(m_app.window()->PageControl1->editorAt(0)->bytes(), QByteArray());
}

void TestElementDialogs::closingInsertsNothing()
{
    QFETCH(Factory, factory);
    // Text already in the document makes any change visible, be it an insertion or a lost
    // character.
    DocumentTabs::activeEditor()->insertAtCaret("keep");
    for (int way = 0; way < 3; ++way) {
        QPointer<TfElementFrame> dialog = open(factory);
        QVERIFY(dialog);
        // The dialog gets some content, so that a wrong insertion would not go unnoticed as an
        // empty one.
        QTest::keyClicks(dialog->tclass, QStringLiteral("x"));
        if (way == 0) {
            // Sent to the focused field, as a real key press would be, so Escape has to find its
            // way from the field to the dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (way == 1) {
            QTest::mouseClick(dialog->bcancel, Qt::LeftButton);
        } else {
            dialog->close(); // the title bar's close box
        }
        flushDeletes();
        // The QPointer turns null when the dialog is destroyed, so this proves it was freed and
        // not merely hidden. The message gives the way of closing that failed: 0, 1 or 2.
        QVERIFY2(dialog.isNull(), qPrintable(QString::number(way)));
    }
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), QByteArray("keep"));
}

// A class typed, then Enter in the first field, gives what OK gives with the same class.
void TestElementDialogs::enterInsertsWhatOkWould()
{
    QFETCH(Factory, factory);
    TfElementFrame *byOk = open(factory);
    QVERIFY(byOk);
    QTest::keyClicks(byOk->tclass, QStringLiteral("c d"));
    QTest::mouseClick(byOk->bok, Qt::LeftButton);
    const QByteArray expected = DocumentTabs::activeEditor()->bytes();
    // Guards the reference itself: if OK dropped the class, the comparisons below could pass with
    // both sides equally wrong.
    QVERIFY(expected.contains(" class=\"c d\""));

    // A fresh empty tab for each variant, so its bytes can be compared with the reference
    // directly.
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    QPointer<TfElementFrame> byEnter = open(factory);
    QVERIFY(byEnter);
    QTest::keyClicks(byEnter->tclass, QStringLiteral("c d"));
    // Runs the activation handler directly, so that the Enter below is pressed in the field it
    // focuses. QTest::keyClicks sends keys to a widget without moving the focus there.
    byEnter->FormActivate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), expected);
    flushDeletes();
    QVERIFY(byEnter.isNull());

    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    QPointer<TfElementFrame> fromClass = open(factory);
    QVERIFY(fromClass);
    QTest::keyClicks(fromClass->tclass, QStringLiteral("c d"));
    // The keypad's Enter has its own key code, Key_Enter instead of Key_Return, and is tried here
    // from a field other than the first.
    QTest::keyClick(fromClass->tclass, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), expected);
}

void TestElementDialogs::focusReturnsOnReactivation()
{
    QFETCH(Factory, factory);
    QFETCH(QStringList, tabs);
    TfElementFrame *dialog = open(factory);
    QVERIFY(dialog);
    // The focus may arrive a little after the window is active, so the check is repeated until it
    // holds or times out.
    QTRY_COMPARE(focusedField(dialog), tabs.constFirst());
    // Moves the focus away from the first field; otherwise the check after reactivation would hold
    // even if nothing had been done. The typed text shows that returning does not reset the
    // fields.
    dialog->tid->setFocus();
    QTest::keyClicks(dialog->tid, QStringLiteral("typed"));
    reactivate(dialog);
    QVERIFY(dialog->isVisible());
    QTRY_COMPARE(focusedField(dialog), tabs.constFirst());
    QCOMPARE(dialog->tid->text(), QStringLiteral("typed"));
}

// Tab walks the fields in reading order; each caption stands 16 px above its field and names it.
void TestElementDialogs::tabOrderAndCaptions()
{
    QFETCH(Factory, factory);
    QFETCH(QStringList, tabs);
    TfElementFrame *dialog = open(factory);
    QVERIFY(dialog);
    QVERIFY(dialog->bok->isDefault());
    // The walk starts from the field focused on opening, so n names need n - 1 presses of Tab:
    // four fields, three presses.
    QStringList walked { focusedField(dialog) };
    for (int i = 1; i < tabs.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focusedField(dialog);
    }
    QCOMPARE(walked, tabs);

    const QRect client = dialog->rect();
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (QWidget *field = label->buddy()) {
            // A field at (8, 40) must have its caption at (8, 24): same left edge, 16 px higher.
            // Labels without a buddy name no field and are passed over.
            QCOMPARE(label->pos(), field->pos() - QPoint(0, 16));
            // Asks for the widgets that label this field, as a screen reader does. There must be
            // exactly one, and its name must be the caption's text.
            const auto labelled = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
            QCOMPARE(labelled.size(), 1);
            QCOMPARE(labelled.constFirst().first->text(QAccessible::Name), label->text());
            QVERIFY2(client.contains(label->geometry()), qPrintable(label->text()));
        }
    }
    for (const QString &name : tabs) {
        const QWidget *field = dialog->findChild<QWidget *>(name);
        // The pointer can be used unchecked because the walk above has already met every name in
        // the list as a child of the dialog.
        QVERIFY2(client.contains(field->geometry()), qPrintable(name));
    }
    QCOMPARE(dialog->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!dialog->isModal());
}

void TestElementDialogs::reopenedStartsEmpty()
{
    QFETCH(Factory, factory);
    QFETCH(QByteArray, untouched);
    TfElementFrame *dialog = open(factory);
    QVERIFY(dialog);
    // The search is recursive, so it also reaches the edit boxes inside spin boxes and editable
    // combo boxes. A digit is typed because spin boxes would refuse letters.
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("9"));
    }
    QTest::keyClick(dialog->tinline, Qt::Key_Escape);
    flushDeletes();

    dialog = open(factory);
    QVERIFY(dialog);
    // Checks the three fields shared by all the dialogs; a value kept in any other control would
    // show in the bytes inserted below.
    QVERIFY(dialog->tclass->text().isEmpty() && dialog->tid->text().isEmpty() && dialog->tinline->text().isEmpty());
    QTest::mouseClick(dialog->bok, Qt::LeftButton);
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), untouched);
}

void TestElementDialogs::freedOnClose()
{
    QFETCH(Factory, factory);
    QList<QPointer<TfElementFrame>> seen;
    // The three ways of closing take turns: 34 rounds with Escape, 33 with Cancel and 33 with
    // close(). Keys and clicks go straight to the dialog's widgets, so there is no need to wait
    // for activation as open() does.
    for (int i = 0; i < 100; ++i) {
        TfElementFrame *dialog = factory();
        dialog->show();
        seen << dialog;
        if (i % 3 == 0) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (i % 3 == 1) {
            QTest::mouseClick(dialog->bcancel, Qt::LeftButton);
        } else {
            dialog->close();
        }
        flushDeletes();
        QVERIFY(seen.constLast().isNull());
    }
    QVERIFY(openDialogs().isEmpty());
    // allWidgets() includes hidden widgets, unlike openDialogs(), so a dialog that was closed but
    // never freed would be found here.
    const QList<QWidget *> all = QApplication::allWidgets();
    QVERIFY(std::none_of(all.cbegin(), all.cend(), [](QWidget *w) { return qobject_cast<TfElementFrame *>(w); }));
    QVERIFY(DocumentTabs::activeEditor()->bytes().isEmpty());
}

// Every editable combo box of every dialog, found in the dialogs themselves. Each is given a text
// that differs from its last list item only in letter case (the whole item, or its start up to the
// first letter), or that item picked from the list; then the user leaves the box in one of four
// ways. An empty `typed` means picked.
void TestElementDialogs::typedComboTextKept_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    // QComboBox completes typed text without regard to case by default, and may so replace it with
    // a list item. Text that differs in case alone is where that would show.
    auto swapCase = [](QString text) {
        for (QChar &c : text) {
            c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        return text;
    };
    const std::pair<Leave, const char *> leaves[] = { { Leave::OkClick, "then OK clicked" }, { Leave::Tab, "then Tab" },
        { Leave::Enter, "then Enter" }, { Leave::OtherWindow, "then another window activated" } };
    QStringList found;
    for (const DialogRow &row : DialogTable::rows()) {
        // Never shown, so never closed: the unique_ptr has to free it. Qt Test calls data
        // functions before init(), so these dialogs are built while the main window fixture is not
        // running.
        std::unique_ptr<TfElementFrame> dialog(row.make());
        for (const QComboBox *box : dialog->findChildren<QComboBox *>()) {
            if (!box->isEditable()) {
                continue;
            }
            const QString name = QLatin1String(row.name) + u' ' + box->objectName();
            found << name;
            const QString item = box->itemText(box->count() - 1);
            // For an item like "_blank" this is 1, so the two typed texts are "_BLANK" and "_B".
            // Without any letter it equals the length, and left() then returns the whole item.
            const qsizetype firstLetter
                = std::find_if(item.cbegin(), item.cend(), [](QChar c) { return c.isLetter(); }) - item.cbegin();
            const std::pair<QString, const char *> texts[] = { { swapCase(item), "typed in other case" },
                { swapCase(item.left(firstLetter + 1)), "start typed in other case" },
                { QString(), "last item picked" } };
            for (const auto &[typed, how] : texts) {
                for (const auto &[leave, then] : leaves) {
                    // Each box gives 3 texts times 4 ways of leaving, 12 rows, named like "link
                    // ComboBox1 start typed in other case then Tab".
                    QTest::addRow("%s %s %s", qPrintable(name), how, then)
                        << row.make << box->objectName() << typed << leave;
                }
            }
        }
    }
    // Five boxes, so 60 rows. The fixed list fails when an editable box is added, removed or
    // renamed, or when the search finds none and the test would have no rows.
    QCOMPARE(found,
        QStringList({ "link ComboBox1", "table ComboBox1", "table ComboBox2", "form ComboBox1", "form ComboBox2" }));
}

// Whatever the user typed into an editable combo box is what the box shows and what the dialog
// writes, byte for byte, however the focus leaves the box; an item picked from the list gives the
// item's text. The reference is the same dialog with the item picked and OK clicked.
void TestElementDialogs::typedComboTextKept()
{
    QFETCH(Factory, factory);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);

    TfElementFrame *dialog = open(factory);
    QVERIFY(dialog);
    auto *combo = dialog->findChild<QComboBox *>(box);
    pickLastItem(combo);
    const QString item = combo->itemText(combo->count() - 1);
    QCOMPARE(combo->currentText(), item);
    QTest::mouseClick(dialog->bok, Qt::LeftButton);
    QByteArray expected = DocumentTabs::activeEditor()->bytes();
    // The item must occur exactly once in the markup, because the replace() further down would
    // otherwise also change text that has nothing to do with the box.
    QCOMPARE(expected.count(item.toUtf8()), 1);

    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    dialog = open(factory);
    QVERIFY(dialog);
    combo = dialog->findChild<QComboBox *>(box);
    QString shown = item;
    if (typed.isEmpty()) {
        pickLastItem(combo);
    } else {
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        DialogDriver::clearByKeys(QApplication::focusWidget());
        DialogDriver::typeText(QApplication::focusWidget(), typed);
        // The expected bytes are the reference with the item exchanged for the typed text, its
        // letter case untouched.
        expected.replace(item.toUtf8(), typed.toUtf8());
        shown = typed;
    }
    // Checked before the box is left, to tell a completion made while typing from one made on
    // losing the focus.
    QCOMPARE(combo->lineEdit()->text(), shown);
    switch (leave) {
    case Leave::OkClick:
        break;
    case Leave::Enter:
        // Enter confirms the dialog as OK does, so the dialog and its combo box must not be
        // touched after this; the block below is skipped for that reason.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Leave::Tab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!combo->hasFocus());
        break;
    case Leave::OtherWindow:
        reactivate(dialog);
        break;
    }
    if (leave != Leave::Enter) {
        QCOMPARE(combo->currentText(), shown);
        QTest::mouseClick(dialog->bok, Qt::LeftButton);
    }
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), expected);
}

// Opens the box's list by keys (Alt+Down), goes to its last item and takes it with Enter.
void TestElementDialogs::pickLastItem(QComboBox *box)
{
    // The click puts the focus into the box, so that the Alt+Down sent to the focused widget
    // reaches it.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    // Waits until the list is gone, since keys and clicks that follow are meant for the dialog and
    // not for the popup.
    QTRY_VERIFY(!list->isVisible());
}

// Enter in the item box makes a new line; Tab leaves the box.
void TestElementDialogs::listBoxKeepsEnter()
{
    // A lambda without captures converts to Factory, but only if its return type is the base
    // pointer, hence the explicit type. If open() returns null the cast gives null too, and the
    // next check catches both.
    auto *dialog = qobject_cast<TfInsertBullet *>(open([]() -> TfElementFrame * { return new TfInsertBullet; }));
    QVERIFY(dialog);
    QTest::keyClick(dialog->ComboBox1, Qt::Key_Down);
    QCOMPARE(dialog->ComboBox1->currentText(), QStringLiteral("Ordered"));
    QTest::keyClick(dialog->ComboBox1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->Memo1);
    QTest::keyClicks(dialog->Memo1, QStringLiteral("a"));
    QTest::keyClick(dialog->Memo1, Qt::Key_Return);
    QTest::keyClick(dialog->Memo1, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(dialog->Memo1, QStringLiteral(" b "));
    QVERIFY(dialog->isVisible());
    // Each of the two Enter keys adds a line break: "a", an empty line, then " b " with its
    // spaces.
    QCOMPARE(dialog->Memo1->toPlainText(), QStringLiteral("a\n\n b "));
    QTest::keyClick(dialog->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->tclass);
    QVERIFY(DocumentTabs::activeEditor()->bytes().isEmpty());
    QTest::keyClick(dialog->tclass, Qt::Key_Return);
    // Of the three lines the empty one gives no item, while the spaces around "b" are kept. Enter
    // in the class field confirms, in contrast to Enter in the item box.
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), QByteArray("<ol>\n    <li>a</li>\n    <li> b </li>\n</ol>"));
}

// An open drop-down list takes Enter and Escape for itself; once closed, Enter confirms.
void TestElementDialogs::openTargetListKeepsEnterAndEscape()
{
    auto *dialog = qobject_cast<TfInsertLink *>(open([]() -> TfElementFrame * { return new TfInsertLink; }));
    QVERIFY(dialog);
    QCOMPARE(dialog->ComboBox1->currentText(), QString());
    dialog->ComboBox1->setFocus();
    dialog->ComboBox1->showPopup();
    QAbstractItemView *list = dialog->ComboBox1->view();
    QTRY_VERIFY(list->isVisible());
    // Row 1 is the second entry, "_blank". Selecting it in the view alone does not change the box;
    // the Return below does.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->ComboBox1->currentText(), QStringLiteral("_blank"));

    dialog->ComboBox1->showPopup();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(dialog->isVisible());
    // Neither Enter nor Escape in the list may reach the dialog: it is still open and has inserted
    // nothing.
    QVERIFY(DocumentTabs::activeEditor()->bytes().isEmpty());

    // Typed after the picked text, so "_blank" becomes "_blank2", a value that is not in the list.
    // The address was left alone and gives "#".
    QTest::keyClicks(dialog->ComboBox1->lineEdit(), QStringLiteral("2"));
    QTest::keyClick(dialog->ComboBox1->lineEdit(), Qt::Key_Return);
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), QByteArray("<a href=\"#\" target=\"_blank2\"></a>"));
}

// Rows and columns stay within 1 to 100, spacing, padding and border within 0 to 100.
void TestElementDialogs::tableSpinRanges()
{
    auto *dialog = qobject_cast<TfInsertTable *>(open([]() -> TfElementFrame * { return new TfInsertTable; }));
    QVERIFY(dialog);
    // Each spin box with its lowest value. -7 must be raised to that value and 1000 lowered to
    // 100.
    const QList<QPair<QSpinBox *, int>> spins = { { dialog->SpinEdit2, 1 }, { dialog->SpinEdit3, 1 },
        { dialog->SpinEdit4, 0 }, { dialog->SpinEdit5, 0 }, { dialog->SpinEdit1, 0 } };
    for (const auto &[spin, minimum] : spins) {
        spin->setValue(-7);
        QCOMPARE(spin->value(), minimum);
        spin->setValue(1000);
        QCOMPARE(spin->value(), 100);
    }
    // The loop left all five boxes at 100. Two are now set low to keep the table small; the other
    // three stay at 100 and appear so in the markup.
    dialog->SpinEdit2->setValue(1);
    dialog->SpinEdit3->setValue(2);
    // Ctrl+A selects the number, so the typed 0 replaces it. As 0 is below the minimum, the box
    // must settle on 1 when it is read: one row with two cells, and not an empty table.
    QTest::keyClick(dialog->SpinEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->SpinEdit2, QStringLiteral("0"));
    QTest::mouseClick(dialog->bok, Qt::LeftButton);
    const QByteArray table = DocumentTabs::activeEditor()->bytes();
    QCOMPARE(table.count("<tr>"), 1);
    QCOMPARE(table.count("<td></td>"), 2);
    QVERIFY(table.startsWith(R"(<table cellspacing="100" cellpadding="100" border="100" width="100%">)"));
}

void TestElementDialogs::imageBrowse_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("address");
    QTest::newRow("picked path becomes a file address")
        << QStringLiteral("/home/u/My Pics/logo.png") << QStringLiteral("file:///home/u/My Pics/logo.png");
    // A null string stands for a file prompt that was cancelled.
    QTest::newRow("cancelled keeps the typed address") << QString() << QStringLiteral("typed.png");
}

void TestElementDialogs::imageBrowse()
{
    QFETCH(QString, picked);
    QFETCH(QString, address);
    auto *dialog = qobject_cast<TfInsertImage *>(open([]() -> TfElementFrame * { return new TfInsertImage; }));
    QVERIFY(dialog);
    QTest::keyClicks(dialog->Edit1, QStringLiteral("typed.png"));
    // The answer must be queued before the click, because the prompt is answered while the click
    // is being handled.
    m_app.prompts().openNames << picked;
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    // Plays the return from a real file dialog, which gives the window back its activation; the
    // focus must then be in the address field, so that Enter confirms.
    reactivate(dialog);
    QCOMPARE(QApplication::focusWidget(), dialog->Edit1);
    QCOMPARE(m_app.prompts().openRequests.size(), 1);
    QVERIFY(m_app.prompts().openRequests.constFirst().pictures);
    QCOMPARE(dialog->Edit1->text(), address);
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    QCOMPARE(DocumentTabs::activeEditor()->bytes(), "<img src=\"" + address.toUtf8() + "\" />");
}

// Enter on the focused Browse button browses; the picked movie gets the file prefix once in
// both places of the markup.
void TestElementDialogs::flashBrowse()
{
    auto *dialog = qobject_cast<TfInsertFlash *>(open([]() -> TfElementFrame * { return new TfInsertFlash; }));
    QVERIFY(dialog);
    QTest::keyClicks(dialog->Edit1, QStringLiteral("typed.swf"));
    // Two answers, used in order: the first browse is cancelled and must leave "typed.swf" alone,
    // the second picks a file.
    m_app.prompts().openNames << QString() << QStringLiteral("/home/u/intro.swf");
    QTest::keyClick(dialog->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->BitBtn1);
    // The focused button takes Enter for itself, although OK is the dialog's default button.
    QTest::keyClick(dialog->BitBtn1, Qt::Key_Return);
    QCOMPARE(dialog->Edit1->text(), QStringLiteral("typed.swf"));
    QTest::keyClick(dialog->BitBtn1, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QVERIFY(DocumentTabs::activeEditor()->bytes().isEmpty());
    QCOMPARE(m_app.prompts().openRequests.size(), 2);
    QCOMPARE(m_app.prompts().openRequests.constFirst().title, QStringLiteral("Open SWF Object"));
    QCOMPARE(m_app.prompts().openRequests.constFirst().filter, QStringLiteral("SWF Objects (*.swf);;All Files (*)"));
    QVERIFY(!m_app.prompts().openRequests.constFirst().pictures);

    QTest::mouseClick(dialog->bok, Qt::LeftButton);
    const QByteArray markup = DocumentTabs::activeEditor()->bytes();
    // The line breaks in the pattern require the tag to stand on a line of its own.
    QVERIFY(markup.contains("\n<param name=\"movie\" value=\"file:///home/u/intro.swf\" />\n"));
    QVERIFY(markup.contains("\n<embed src=\"file:///home/u/intro.swf\" width=\"\""));
    // One prefix in the param and one in the embed; a path prefixed twice would raise the count to
    // 3 or 4.
    QCOMPARE(markup.count("file:"), 2);
}

// Creates the QApplication and runs the tests. The moc output is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestElementDialogs)
#include "tst_elementdialogs.moc"
