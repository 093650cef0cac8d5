#pragma once

#include "dialogs/elements/frminsertbullet.h"
#include "dialogs/elements/frminsertdiv.h"
#include "dialogs/elements/frminsertflash.h"
#include "dialogs/elements/frminsertimage.h"
#include "dialogs/elements/frminsertlink.h"
#include "dialogs/elements/frminsertparagraph.h"
#include "dialogs/elements/frminsertspan.h"
#include "dialogs/elements/frminserttable.h"
#include "dialogs/forms/frminsertbutton.h"
#include "dialogs/forms/frminsertcheckbox.h"
#include "dialogs/forms/frminsertfieldset.h"
#include "dialogs/forms/frminsertfile.h"
#include "dialogs/forms/frminsertform.h"
#include "dialogs/forms/frminserthidden.h"
#include "dialogs/forms/frminsertpassword.h"
#include "dialogs/forms/frminsertradio.h"
#include "dialogs/forms/frminsertselect.h"
#include "dialogs/forms/frminserttextarea.h"
#include "dialogs/forms/frminserttextbox.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QTest>

// The nineteen element dialogs, one row each, for every table that holds for all of them.
struct DialogRow {
    const char *name = "";
    TfElementFrame *(*make)() = nullptr;
    // The dialog's own controls in tab order as it opens, each "objectName|caption" (the caption a
    // user reads beside it: its buddy label, or a button's own text). The Label field of the form
    // controls, which takes the focus only once a label style is chosen, is listed last.
    QStringList own;
    // What the untouched dialog inserts, and what it makes of the selected word "word".
    QByteArray untouched;
    QByteArray aroundWord;
    // The form-control dialogs (their ID follows their Name).
    bool formControl = false;

    // The object names of `own`, then the common fields and the buttons: the whole tab order of
    // the dialog as it opens, where the Label field, disabled until a label style is chosen, is
    // passed over.
    QStringList tabOrder() const
    {
        QStringList names;
        for (const QString &entry : own) {
            const QString name = entry.section(u'|', 0, 0);
            if (!(formControl && name == QLatin1String("Edit6"))) {
                names << name;
            }
        }
        return names << QStringList { QStringLiteral("tclass"), QStringLiteral("tid"), QStringLiteral("tinline"),
            QStringLiteral("bok"), QStringLiteral("bcancel") };
    }
};
Q_DECLARE_METATYPE(DialogRow)

