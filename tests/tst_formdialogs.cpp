/*
 * Drives the HTML form-control dialogs through key presses, mouse clicks and filled-in fields,
 * then checks focus, field texts and the bytes that reach the active editor. Each test is fed by
 * its _data() function, whose rows carry a factory; open() calls that factory, keeps the dialog in
 * m_dialog, shows it and waits for it to become active. Confirming a dialog writes its markup into
 * the document and destroys the dialog, so a null m_dialog is the sign that it has closed. The
 * main window is started before and stopped after every data row, and the expected bytes rely on
 * the document being empty unless a test loads text first.
 */
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "tests/dialogdriver.h"
#include "tests/dialogtable.h"
#include "tests/mainwindowfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DialogDriver;

using Factory = TfElementFrame *(*)();
// Test data columns store their values through Qt's meta-type system, so this function pointer
// type has to be known there for addColumn<Factory>() and QFETCH to carry it.
Q_DECLARE_METATYPE(Factory)

namespace
{
// The eleven form-control dialogs of the shared dialog table, for tables that hold for every one of them.
void addEveryDialog()
{
    // Each row fills exactly one column, so the caller must have added a single Factory column
    // beforehand. A table with further columns needs its own loop, as in
    // tabOrderAndCaptions_data().
    for (const DialogRow &row : DialogTable::rows()) {
        if (row.formControl) {
            QTest::newRow(row.name) << row.make;
        }
    }
}

// Returns the whole document rather than the inserted part, so an exact comparison also catches
// stray text around the markup. The active editor is looked up again on each call.
QByteArray editorBytes()
{
    return DocumentTabs::activeEditor()->bytes();
}

// Finds a descendant by object name and type. The result is null when there is none, which
// tabOrderAndCaptions() uses to tell whether a dialog has a Label field at all.
template <typename T = QWidget> T *control(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

} // namespace

// The form-control dialogs driven through their real windows over a shown main window.
class TestFormDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after every data row, not once per test function,
    // so text inserted by one row is not seen by the next.
    void init();
    void cleanup();
    void tabOrderAndCaptions_data();
    void tabOrderAndCaptions();
    void idFollowsName_data();
    void idFollowsName();
    void sizeFieldsLeaveId_data();
    void sizeFieldsLeaveId();
    void labelFieldFollowsStyle_data();
    void labelFieldFollowsStyle();
    void enterConfirms_data();
    void enterConfirms();
    void enterInOpenListKeepsDialog_data();
    void enterInOpenListKeepsDialog();
    void bytesInEditor_data();
    void bytesInEditor();

private:
    // Opens the dialog as the tool panel does and waits until it is the active window.
    void open(Factory factory);
    MainWindowFixture m_app;
    // Becomes null by itself when the dialog is destroyed, which lets the tests wait for the
    // dialog's end without touching a dangling pointer.
    QPointer<TfFormFrame> m_dialog;
};

void TestFormDialogs::init()
{
    QVERIFY(m_app.start());
}

// The list handed back by stop() must be empty; anything in it fails the row that has just run,
// even if its own checks passed.
void TestFormDialogs::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestFormDialogs::open(Factory factory)
{
    // The factory returns the more general TfElementFrame, while the tests need members such as
    // Edit1. The cast yields null for a dialog that is not a TfFormFrame, and the next check
    // reports that.
    m_dialog = qobject_cast<TfFormFrame *>(factory());
    QVERIFY(m_dialog);
    m_dialog->show();
    // Focus checks and keys sent to the focus widget mean something only once the window is
    // active, and activation arrives asynchronously.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestFormDialogs::tabOrderAndCaptions_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QStringList>("own");
    // The own column lists the fields specific to the dialog in tab order, each as object name, a
    // bar and the caption, the same form that the test builds for what it sees.
    for (const DialogRow &row : DialogTable::rows()) {
        if (row.formControl) {
            QTest::newRow(row.name) << row.make << row.own;
        }
    }
}

