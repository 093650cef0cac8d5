#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The Flash dialog's fields as typed; `movie` is the movie's path or location.
struct FlashFields {
    QString movie;
    QString title;
    QString width;
    QString height;
    CommonFields common;
};

// The object element with the movie and quality parameters and the nested embed element
// (EndTag empty). The movie goes in as a file address in both places; the embed always carries
// width and height, the object only when filled.
TagPair composeFlash(const FlashFields &fields);
