#pragma once

#include "core/snippets.h"

// Opens a further, independent element dialog of the kind; it frees itself when it closes.
void openElementDialog(DialogKind dialog);