// Tab runs through the dialog's own fields row by row, then the common fields and the buttons;
// each field is named and captioned by its buddy label (a check box by its own text).
void TestFormDialogs::tabOrderAndCaptions()
{
    QFETCH(Factory, factory);
    QFETCH(QStringList, own);

    open(factory);
    if (control(m_dialog, "Edit6")) {
        fill(m_dialog, u"ComboBox1=W"_s); // the Label field takes the focus only when a label is written
        // Filling in the box may have moved the focus, and the walk has to begin at the first
        // expected field.
        control(m_dialog, "Edit1")->setFocus();
    }
    // After the dialog's own fields come five common stops and then Edit1 once more, which proves
    // that Tab wraps round from Cancel. The caption of that last stop is taken from the first own
    // entry: section() from index 1 turns "Edit1|Name:" into "Name:".
    const QStringList expected = own
        + QStringList { u"tclass|Class:"_s, u"tid|ID:"_s, u"tinline|Inline Styles:"_s, u"bok| OK"_s,
              u"bcancel| Cancel"_s, u"Edit1|"_s + own.first().section(u'|', 1) };
    QStringList seen;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty()) {
            focus = focus->parentWidget(); // an editable combo box's own edit part
        }
        // Fails if nothing has the focus, or if neither the focus widget nor a parent of it has a
        // name.
        QVERIFY(focus);
        seen << focus->objectName() + u'|' + captionOf(m_dialog, focus);
        // Tab goes to the widget that really has the focus, not to the named parent found by the
        // climb above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(seen, expected);
}

void TestFormDialogs::idFollowsName_data()
{
    QTest::addColumn<Factory>("factory");
    addEveryDialog();
}

// The ID is overwritten by every change of the name (the legend of a fieldset), typed by hand
// or emptied, and is free to be edited until the name changes again.
void TestFormDialogs::idFollowsName()
{
    QFETCH(Factory, factory);

    open(factory);
    QLineEdit *name = m_dialog->Edit1;
    QLineEdit *id = control<QLineEdit>(m_dialog, "tid");
    QTest::keyClicks(name, u"a"_s);
    QCOMPARE(id->text(), u"a"_s);
    QTest::keyClicks(name, u"b"_s);
    QCOMPARE(id->text(), u"ab"_s);
    // The name stays "ab" while the ID becomes "abx", so the link runs one way only. The "c" typed
    // next into the name turns the ID into "abc": the ID is copied afresh from the name and the
    // hand-typed "x" is lost.
    QTest::keyClicks(id, u"x"_s);
    QCOMPARE(id->text(), u"abx"_s);
    QCOMPARE(name->text(), u"ab"_s);
    QTest::keyClicks(name, u"c"_s);
    QCOMPARE(id->text(), u"abc"_s);
    clearByKeys(name);
    QCOMPARE(id->text(), QString());
}

void TestFormDialogs::sizeFieldsLeaveId_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("field");

    QTest::newRow("text box, max length") << &DialogTable::make<TfInsertTextbox> << u"Edit2"_s;
    QTest::newRow("password, max length") << &DialogTable::make<TfInsertPassword> << u"Edit2"_s;
    QTest::newRow("file field, max length") << &DialogTable::make<TfInsertFile> << u"Edit2"_s;
    QTest::newRow("textarea, rows") << &DialogTable::make<TfInsertTextarea> << u"Edit2"_s;
    QTest::newRow("textarea, cols") << &DialogTable::make<TfInsertTextarea> << u"Edit3"_s;
}

// Only the name drives the ID: an ID typed by hand survives edits of the size fields.
void TestFormDialogs::sizeFieldsLeaveId()
{
    QFETCH(Factory, factory);
    QFETCH(QString, field);

    open(factory);
    QLineEdit *id = control<QLineEdit>(m_dialog, "tid");
    QTest::keyClicks(m_dialog->Edit1, u"n"_s);
    // Typing the name has just set the ID to "n", which must go before an ID of the user's own is
    // typed.
    clearByKeys(id);
    QTest::keyClicks(id, u"own"_s);
    auto *size = m_dialog->findChild<QLineEdit *>(field);
    QTest::keyClicks(size, u"40"_s);
    QCOMPARE(id->text(), u"own"_s);
    clearByKeys(size);
    QCOMPARE(id->text(), u"own"_s);
    QTest::mouseClick(control(m_dialog, "bok"), Qt::LeftButton);
    // Name and ID must stand side by side. A size attribute would be written between them, as in
    // name="city" maxlength="40" id="city", so this also shows that the emptied size field writes
    // nothing.
    QVERIFY(editorBytes().contains("name=\"n\" id=\"own\""));
}

