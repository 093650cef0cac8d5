#pragma once

#include "core/tagpair.h"

#include <QList>

// The element dialog a snippet button opens, if any.
enum class DialogKind {
    None,
    Div,
    Link,
    Image,
    Paragraph,
    Flash,
    Bullet,
    Table,
    Span,
    Form,
    Textbox,
    Checkbox,
    Password,
    Radio,
    Button,
    Select,
    Textarea,
    File,
    Hidden,
    Fieldset,
};

// The class of the dialog ("TfInsertDiv"); empty for None.
const char *dialogClassName(DialogKind dialog);

// One snippet button of the tool panel. A fixed-text button hands its two texts to InsertEditor;
// a dialog button (both texts empty) opens a new dialog of its kind.
struct Snippet {
    const char *panel; // the tool group the button sits on, in its column top to bottom
    const char *button;
    const char *caption;
    const char *handler; // the name of the click handler bound to the button (not always named after it)
    const char *StartTag;
    const char *EndTag;
    DialogKind dialog; // None for a fixed-text button

    TagPair tags() const { return { QByteArray(StartTag), QByteArray(EndTag) }; }
    bool opensDialog() const { return dialog != DialogKind::None; }
};

// The reset style sheet of the "Reset CSS" button: CR LF line breaks, none after the last brace.
extern const char kResetStyleSheet[];

// Every snippet button, group by group, each group's buttons in their order on the panel.
const QList<Snippet> &snippetTable();
