#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The fields of the button dialog.
struct ButtonFields {
    QString name; // Edit1
    bool disabled = false; // CheckBox1
    QString value; // Edit5, the caption shown on the page
    QString type; // ComboBox2: "Button", "Submit" or "Reset"
    CommonFields common;
};

// A whole button input element; its type is written in lower case (letters A to Z only).
TagPair composeButton(const ButtonFields &fields);