void TestFormDialogs::labelFieldFollowsStyle_data()
{
    QTest::addColumn<Factory>("factory");

    QTest::newRow("text box") << &DialogTable::make<TfInsertTextbox>;
    QTest::newRow("password") << &DialogTable::make<TfInsertPassword>;
    QTest::newRow("file field") << &DialogTable::make<TfInsertFile>;
    QTest::newRow("textarea") << &DialogTable::make<TfInsertTextarea>;
    QTest::newRow("check box") << &DialogTable::make<TfInsertCheckbox>;
    QTest::newRow("radio button") << &DialogTable::make<TfInsertRadio>;
    QTest::newRow("select") << &DialogTable::make<TfInsertSelect>;
}

// The Label Style box is a fixed list; the Label field is enabled in the two styles that write a
// label and keeps its text when it is disabled again, which then writes no label.
void TestFormDialogs::labelFieldFollowsStyle()
{
    QFETCH(Factory, factory);

    open(factory);
    auto *style = control<QComboBox>(m_dialog, "ComboBox1");
    auto *label = control<QLineEdit>(m_dialog, "Edit6");
    QVERIFY(!style->isEditable());
    // The keys below depend on this order: Down goes from index 0 to the wrapping style and then
    // to the "for" style, and Home returns to index 0.
    QCOMPARE(style->count(), 3);
    QCOMPARE(style->currentText(), u"No label tag"_s);
    QVERIFY(!label->isEnabled());
    QTest::keyClick(style, Qt::Key_Down);
    QCOMPARE(style->currentText(), u"Wrap with label tag"_s);
    QVERIFY(label->isEnabled());
    QTest::keyClicks(label, u"Kept"_s);
    QTest::keyClick(style, Qt::Key_Down);
    QCOMPARE(style->currentText(), u"Use \"for\" attribute"_s);
    QVERIFY(label->isEnabled());
    QTest::keyClick(style, Qt::Key_Home);
    QCOMPARE(style->currentIndex(), 0);
    QVERIFY(!label->isEnabled());
    QCOMPARE(label->text(), u"Kept"_s);
    QTest::mouseClick(control(m_dialog, "bok"), Qt::LeftButton);
    // An empty document would pass the next check without proving anything, so the dialog must
    // first be seen to have written its markup.
    QVERIFY(!editorBytes().isEmpty());
    QVERIFY(!editorBytes().contains("label"));
}

void TestFormDialogs::enterConfirms_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("expected");

    // Nothing is filled in for these rows, so the expected bytes show what an untouched dialog
    // writes: empty fields leave out their attributes, including name and id, while the preset
    // type remains.
    const QByteArray textBox = "<input type=\"text\" />";
    QTest::newRow("text box, name") << &DialogTable::make<TfInsertTextbox> << u"Edit1"_s << textBox;
    QTest::newRow("text box, max length") << &DialogTable::make<TfInsertTextbox> << u"Edit2"_s << textBox;
    QTest::newRow("text box, closed label style box")
        << &DialogTable::make<TfInsertTextbox> << u"ComboBox1"_s << textBox;
    QTest::newRow("textarea, rows") << &DialogTable::make<TfInsertTextarea> << u"Edit2"_s
                                    << QByteArray("<textarea></textarea>");
    QTest::newRow("form, closed method box")
        << &DialogTable::make<TfInsertForm> << u"ComboBox1"_s << QByteArray("<form method=\"POST\"></form>");
    QTest::newRow("button, closed action box")
        << &DialogTable::make<TfInsertButton> << u"ComboBox2"_s << QByteArray("<input type=\"button\" />");
    QTest::newRow("fieldset, legend") << &DialogTable::make<TfInsertFieldset> << u"Edit1"_s
                                      << QByteArray("<fieldset>\n<legend></legend>\n</fieldset>");
    QTest::newRow("select, class") << &DialogTable::make<TfInsertSelect> << u"tclass"_s
                                   << QByteArray("<select>\n<option value=\"\"></option>\n</select>");
}

// Enter in a single-line field or a closed box confirms, exactly as OK does.
void TestFormDialogs::enterConfirms()
{
    QFETCH(Factory, factory);
    QFETCH(QString, field);
    QFETCH(QByteArray, expected);

    open(factory);
    m_dialog->findChild<QWidget *>(field)->setFocus();
    // The key is sent to whichever widget holds the focus, as a real key press would be, and not
    // simply to the one looked up by name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The dialog may be destroyed only after the key press has returned, so its end is awaited
    // rather than checked at once.
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(editorBytes(), expected);
}

