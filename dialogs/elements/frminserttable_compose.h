#pragma once

#include "core/tagpair.h"
#include "dialogs/elements/attributes_compose.h"

#include <QString>

// The table dialog's settings; the defaults are the dialog's starting values.
struct TableFields {
    int rows = 1;
    int columns = 1;
    QString width = QStringLiteral("100");
    QString unit = QStringLiteral("%");
    int spacing = 0;
    int padding = 0;
    int border = 0;
    QString align;
    CommonFields common;
};

// The start tag and every row of empty cells, each line ended by CR LF, and "</table>".
// Spacing, padding and border are always written; the width (number and unit joined) only when
// the number is filled.
TagPair composeTable(const TableFields &fields);
