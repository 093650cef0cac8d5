#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"
#include "dialogs/forms/formparts_compose.h"

#include <QByteArray>
#include <QString>

// The fields of the text box, password and file-field dialogs, which differ only by input type.
struct TextEntryFields {
    QString name; // Edit1; also the for attribute of a for-label
    bool disabled = false; // CheckBox1
    QString value; // Edit5
    QString maxLength; // Edit2, free text
    LabelFields label; // ComboBox1, Edit6
    CommonFields common;
};

// A whole one-line input element of the given type ("text", "password", "file"), with its label
// before it or around it; the end text is empty, so the element replaces a selection.
TagPair composeTextEntry(const QByteArray &type, const TextEntryFields &fields);