namespace DialogTable
{
template <typename Dialog> TfElementFrame *make()
{
    return new Dialog;
}

inline QStringList list(std::initializer_list<const char *> entries)
{
    QStringList out;
    for (const char *e : entries) {
        out << QString::fromUtf8(e);
    }
    return out;
}

inline const QList<DialogRow> &rows()
{
    static const QByteArray kFlash = "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\">\n"
                                     "<param name=\"movie\" value=\"file:///\" />\n"
                                     "<param name=\"quality\" value=\"high\" />\n"
                                     "<embed src=\"file:///\" width=\"\" height=\"\" quality=\"high\" "
                                     "pluginspage=\"http://www.adobe.com/go/getflashplayer\" "
                                     "type=\"application/x-shockwave-flash\"></embed>\n"
                                     "</object>";
    static const QByteArray kTableHead = "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" width=\"100%\">\n"
                                         "<tr>\n    <td></td>\n</tr>\n";
    static const QByteArray kSelect = "<select>\n<option value=\"\"></option>\n</select>";
    static const QStringList kNameDisabled = list({ "Edit1|Name:", "CheckBox1|Disabled" });
    static const QStringList kLabelRow = list({ "ComboBox1|Label Style", "Edit6|Label:" });
    static const QStringList kTextEntry
        = kNameDisabled + list({ "Edit5|Initial Value:", "Edit2|Max Length:" }) + kLabelRow;
    static const QStringList kChoice
        = kNameDisabled + list({ "Edit5|Checked Value:", "CheckBox2|Checked" }) + kLabelRow;

    static const QList<DialogRow> table = {
        { "paragraph", &make<TfInsertParagraph>, {}, "<p></p>", "<p>word</p>" },
        { "division", &make<TfInsertDiv>, {}, "<div></div>", "<div>word</div>" },
        { "span", &make<TfInsertSpan>, {}, "<span></span>", "<span>word</span>" },
        { "link", &make<TfInsertLink>, list({ "Edit1|URL:", "Edit2|Title:", "ComboBox1|Target:" }),
            "<a href=\"#\"></a>", "<a href=\"#\">word</a>" },
        { "image", &make<TfInsertImage>,
            list({ "Edit1|Image URL:", "BitBtn1|Browse", "Edit2|Alternate Text:", "Edit3|Border:" }),
            "<img src=\"#\" />", "<img src=\"#\" />" },
        { "table", &make<TfInsertTable>,
            list({ "SpinEdit2|Rows:", "SpinEdit3|Columns:", "tclass1|Width:", "ComboBox1|",
                "SpinEdit4|Spacing:", "SpinEdit5|Padding:", "ComboBox2|Align:", "SpinEdit1|Border:" }),
            kTableHead + "</table>", kTableHead + "word</table>" },
        { "list", &make<TfInsertBullet>,
            list({ "ComboBox1|List Type:", "Memo1|Enter one item on each line of the box below:" }), "<ul>\n</ul>",
            "<ul>\n</ul>" },
        { "flash", &make<TfInsertFlash>,
            list({ "Edit1|Object URL:", "BitBtn1|Browse", "Edit2|Title:", "Edit3|Width:", "Edit4|Height:" }), kFlash,
            kFlash },
        { "form", &make<TfInsertForm>,
            list({ "Edit1|Name:", "Edit5|Action:", "ComboBox1|Method:", "ComboBox2|Encoding Type:" }),
            "<form method=\"POST\"></form>", "<form method=\"POST\">word</form>", true },
        { "text box", &make<TfInsertTextbox>, kTextEntry, "<input type=\"text\" />", "<input type=\"text\" />", true },
        { "password", &make<TfInsertPassword>, kTextEntry, "<input type=\"password\" />", "<input type=\"password\" />",
            true },
        { "file field", &make<TfInsertFile>, kTextEntry, "<input type=\"file\" />", "<input type=\"file\" />", true },
        { "textarea", &make<TfInsertTextarea>,
            kNameDisabled + list({ "Edit5|Initial Value:", "Edit3|Cols:", "Edit2|Rows:" }) + kLabelRow,
            "<textarea></textarea>", "<textarea>word</textarea>", true },
        { "check box", &make<TfInsertCheckbox>, kChoice, "<input type=\"checkbox\" />", "<input type=\"checkbox\" />",
            true },
        { "radio button", &make<TfInsertRadio>, kChoice, "<input type=\"radio\" />", "<input type=\"radio\" />", true },
        { "button", &make<TfInsertButton>, kNameDisabled + list({ "Edit5|Value:", "ComboBox2|Action:" }),
            "<input type=\"button\" />", "<input type=\"button\" />", true },
        { "hidden field", &make<TfInsertHidden>, list({ "Edit1|Name:", "Edit5|Value:" }), "<input type=\"hidden\" />",
            "<input type=\"hidden\" />", true },
        { "fieldset", &make<TfInsertFieldset>, list({ "Edit1|Legend:" }), "<fieldset>\n<legend></legend>\n</fieldset>",
            "<fieldset>\n<legend></legend>\nword</fieldset>", true },
        { "select", &make<TfInsertSelect>, kNameDisabled + kLabelRow, kSelect, kSelect, true },
    };
    return table;
}

// Adds one row named after each dialog, holding the whole DialogRow in a column "dialog";
// `formControlsOnly` keeps the eleven form-control dialogs.
inline void addRows(bool formControlsOnly = false)
{
    QTest::addColumn<DialogRow>("dialog");
    for (const DialogRow &row : rows()) {
        if (row.formControl || !formControlsOnly) {
            QTest::newRow(row.name) << row;
        }
    }
}
} // namespace DialogTable
