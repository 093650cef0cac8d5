#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"
#include "dialogs/forms/formparts_compose.h"

#include <QString>

// The fields of the textarea dialog.
struct TextareaFields {
    QString name; // Edit1; also the for attribute of a for-label
    bool disabled = false; // CheckBox1
    QString value; // Edit5, the initial content
    QString cols; // Edit3, free text
    QString rows; // Edit2, free text
    LabelFields label; // ComboBox1, Edit6
    CommonFields common;
};

// The textarea's start tag with its initial content, and its end tag; a wrapping label opens
// before the start and closes after the end, so a selection becomes part of the content.
TagPair composeTextarea(const TextareaFields &fields);
