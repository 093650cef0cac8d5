/*
 * Runs the form dialogs' compose functions over tables of field values and compares the bytes they
 * return with literal expectations. For each dialog a data function declares typed columns and
 * named rows; the test function then runs once per row, fills the dialog's field struct from the
 * columns and checks both halves of the returned TagPair. Form, textarea and fieldset hand back
 * closing markup in EndTag, while the other elements are complete in StartTag and leave EndTag
 * empty. The rows share nothing but constant strings, so one can be added or moved without
 * touching the others. Expected line breaks are CRLF, and text outside ASCII is expected as UTF-8.
 */
#include "dialogs/forms/frminsertbutton_compose.h"
#include "dialogs/forms/frminsertchoice_compose.h"
#include "dialogs/forms/frminsertfieldset_compose.h"
#include "dialogs/forms/frminsertform_compose.h"
#include "dialogs/forms/frminserthidden_compose.h"
#include "dialogs/forms/frminsertselect_compose.h"
#include "dialogs/forms/frminserttextarea_compose.h"
#include "dialogs/forms/frminserttextentry_compose.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets CommonFields be the type of a table column, since addColumn and QFETCH store values through
// Qt's meta-type system. The macro has to stand outside any namespace and before the first use of
// the type as a column.
Q_DECLARE_METATYPE(CommonFields)

// The composition of the form-control elements, one table per dialog: the worked examples in
// every label style and the cases where a piece could go missing, move or change.
class TestCoreForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: form_data fills the table for form, and so on. Renaming one
    // of a pair alone leaves the test without its columns, and QFETCH then fails at run time, not
    // at compile time.
    void form_data();
    void form();
    void textEntry_data();
    void textEntry();
    void textarea_data();
    void textarea();
    void choice_data();
    void choice();
    void button_data();
    void button();
    void hidden_data();
    void hidden();
    void fieldset_data();
    void fieldset();
    void select_data();
    void select();
};

namespace
{

// Fills the struct by position as class, id, inline style, so common("c", "i", "s") is expected to
// give class="c" id="i" style="s". Without a third argument the style is a null string and no
// style attribute is expected.
CommonFields common(const QString &tclass, const QString &tid, const QString &tinline = QString())
{
    return CommonFields { tclass, tid, tinline };
}

// The tables keep the label style as a plain int, which needs no meta-type of its own: 0 is no
// label, 1 the wrapping label and 2 the for-label. The cast checks nothing, so these numbers have
// to stay in step with the values of LabelStyle.
LabelFields label(int style, const QString &text)
{
    return LabelFields { static_cast<LabelStyle>(style), text };
}

// A null string for a field left empty. Attributes given it are expected to vanish altogether, not
// to appear as name="", but a legend or a requested label is still written around the empty text.
const QString none;

} // namespace

// The columns have to be declared before the first row, and each row streams its values in the
// same order and with the same types. A value of another type is caught only when the test runs.
void TestCoreForms::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("enctype");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("start");

    // Fixes the attribute order as name, action, method, enctype, then class and id. The name and
    // the id are both "contact" here but come from separate fields.
    QTest::newRow("worked example")
        << u"contact"_s << u"send.php"_s << u"POST"_s << u"multipart/form-data"_s << common(u"wide"_s, u"contact"_s)
        << QByteArray("<form name=\"contact\" action=\"send.php\" method=\"POST\" enctype=\"multipart/form-data\""
                      " class=\"wide\" id=\"contact\">");
    // The method is passed in like any other field, so a lone POST gives a tag with that one
    // attribute.
    QTest::newRow("untouched: only the method")
        << none << none << u"POST"_s << none << CommonFields() << QByteArray("<form method=\"POST\">");
    // An empty method drops the attribute; composeForm is not expected to put a default in its
    // place.
    QTest::newRow("method cleared") << none << none << none << none << CommonFields() << QByteArray("<form>");
    // Neither value is folded to lower case or checked against a list, unlike the type in
    // composeButton, which is lowered.
    QTest::newRow("typed method and encoding kept as typed")
        << none << none << u"get"_s << u"Text/Plain"_s << CommonFields()
        << QByteArray("<form method=\"get\" enctype=\"Text/Plain\">");
    // With the method empty, enctype moves up directly behind action, with a single space between
    // them and no gap left behind.
    QTest::newRow("common attributes last")
        << u"n"_s << u"a"_s << none << u"e"_s << common(u"c"_s, u"i"_s, u"s"_s)
        << QByteArray("<form name=\"n\" action=\"a\" enctype=\"e\" class=\"c\" id=\"i\" style=\"s\">");
}

