#pragma once

#include <QString>

// Abbreviations expanded by the official Emmet package, run by Qt's JavaScript engine in a library
// of the program's own (platform/emmetengine/), which is loaded on first use.
struct EmmetExpansion {
    bool expanded = false;
    QString error; // why not, when not
    int start = 0; // where the abbreviation begins in the line (in UTF-16 units, as `line` counts)
    QString text; // what replaces it
    int caret = 0; // the first empty place of `text` (its end when it has none)
};

struct EmmetOptions {
    bool stylesheet = false; // CSS rather than markup
    QString syntax = QStringLiteral("html"); // "html", "xhtml", "css"
    QString newline = QStringLiteral("\n");
    QString baseIndent; // the indentation of the abbreviation's line
};

// Expands the abbreviation that ends at `column` of `line`.
EmmetExpansion expandAbbreviation(const QString &line, int column, const EmmetOptions &options);
