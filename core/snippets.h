#pragma once

#include "core/tagpair.h"

#include <QList>

// One snippet button of the tool panel. A fixed-text button hands its two texts to InsertEditor;
// a dialog button (both texts empty) opens a new dialog of the named class.
struct Snippet {
    const char *panel; // the tool group the button sits on, in its column top to bottom
    const char *button;
    const char *caption;
    const char *handler; // the click handler bound to the button (not always named after it)
    const char *StartTag;
    const char *EndTag;
    const char *dialog; // nullptr for a fixed-text button

    TagPair tags() const { return { QByteArray(StartTag), QByteArray(EndTag) }; }
};

// The reset style sheet of the "Reset CSS" button: CR LF line breaks, none after the last brace.
extern const char kResetStyleSheet[];

// Every snippet button, group by group, each group's buttons in their order on the panel.
const QList<Snippet> &snippetTable();
