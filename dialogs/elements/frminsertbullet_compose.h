#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The list dialog's fields: the kind of list and the box's text, one item per line.
struct ListFields {
    bool ordered = false;
    QString items;
    CommonFields common;
};

// A complete unordered or ordered list (EndTag empty): one indented item per line of the box
// that holds more than spaces and control characters, written exactly as typed. Lines end with
// CR LF; the closing tag ends the text.
TagPair composeList(const ListFields &fields);
