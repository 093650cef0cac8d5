#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The fields of the hidden-field dialog.
struct HiddenFields {
    QString name; // Edit1
    QString value; // Edit5
    CommonFields common;
};

// A whole hidden input element.
TagPair composeHidden(const HiddenFields &fields);
