/*
 * Turns a dialog kind into an open window: the kind picks a dialog class, and one shared template
 * creates and shows it. Nothing is remembered between calls, so asking twice for the same kind
 * gives two separate windows.
 */
#include "app/elementdialogs.h"

#include "dialogs/elements/frminsertbullet.h"
#include "dialogs/elements/frminsertdiv.h"
#include "dialogs/elements/frminsertflash.h"
#include "dialogs/elements/frminsertimage.h"
#include "dialogs/elements/frminsertlink.h"
#include "dialogs/elements/frminsertparagraph.h"
#include "dialogs/elements/frminsertspan.h"
#include "dialogs/elements/frminserttable.h"
#include "dialogs/forms/frminsertbutton.h"
#include "dialogs/forms/frminsertcheckbox.h"
#include "dialogs/forms/frminsertfieldset.h"
#include "dialogs/forms/frminsertfile.h"
#include "dialogs/forms/frminsertform.h"
#include "dialogs/forms/frminserthidden.h"
#include "dialogs/forms/frminsertpassword.h"
#include "dialogs/forms/frminsertradio.h"
#include "dialogs/forms/frminsertselect.h"
#include "dialogs/forms/frminserttextarea.h"
#include "dialogs/forms/frminserttextbox.h"

namespace
{
// Shows the dialog without waiting for it: `show` returns at once and no result comes back here.
// No pointer is kept either, so the dialog class itself has to see to its own deletion; one that
// did not would stay in memory after closing.
template <class Dialog> void open()
{
    (new Dialog)->show();
}
}

void openElementDialog(DialogKind dialog)
{
    // There is no default case, so a compiler that checks switches over enumerations can report a
    // kind left out. Such a kind would pass through the switch and open nothing.
    switch (dialog) {
    // A kind for items without a dialog; doing nothing is the right answer here.
    case DialogKind::None:
        return;
    case DialogKind::Div:
        return open<TfInsertDiv>();
    case DialogKind::Link:
        return open<TfInsertLink>();
    case DialogKind::Image:
        return open<TfInsertImage>();
    case DialogKind::Paragraph:
        return open<TfInsertParagraph>();
    case DialogKind::Flash:
        return open<TfInsertFlash>();
    case DialogKind::Bullet:
        return open<TfInsertBullet>();
    case DialogKind::Table:
        return open<TfInsertTable>();
    case DialogKind::Span:
        return open<TfInsertSpan>();
    case DialogKind::Form:
        return open<TfInsertForm>();
    case DialogKind::Textbox:
        return open<TfInsertTextbox>();
    case DialogKind::Checkbox:
        return open<TfInsertCheckbox>();
    case DialogKind::Password:
        return open<TfInsertPassword>();
    case DialogKind::Radio:
        return open<TfInsertRadio>();
    case DialogKind::Button:
        return open<TfInsertButton>();
    case DialogKind::Select:
        return open<TfInsertSelect>();
    case DialogKind::Textarea:
        return open<TfInsertTextarea>();
    case DialogKind::File:
        return open<TfInsertFile>();
    case DialogKind::Hidden:
        return open<TfInsertHidden>();
    case DialogKind::Fieldset:
        return open<TfInsertFieldset>();
    }
}
