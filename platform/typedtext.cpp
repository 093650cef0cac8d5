#include "platform/typedtext.h"

#include <QComboBox>

// The box's completer completes inline and, when editing ends, makes the box look the typed text
// up among its items as case-blind as the completer is. Without a completer the box completes
// nothing and looks the text up case-sensitively, so only an exact match selects an item, whose
// text is then the typed text.
void keepTypedText(QComboBox *box)
{
    box->setCompleter(nullptr);
}
