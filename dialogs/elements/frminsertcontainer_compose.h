#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QByteArray>

// A text container (paragraph, division or span) with the common attributes.
struct ContainerFields {
    QByteArray element; // "p", "div", "span"
    CommonFields common;
};

// The opening tag with its attributes and the bare end tag; no line breaks.
TagPair composeContainer(const ContainerFields &fields);