// The struct is filled by position and its first four members are all given strings, so swapping
// two of them would still compile and show up only as failing rows. The end tag depends on no
// field and therefore has no column.
void TestCoreForms::form()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(QString, method);
    QFETCH(QString, enctype);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, start);

    const TagPair tags = composeForm(FormFields { name, action, method, enctype, commonFields });
    QCOMPARE(tags.StartTag, start);
    QCOMPARE(tags.EndTag, QByteArray("</form>"));
}

// One table serves the text, password and file inputs, since they differ only in the type handed
// to composeTextEntry. A single result column is enough because the whole element, label included,
// belongs in StartTag.
void TestCoreForms::textEntry_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("maxLength");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("text");

    // The part of the element behind the type attribute, shared by the rows for all three input
    // types. It starts without a space, so the pieces put in front of it end with one.
    const QByteArray city = "name=\"city\" maxlength=\"40\" id=\"city\" />";
    QTest::newRow("worked example, no label") << QByteArray("text") << u"city"_s << false << none << u"40"_s << 0
                                              << u"City"_s << common(none, u"city"_s) << "<input type=\"text\" " + city;
    // The label's text stands on a line of its own above the input, and the closing tag follows on
    // the line below it. Both line breaks belong to the label and are missing when the style is 0.
    QTest::newRow("worked example, wrapping label")
        << QByteArray("text") << u"city"_s << false << none << u"40"_s << 1 << u"City"_s << common(none, u"city"_s)
        << "<label>City\r\n<input type=\"text\" " + city + "\r\n</label>";
    // Here the label is closed before the input starts, so it needs the for attribute to refer to
    // it. Nothing follows the input, not even a line break.
    QTest::newRow("worked example, for-label")
        << QByteArray("text") << u"city"_s << false << none << u"40"_s << 2 << u"City"_s << common(none, u"city"_s)
        << "<label for=\"city\">City</label>\r\n<input type=\"text\" " + city;
    QTest::newRow("password, wrapping label")
        << QByteArray("password") << u"city"_s << false << none << u"40"_s << 1 << u"City"_s << common(none, u"city"_s)
        << "<label>City\r\n<input type=\"password\" " + city + "\r\n</label>";
    QTest::newRow("file, for-label") << QByteArray("file") << u"city"_s << false << none << u"40"_s << 2 << u"City"_s
                                     << common(none, u"city"_s)
                                     << "<label for=\"city\">City</label>\r\n<input type=\"file\" " + city;
    // With every field empty only the type remains, and the space before the closing slash is
    // kept.
    QTest::newRow("untouched text box") << QByteArray("text") << none << false << none << none << 0 << none
                                        << CommonFields() << QByteArray("<input type=\"text\" />");
    QTest::newRow("untouched password box") << QByteArray("password") << none << false << none << none << 0 << none
                                            << CommonFields() << QByteArray("<input type=\"password\" />");
    QTest::newRow("untouched file field") << QByteArray("file") << none << false << none << none << 0 << none
                                          << CommonFields() << QByteArray("<input type=\"file\" />");
    // The flag is written as an attribute with its own name as value, the form XHTML requires, and
    // not as a bare word.
    QTest::newRow("disabled alone") << QByteArray("text") << none << true << none << none << 0 << none << CommonFields()
                                    << QByteArray("<input type=\"text\" disabled=\"disabled\" />");
    // The two uses of an empty name differ: the label keeps for="" while the input leaves its name
    // attribute out.
    QTest::newRow("for-label without a name")
        << QByteArray("text") << none << false << none << none << 2 << u"Who"_s << CommonFields()
        << QByteArray("<label for=\"\">Who</label>\r\n<input type=\"text\" />");
    // An empty text does not suppress the label. The line break that would follow the text then
    // comes directly after the opening tag.
    QTest::newRow("wrapping label with empty text")
        << QByteArray("text") << none << false << none << none << 1 << none << CommonFields()
        << QByteArray("<label>\r\n<input type=\"text\" />\r\n</label>");
    // The style alone decides whether there is a label; a text typed for it has no effect while
    // the style is 0.
    QTest::newRow("label text ignored without a label")
        << QByteArray("text") << u"a"_s << false << none << none << 0 << u"Kept"_s << CommonFields()
        << QByteArray("<input type=\"text\" name=\"a\" />");
    // The for attribute takes "n" from the name although the id is "other". The text is expected
    // as UTF-8, with c3 b6 for ö and c3 9f for ß. The literal is split before the "e" because a
    // hex escape takes in every hex digit that follows, and \x9fe would be read as one number too
    // large for a char.
    QTest::newRow("for-label names the name, not the id")
        << QByteArray("text") << u"n"_s << false << none << none << 2 << u"Größe"_s << common(none, u"other"_s)
        << QByteArray("<label for=\"n\">Gr\xc3\xb6\xc3\x9f"
                      "e</label>\r\n<input type=\"text\" name=\"n\" id=\"other\" />");
    // The maximum length is passed on as text, so "many" comes out as typed. The disabled flag is
    // the third member of the struct's initializer list no more than its second, yet it is written
    // after value and maxlength and just before the common attributes.
    QTest::newRow("every attribute in order")
        << QByteArray("text") << u"n"_s << true << u"v"_s << u"many"_s << 0 << none << common(u"c"_s, u"i"_s, u"s"_s)
        << QByteArray("<input type=\"text\" name=\"n\" value=\"v\" maxlength=\"many\" disabled=\"disabled\""
                      " class=\"c\" id=\"i\" style=\"s\" />");
}

