#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"
#include "dialogs/forms/formparts_compose.h"

#include <QString>

// The fields of the select dialog.
struct SelectFields {
    QString name; // Edit1; also the for attribute of a for-label
    bool disabled = false; // CheckBox1
    LabelFields label; // ComboBox1, Edit6
    CommonFields common;
};

// A whole select element holding one empty option, its label (in either style) complete on the
// line before it; the end text is empty, so the element replaces a selection.
TagPair composeSelect(const SelectFields &fields);
