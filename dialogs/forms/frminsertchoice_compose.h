#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"
#include "dialogs/forms/formparts_compose.h"

#include <QByteArray>
#include <QString>

// The fields of the check box and radio button dialogs, which differ only by input type.
struct ChoiceFields {
    QString name; // Edit1 (a radio button's group); also the for attribute of a for-label
    bool disabled = false; // CheckBox1
    QString value; // Edit5, the value sent when chosen
    bool checked = false; // CheckBox2
    LabelFields label; // ComboBox1, Edit6
    CommonFields common;
};

// A whole input element of the given type ("checkbox", "radio"), its label on the line after it;
// the end text is empty, so the element replaces a selection.
TagPair composeChoice(const QByteArray &type, const ChoiceFields &fields);