void TestCoreForms::textEntry()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, name);
    QFETCH(bool, disabled);
    QFETCH(QString, value);
    QFETCH(QString, maxLength);
    QFETCH(int, style);
    QFETCH(QString, labelText);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, text);

    // The two label columns are joined into one LabelFields on the way in. The order in the braces
    // is that of the struct, not the order of the attributes in the output.
    const TextEntryFields fields { name, disabled, value, maxLength, label(style, labelText), commonFields };
    const TagPair tags = composeTextEntry(type, fields);
    QCOMPARE(tags.StartTag, text);
    // QByteArray compares a null and an empty array as equal, so either one returned as the end
    // tag passes.
    QCOMPARE(tags.EndTag, QByteArray());
}

// Two result columns are needed because the element is split at the caret side of its text:
// StartTag runs up to and including the initial value, EndTag starts with the closing tag.
void TestCoreForms::textarea_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");

    // Ends with the initial value "Hello" and not with the tag, since the value is part of
    // StartTag.
    const QByteArray notes = "<textarea name=\"notes\" cols=\"40\" rows=\"5\" id=\"notes\">Hello";
    QTest::newRow("worked example, no label")
        << u"notes"_s << false << u"Hello"_s << u"40"_s << u"5"_s << 0 << u"Notes"_s << common(none, u"notes"_s)
        << notes << QByteArray("</textarea>");
    // The wrapping label is the one style that reaches into both halves: it opens in StartTag and
    // closes, after a line break, in EndTag. Changing one half without the other would leave the
    // label unbalanced.
    QTest::newRow("worked example, wrapping label")
        << u"notes"_s << false << u"Hello"_s << u"40"_s << u"5"_s << 1 << u"Notes"_s << common(none, u"notes"_s)
        << "<label>Notes\r\n" + notes << QByteArray("</textarea>\r\n</label>");
    // This label is already complete before the textarea opens, so EndTag is the same as without a
    // label.
    QTest::newRow("worked example, for-label")
        << u"notes"_s << false << u"Hello"_s << u"40"_s << u"5"_s << 2 << u"Notes"_s << common(none, u"notes"_s)
        << "<label for=\"notes\">Notes</label>\r\n" + notes << QByteArray("</textarea>");
    QTest::newRow("untouched") << none << false << none << none << none << 0 << none << CommonFields()
                               << QByteArray("<textarea>") << QByteArray("</textarea>");
    // The two sizes are independent; giving rows does not bring in a value for cols.
    QTest::newRow("only rows") << none << false << none << none << u"3"_s << 0 << none << CommonFields()
                               << QByteArray("<textarea rows=\"3\">") << QByteArray("</textarea>");
    QTest::newRow("wrapping label with empty text")
        << none << false << none << none << none << 1 << none << CommonFields() << QByteArray("<label>\r\n<textarea>")
        << QByteArray("</textarea>\r\n</label>");
    // The value goes in byte for byte, even where it contains the element's own closing tag.
    // EndTag is still added after it.
    QTest::newRow("initial value not escaped")
        << none << false << u"a</textarea>b"_s << none << none << 0 << none << CommonFields()
        << QByteArray("<textarea>a</textarea>b") << QByteArray("</textarea>");
    // The value is passed third but written last, behind the closing bracket of the start tag,
    // because a textarea holds its text as content and not as an attribute.
    QTest::newRow("every attribute in order, value after the tag")
        << u"n"_s << true << u"v"_s << u"1"_s << u"2"_s << 0 << none << common(u"c"_s, u"i"_s, u"s"_s)
        << QByteArray("<textarea name=\"n\" cols=\"1\" rows=\"2\" disabled=\"disabled\" class=\"c\" id=\"i\""
                      " style=\"s\">v")
        << QByteArray("</textarea>");
}

