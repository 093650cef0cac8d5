#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The image dialog's fields as typed.
struct ImageFields {
    QString src;
    QString alt;
    QString border;
    CommonFields common;
};

// A complete image element (EndTag empty). It always has a src: "#" when no address was given.
TagPair composeImage(const ImageFields &fields);
