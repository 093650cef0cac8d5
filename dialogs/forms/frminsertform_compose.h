#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The fields of the form dialog, as the user left them.
struct FormFields {
    QString name; // Edit1
    QString action; // Edit5
    QString method; // ComboBox1, its edit text
    QString enctype; // ComboBox2, its edit text
    CommonFields common;
};

// The form's start tag and "</form>", for wrapping the selection.
TagPair composeForm(const FormFields &fields);