// Name, value, cols and rows are all strings filled in by position, so the differing numbers in
// the rows, such as 40 and 5, are what exposes a swap of cols and rows.
void TestCoreForms::textarea()
{
    QFETCH(QString, name);
    QFETCH(bool, disabled);
    QFETCH(QString, value);
    QFETCH(QString, cols);
    QFETCH(QString, rows);
    QFETCH(int, style);
    QFETCH(QString, labelText);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);

    const TagPair tags
        = composeTextarea(TextareaFields { name, disabled, value, cols, rows, label(style, labelText), commonFields });
    QCOMPARE(tags.StartTag, start);
    QCOMPARE(tags.EndTag, end);
}

// Check boxes and radio buttons share this table. Their label comes after the input, the reverse
// of the text entries, so that the text reads to the right of the box.
void TestCoreForms::choice_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("text");

    // Shared by the check box and radio rows. It shows value and checked going before the id,
    // which belongs to the common attributes.
    const QByteArray agree = "name=\"agree\" value=\"yes\" checked=\"checked\" id=\"agree\" />";
    QTest::newRow("worked example, no label")
        << QByteArray("checkbox") << u"agree"_s << false << u"yes"_s << true << 0 << u"I agree"_s
        << common(none, u"agree"_s) << "<input type=\"checkbox\" " + agree;
    // Style 1 does not enclose the input here: the label follows on the next line, holds only the
    // text and has no for attribute. No line break comes after it.
    QTest::newRow("worked example, wrapping label")
        << QByteArray("checkbox") << u"agree"_s << false << u"yes"_s << true << 1 << u"I agree"_s
        << common(none, u"agree"_s) << "<input type=\"checkbox\" " + agree + "\r\n<label>I agree</label>";
    // Unlike style 1, this style ends with a line break after the label. The exact comparison
    // makes that trailing CRLF part of the expected result.
    QTest::newRow("worked example, for-label")
        << QByteArray("checkbox") << u"agree"_s << false << u"yes"_s << true << 2 << u"I agree"_s
        << common(none, u"agree"_s)
        << "<input type=\"checkbox\" " + agree + "\r\n<label for=\"agree\">I agree</label>\r\n";
    QTest::newRow("radio, for-label") << QByteArray("radio") << u"agree"_s << false << u"yes"_s << true << 2
                                      << u"I agree"_s << common(none, u"agree"_s)
                                      << ("<input type=\"radio\" " + agree
                                             + "\r\n<label for=\"agree\">I agree</label>\r\n");
    QTest::newRow("untouched check box") << QByteArray("checkbox") << none << false << none << false << 0 << none
                                         << CommonFields() << QByteArray("<input type=\"checkbox\" />");
    QTest::newRow("untouched radio button") << QByteArray("radio") << none << false << none << false << 0 << none
                                            << CommonFields() << QByteArray("<input type=\"radio\" />");
    // Both flags are set together because their relative order shows only then.
    QTest::newRow("disabled before checked")
        << QByteArray("checkbox") << none << true << none << true << 0 << none << CommonFields()
        << QByteArray("<input type=\"checkbox\" disabled=\"disabled\" checked=\"checked\" />");
    // A requested label is written even without text, here as an empty pair of tags on the second
    // line.
    QTest::newRow("wrapping label with empty text")
        << QByteArray("checkbox") << none << false << none << false << 1 << none << CommonFields()
        << QByteArray("<input type=\"checkbox\" />\r\n<label></label>");
    // An empty name gives for="" on the label and no name on the input, and the trailing line
    // break stays.
    QTest::newRow("for-label without a name")
        << QByteArray("radio") << none << false << none << false << 2 << u"Yes"_s << CommonFields()
        << QByteArray("<input type=\"radio\" />\r\n<label for=\"\">Yes</label>\r\n");
    // Guards against the common attributes landing behind the input or on the label: all three
    // have to come before the input's closing slash.
    QTest::newRow("common attributes before the end of the input")
        << QByteArray("radio") << u"g"_s << false << u"1"_s << false << 1 << u"One"_s << common(u"c"_s, u"i"_s, u"s"_s)
        << QByteArray("<input type=\"radio\" name=\"g\" value=\"1\" class=\"c\" id=\"i\" style=\"s\" />\r\n"
                      "<label>One</label>");
}

