#pragma once

#include "core/doctype.h"
#include "core/problems.h"

#include <QByteArray>
#include <QList>

// The two checking libraries behind Validate, called by the checker program (vellumark-check),
// one check a process, and by the benchmark for comparison.

// Readies both libraries: libxml2 then reads no file but the DTDs the system's XML catalog maps.
void prepareCheckers();

// Ends the checker program with kCheckerOutOfMemory: a library found no memory for what it needed.
[[noreturn]] void outOfMemory();

// Checks the document's bytes with HTML Tidy (`xml` false) or libxml2; problems in line order.
CheckerReport checkDocument(QByteArray bytes, bool xml);

// HTML Tidy: its warnings and errors about the document, as HTML5 or by its own rules for the
// HTML version the document declares. Columns count a tab up to the next multiple of kTidyTabWidth.
constexpr int kTidyTabWidth = 8;
QList<Problem> checkWithTidy(const QByteArray &bytes);

// libxml2: validates the document against the DTD its declaration names while parsing it, when the
// system's XML catalog has that DTD (never from the network); otherwise checks well-formedness
// alone. `dtdFound` tells which. Columns count a tab as one character. No other file is read: an
// external entity or DTD the catalog does not map is reported, not loaded; entities are not
// replaced in the text, and libxml2's own limits stop an expansion that grows out of bounds.
struct XmlOutcome {
    bool dtdFound = false;
    QList<Problem> problems;
};
XmlOutcome checkWithLibxml2(const QByteArray &bytes, const Doctype &doctype);