void TestFormDialogs::enterInOpenListKeepsDialog_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("box");

    QTest::newRow("form, method") << &DialogTable::make<TfInsertForm> << u"ComboBox1"_s;
    QTest::newRow("form, encoding type") << &DialogTable::make<TfInsertForm> << u"ComboBox2"_s;
    QTest::newRow("text box, label style") << &DialogTable::make<TfInsertTextbox> << u"ComboBox1"_s;
    QTest::newRow("select, label style") << &DialogTable::make<TfInsertSelect> << u"ComboBox1"_s;
    QTest::newRow("button, action") << &DialogTable::make<TfInsertButton> << u"ComboBox2"_s;
}

// Enter in a dropped-down list picks the item and closes the list, not the dialog; the next
// Enter, with the list closed, confirms.
void TestFormDialogs::enterInOpenListKeepsDialog()
{
    QFETCH(Factory, factory);
    QFETCH(QString, box);

    open(factory);
    auto *list = m_dialog->findChild<QComboBox *>(box);
    list->setFocus();
    // Alt+Down drops the list open; a plain Down would change the item with the list still closed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    QVERIFY(!m_dialog.isNull());
    QVERIFY(m_dialog->isVisible());
    // Picking an item must not have inserted anything: the document is still as empty as it was at
    // the start.
    QCOMPARE(editorBytes(), QByteArray());

    // The focus must be back on the box once its list has closed, or a user's second Enter would
    // not reach it.
    QCOMPARE(m_dialog->focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(m_dialog.isNull());
    QVERIFY(!editorBytes().isEmpty());
}

void TestFormDialogs::bytesInEditor_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QByteArray>("selected");
    // Each entry is an object name, an equals sign and the value to enter. For a box a few leading
    // letters are enough: "W" picks the wrapping label style and "U" the "for" style.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("expected");

    // No id is entered, yet id="contact" is expected because the ID follows the name. The method
    // is not entered either and comes out as the preset POST.
    QTest::newRow("form, worked example")
        << &DialogTable::make<TfInsertForm> << QByteArray()
        << QStringList { u"Edit1=contact"_s, u"Edit5=send.php"_s, u"ComboBox2=multipart/form-data"_s, u"tclass=wide"_s }
        << QByteArray("<form name=\"contact\" action=\"send.php\" method=\"POST\" enctype=\"multipart/form-data\""
                      " class=\"wide\" id=\"contact\"></form>");
    // The typed "get" is written as it stands, in lower case, where the preset value is in upper
    // case.
    QTest::newRow("form around the selection, method typed")
        << &DialogTable::make<TfInsertForm> << QByteArray("x") << QStringList { u"ComboBox1=get"_s }
        << QByteArray("<form method=\"get\">x</form>");
    QTest::newRow("text box, wrapping label")
        << &DialogTable::make<TfInsertTextbox> << QByteArray()
        << QStringList { u"Edit1=city"_s, u"Edit2=40"_s, u"ComboBox1=W"_s, u"Edit6=City"_s }
        << QByteArray("<label>City\n<input type=\"text\" name=\"city\" maxlength=\"40\" id=\"city\" />\n</label>");
    // The name is expected in UTF-8, with ö as C3 B6 and ß as C3 9F. The literal is split before
    // the final "e" because a hex escape takes in every hex digit that follows, so \x9f and "e" in
    // one piece would be read as a single escape.
    QTest::newRow("text box, name beyond ASCII")
        << &DialogTable::make<TfInsertTextbox> << QByteArray() << QStringList { u"Edit1=Größe"_s }
        << QByteArray("<input type=\"text\" name=\"Gr\xc3\xb6\xc3\x9f"
                      "e\" id=\"Gr\xc3\xb6\xc3\x9f"
                      "e\" />");
    // The label's "for" takes the ID, which itself came from the name "pw".
    QTest::newRow("password, for-label, disabled")
        << &DialogTable::make<TfInsertPassword> << QByteArray()
        << QStringList { u"Edit1=pw"_s, u"CheckBox1=x"_s, u"ComboBox1=U"_s, u"Edit6=Secret"_s }
        << QByteArray("<label for=\"pw\">Secret</label>\n<input type=\"password\" name=\"pw\" disabled=\"disabled\""
                      " id=\"pw\" />");
    QTest::newRow("file field replaces the selection") << &DialogTable::make<TfInsertFile> << QByteArray("old")
                                                       << QStringList() << QByteArray("<input type=\"file\" />");
    // Unlike the file field, a textarea can hold text, so the selection is kept: the typed "Hello"
    // comes first and the selected "abc" directly after it.
    QTest::newRow("textarea, wrapping label around the selection")
        << &DialogTable::make<TfInsertTextarea> << QByteArray("abc")
        << QStringList { u"Edit1=notes"_s, u"Edit5=Hello"_s, u"Edit3=40"_s, u"Edit2=5"_s, u"ComboBox1=W"_s,
               u"Edit6=Notes"_s }
        << QByteArray("<label>Notes\n<textarea name=\"notes\" cols=\"40\" rows=\"5\" id=\"notes\">Helloabc"
                      "</textarea>\n</label>");
    QTest::newRow("check box, for-label")
        << &DialogTable::make<TfInsertCheckbox> << QByteArray()
        << QStringList { u"Edit1=agree"_s, u"Edit5=yes"_s, u"CheckBox2=x"_s, u"ComboBox1=U"_s, u"Edit6=I agree"_s }
        << QByteArray("<input type=\"checkbox\" name=\"agree\" value=\"yes\" checked=\"checked\" id=\"agree\" />\n"
                      "<label for=\"agree\">I agree</label>\n");
    QTest::newRow("radio button, wrapping label")
        << &DialogTable::make<TfInsertRadio> << QByteArray()
        << QStringList { u"Edit1=g"_s, u"CheckBox1=x"_s, u"ComboBox1=W"_s, u"Edit6=One"_s }
        << QByteArray("<input type=\"radio\" name=\"g\" disabled=\"disabled\" id=\"g\" />\n<label>One</label>");
    QTest::newRow("button, submit: type in lower case")
        << &DialogTable::make<TfInsertButton> << QByteArray()
        << QStringList { u"Edit1=go"_s, u"Edit5=Send"_s, u"ComboBox2=S"_s }
        << QByteArray("<input type=\"submit\" name=\"go\" value=\"Send\" id=\"go\" />");
    QTest::newRow("button, reset typed into the fixed list")
        << &DialogTable::make<TfInsertButton> << QByteArray() << QStringList { u"ComboBox2=Res"_s }
        << QByteArray("<input type=\"reset\" />");
    QTest::newRow("hidden field, worked example")
        << &DialogTable::make<TfInsertHidden> << QByteArray() << QStringList { u"Edit1=step"_s, u"Edit5=2"_s }
        << QByteArray("<input type=\"hidden\" name=\"step\" value=\"2\" id=\"step\" />");
    // A fieldset gets no name attribute; the text in Edit1 becomes both the legend and the ID.
    QTest::newRow("fieldset around the selection")
        << &DialogTable::make<TfInsertFieldset> << QByteArray("x") << QStringList { u"Edit1=Address"_s }
        << QByteArray("<fieldset id=\"Address\">\n<legend>Address</legend>\nx</fieldset>");
    QTest::newRow("select, wrapping label")
        << &DialogTable::make<TfInsertSelect> << QByteArray()
        << QStringList { u"Edit1=country"_s, u"ComboBox1=W"_s, u"Edit6=Country"_s }
        << QByteArray("<label>Country</label>\n<select name=\"country\" id=\"country\">\n<option value=\"\">"
                      "</option>\n</select>");
}

// What the user fills in arrives in the active document, the line breaks as the document's own.
void TestFormDialogs::bytesInEditor()
{
    QFETCH(Factory, factory);
    QFETCH(QByteArray, selected);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, expected);

    DocumentEditor *editor = DocumentTabs::activeEditor();
    // The text has to be loaded and selected before OK is clicked, since the dialog wraps or
    // replaces the selection. With everything selected, the expected bytes are again the complete
    // document.
    if (!selected.isEmpty()) {
        editor->loadBytes(selected);
        editor->selectAll();
    }
    open(factory);
    for (const QString &entry : entries) {
        fill(m_dialog, entry);
    }
    QTest::mouseClick(control(m_dialog, "bok"), Qt::LeftButton);
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(editorBytes(), expected);
}

QTEST_MAIN(TestFormDialogs)
#include "tst_formdialogs.moc"