void TestCoreForms::choice()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, name);
    QFETCH(bool, disabled);
    QFETCH(QString, value);
    QFETCH(bool, checked);
    QFETCH(int, style);
    QFETCH(QString, labelText);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, text);

    // The type is a separate argument and not a member of ChoiceFields, so one struct serves both
    // kinds of input.
    const TagPair tags
        = composeChoice(type, ChoiceFields { name, disabled, value, checked, label(style, labelText), commonFields });
    QCOMPARE(tags.StartTag, text);
    QCOMPARE(tags.EndTag, QByteArray());
}

// The type is a QString inside ButtonFields here, capitalised as in "Submit", where the text
// entries and choices get theirs as a separate QByteArray already in lower case.
void TestCoreForms::button_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("text");

    // "Submit" has to come out as "submit", while the value "Send" keeps its capital.
    QTest::newRow("worked example") << u"go"_s << false << u"Send"_s << u"Submit"_s << common(none, u"go"_s)
                                    << QByteArray("<input type=\"submit\" name=\"go\" value=\"Send\" id=\"go\" />");
    QTest::newRow("untouched") << none << false << none << u"Button"_s << CommonFields()
                               << QByteArray("<input type=\"button\" />");
    QTest::newRow("reset") << none << false << none << u"Reset"_s << CommonFields()
                           << QByteArray("<input type=\"reset\" />");
    QTest::newRow("disabled alone") << none << true << none << u"Button"_s << CommonFields()
                                    << QByteArray("<input type=\"button\" disabled=\"disabled\" />");
    // Only ASCII letters are lowered: SUBMIT becomes submit but Ä stays as it is, c3 84 in UTF-8.
    // A Unicode-aware conversion such as QString::toLower would give ä, c3 a4, and fail this row.
    QTest::newRow("only A to Z lowered") << none << false << none << u"SUBMIT\u00c4"_s << CommonFields()
                                         << QByteArray("<input type=\"submit\xc3\x84\" />");
    // The name is in lower case but the value, class, id and style are capitals, which proves that
    // the lowering is confined to the type.
    QTest::newRow("every attribute in order")
        << u"n"_s << true << u"V"_s << u"Submit"_s << common(u"C"_s, u"I"_s, u"S"_s)
        << QByteArray("<input type=\"submit\" name=\"n\" value=\"V\" disabled=\"disabled\" class=\"C\" id=\"I\""
                      " style=\"S\" />");
}

void TestCoreForms::button()
{
    QFETCH(QString, name);
    QFETCH(bool, disabled);
    QFETCH(QString, value);
    QFETCH(QString, type);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, text);

    const TagPair tags = composeButton(ButtonFields { name, disabled, value, type, commonFields });
    QCOMPARE(tags.StartTag, text);
    QCOMPARE(tags.EndTag, QByteArray());
}

// A hidden input has neither a label nor a disabled flag in its fields, so the table is down to
// name, value and the common attributes.
void TestCoreForms::hidden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("worked example") << u"step"_s << u"2"_s << common(none, u"step"_s)
                                    << QByteArray("<input type=\"hidden\" name=\"step\" value=\"2\" id=\"step\" />");
    // The type is fixed by composeHidden itself and is all that is left when every field is empty.
    QTest::newRow("untouched") << none << none << CommonFields() << QByteArray("<input type=\"hidden\" />");
    QTest::newRow("every attribute in order")
        << u"n"_s << u"v"_s << common(u"c"_s, u"i"_s, u"s"_s)
        << QByteArray("<input type=\"hidden\" name=\"n\" value=\"v\" class=\"c\" id=\"i\" style=\"s\" />");
}

void TestCoreForms::hidden()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, text);

    const TagPair tags = composeHidden(HiddenFields { name, value, commonFields });
    QCOMPARE(tags.StartTag, text);
    QCOMPARE(tags.EndTag, QByteArray());
}

