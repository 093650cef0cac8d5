#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The link dialog's fields as typed.
struct LinkFields {
    QString url;
    QString title;
    QString target;
    CommonFields common;
};

// The start tag of a hyperlink and "</a>". The link always has an href: "#" when no address
// was given.
TagPair composeLink(const LinkFields &fields);
