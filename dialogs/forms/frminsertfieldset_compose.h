#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The fields of the fieldset dialog.
struct FieldsetFields {
    QString legend; // Edit1
    CommonFields common;
};

// The fieldset's start tag and legend line, and "</fieldset>": a selection lands after the legend.
TagPair composeFieldset(const FieldsetFields &fields);