// The legend is part of StartTag together with the line break after it, so whatever is put between
// the two halves begins on a new line.
void TestCoreForms::fieldset_data()
{
    QTest::addColumn<QString>("legend");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("worked example") << u"Address"_s << common(none, u"Address"_s)
                                    << QByteArray("<fieldset id=\"Address\">\r\n<legend>Address</legend>\r\n");
    // The legend is the exception to leaving out empty fields: its tags are written even around an
    // empty text.
    QTest::newRow("untouched: the legend is always written")
        << none << CommonFields() << QByteArray("<fieldset>\r\n<legend></legend>\r\n");
    // The legend and the id are independent by the time they get here. With the legend "L" and an
    // empty id no id attribute appears, so composeFieldset must not derive one from the legend.
    QTest::newRow("id cleared after the legend")
        << u"L"_s << common(u"c"_s, none, u"s"_s)
        << QByteArray("<fieldset class=\"c\" style=\"s\">\r\n<legend>L</legend>\r\n");
    // Markup and ampersands in the legend pass through untouched, and only the encoding changes: Ä
    // becomes c3 84.
    QTest::newRow("legend written unchanged") << u"<b>Ä</b> & co"_s << CommonFields()
                                              << QByteArray("<fieldset>\r\n<legend><b>\xc3\x84</b> & co</legend>\r\n");
}

void TestCoreForms::fieldset()
{
    QFETCH(QString, legend);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, start);

    const TagPair tags = composeFieldset(FieldsetFields { legend, commonFields });
    QCOMPARE(tags.StartTag, start);
    QCOMPARE(tags.EndTag, QByteArray("</fieldset>"));
}

// Although a select has a closing tag, the element is finished within StartTag, so one result
// column holds all of it and EndTag is expected to be empty.
void TestCoreForms::select_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<CommonFields>("commonFields");
    QTest::addColumn<QByteArray>("text");

    // Everything behind the select's start tag: one empty option on its own line, then the closing
    // tag. It is the same for every row, since no field feeds it.
    const QByteArray options = "\r\n<option value=\"\"></option>\r\n</select>";
    const QByteArray country = "<select name=\"country\" id=\"country\">" + options;
    QTest::newRow("worked example, no label")
        << u"country"_s << false << 0 << u"Country"_s << common(none, u"country"_s) << country;
    // As with the choices, style 1 does not enclose the control. The label is closed first and has
    // no for attribute, but here it stands above the select instead of below.
    QTest::newRow("worked example, wrapping label")
        << u"country"_s << false << 1 << u"Country"_s << common(none, u"country"_s)
        << "<label>Country</label>\r\n" + country;
    QTest::newRow("worked example, for-label")
        << u"country"_s << false << 2 << u"Country"_s << common(none, u"country"_s)
        << "<label for=\"country\">Country</label>\r\n" + country;
    QTest::newRow("untouched") << none << false << 0 << none << CommonFields() << "<select>" + options;
    // The flag sits between the name and the id, so it comes before the common attributes as in
    // the other elements.
    QTest::newRow("disabled after the name") << u"x"_s << true << 0 << none << common(none, u"x"_s)
                                             << "<select name=\"x\" disabled=\"disabled\" id=\"x\">" + options;
    QTest::newRow("wrapping label with empty text")
        << none << false << 1 << none << CommonFields() << "<label></label>\r\n<select>" + options;
    // The label keeps an empty for attribute while the select itself has no name attribute at all.
    QTest::newRow("for-label without a name")
        << none << false << 2 << u"L"_s << CommonFields() << "<label for=\"\">L</label>\r\n<select>" + options;
    QTest::newRow("common attributes last") << u"n"_s << false << 0 << none << common(u"c"_s, u"i"_s, u"s"_s)
                                            << "<select name=\"n\" class=\"c\" id=\"i\" style=\"s\">" + options;
}

void TestCoreForms::select()
{
    QFETCH(QString, name);
    QFETCH(bool, disabled);
    QFETCH(int, style);
    QFETCH(QString, labelText);
    QFETCH(CommonFields, commonFields);
    QFETCH(QByteArray, text);

    const TagPair tags = composeSelect(SelectFields { name, disabled, label(style, labelText), commonFields });
    QCOMPARE(tags.StartTag, text);
    QCOMPARE(tags.EndTag, QByteArray());
}

// Builds a main function around QCoreApplication, so the composers are tested without a display or
// widgets. The moc output is included at the end because a class with Q_OBJECT defined in a source
// file needs its generated code in the same unit, after the class.
QTEST_GUILESS_MAIN(TestCoreForms)
#include "tst_core_forms.moc"
