#pragma once

#include <QStringView>

#include <optional>

// A place in a document as the status bar counts it: 1-based line and screen column (a tab counts
// as the columns it covers). A column of 0 means none was given.
struct LineColumn {
    qint64 line = 0;
    qint64 column = 0;
    bool operator==(const LineColumn &o) const { return line == o.line && column == o.column; }
};

// Reads what the go-to-line field holds: "line" or "line:column" in decimal digits, blanks around
// them allowed. Numbers too large to hold become the largest one. Anything else, the empty text
// included, gives nothing.
std::optional<LineColumn> parseLineColumn(QStringView text);

// The place inside a document of `lines` lines: the line between 1 and the last (1 for an empty
// document), the column at least 1.
LineColumn clampLineColumn(LineColumn place, qint64 lines);
