/*
 * Fills a QTest data table with one row per form-control dialog, so that a single test body can
 * run over all of them. Each row holds a function that creates the dialog, its expected tab order,
 * and the markup expected without and with a selected word. The caller must already have added
 * four matching columns in that order, of types Factory, QStringList, QByteArray and QByteArray,
 * because the rows are streamed by position. Nothing is constructed while the table is filled; a
 * dialog exists only once a test calls the row's factory.
 */
#pragma once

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

#include <QStringList>
#include <QTest>

// The form-control dialogs as rows of the element frame's table: how to make each, its tab order
// as it opens (the Label field, disabled until a label style is chosen, is passed over), what the
// untouched dialog inserts, and what it makes of the selected word "word".
namespace FormDialogRows
{
using Factory = TfElementFrame *(*)();

// Returning the base pointer gives every instantiation the same signature, so dialogs of different
// classes fit one Factory column. Dialog must derive from TfElementFrame and be constructible
// without arguments.
template <typename Dialog> TfElementFrame *make()
{
    return new Dialog;
}

inline void add()
{
    // Appends the shared fields and buttons to a dialog's own controls: { "Edit1" } becomes Edit1,
    // tclass, tid, tinline, bok, bcancel. The deduced return type is a plain QStringList, so the
    // caller gets a copy, not a reference to the local list.
    const auto tabs = [](std::initializer_list<const char *> own) {
        QStringList list;
        for (const char *name : own) {
            list << QLatin1String(name);
        }
        return list << QStringLiteral("tclass") << QStringLiteral("tid") << QStringLiteral("tinline")
                    << QStringLiteral("bok") << QStringLiteral("bcancel");
    };
    const QStringList textEntry = tabs({ "Edit1", "CheckBox1", "Edit5", "Edit2", "ComboBox1" });
    const QStringList choice = tabs({ "Edit1", "CheckBox1", "Edit5", "CheckBox2", "ComboBox1" });
    const QByteArray select = "<select>\n<option value=\"\"></option>\n</select>";

    // The QByteArray wrappers matter: QTest stores a bare string literal as a QString, which would
    // not match a QByteArray column.
    QTest::newRow("form") << Factory(&make<TfInsertForm>) << tabs({ "Edit1", "Edit5", "ComboBox1", "ComboBox2" })
                          << QByteArray("<form method=\"POST\"></form>")
                          << QByteArray("<form method=\"POST\">word</form>");
    QTest::newRow("text box") << Factory(&make<TfInsertTextbox>) << textEntry << QByteArray("<input type=\"text\" />")
                              << QByteArray("<input type=\"text\" />");
    QTest::newRow("password") << Factory(&make<TfInsertPassword>) << textEntry
                              << QByteArray("<input type=\"password\" />") << QByteArray("<input type=\"password\" />");
    QTest::newRow("file field") << Factory(&make<TfInsertFile>) << textEntry << QByteArray("<input type=\"file\" />")
                                << QByteArray("<input type=\"file\" />");
    // Edit3 comes before Edit2 because the list follows the focus, not the numbers in the names.
    QTest::newRow("textarea") << Factory(&make<TfInsertTextarea>)
                              << tabs({ "Edit1", "CheckBox1", "Edit5", "Edit3", "Edit2", "ComboBox1" })
                              << QByteArray("<textarea></textarea>") << QByteArray("<textarea>word</textarea>");
    QTest::newRow("check box") << Factory(&make<TfInsertCheckbox>) << choice
                               << QByteArray("<input type=\"checkbox\" />")
                               << QByteArray("<input type=\"checkbox\" />");
    QTest::newRow("radio button") << Factory(&make<TfInsertRadio>) << choice << QByteArray("<input type=\"radio\" />")
                                  << QByteArray("<input type=\"radio\" />");
    QTest::newRow("button") << Factory(&make<TfInsertButton>) << tabs({ "Edit1", "CheckBox1", "Edit5", "ComboBox2" })
                            << QByteArray("<input type=\"button\" />") << QByteArray("<input type=\"button\" />");
    QTest::newRow("hidden field") << Factory(&make<TfInsertHidden>) << tabs({ "Edit1", "Edit5" })
                                  << QByteArray("<input type=\"hidden\" />") << QByteArray("<input type=\"hidden\" />");
    // The selected word lands after the legend element, not inside it.
    QTest::newRow("fieldset") << Factory(&make<TfInsertFieldset>) << tabs({ "Edit1" })
                              << QByteArray("<fieldset>\n<legend></legend>\n</fieldset>")
                              << QByteArray("<fieldset>\n<legend></legend>\nword</fieldset>");
    // The same markup serves twice, since a selected word does not appear in the result.
    QTest::newRow("select") << Factory(&make<TfInsertSelect>) << tabs({ "Edit1", "CheckBox1", "ComboBox1" }) << select
                            << select;
}
} // namespace FormDialogRows
