#pragma once

#include "core/doctype.h"
#include "core/problems.h"

#include <QByteArray>
#include <QList>

#include <atomic>

// The two checking libraries behind Validate, each called on one document at a time from any
// thread. They stop early, with what they found so far, once `cancelled` is set.

// Readies both libraries; call on the user-interface thread before the first check (calling it
// again does no harm).
void prepareCheckers();

// HTML Tidy: its warnings and errors about the document, as HTML5 or by its own rules for the
// HTML version the document declares. Columns count a tab up to the next multiple of kTidyTabWidth.
constexpr int kTidyTabWidth = 8;
QList<Problem> checkWithTidy(const QByteArray &bytes, const std::atomic_bool &cancelled);

// libxml2: validates the document against the DTD its declaration names while parsing it, when the
// system's XML catalog has that DTD (never from the network); otherwise checks well-formedness
// alone. `dtdFound` tells which. Columns count a tab as one character.
struct XmlOutcome {
    bool dtdFound = false;
    QList<Problem> problems;
};
XmlOutcome checkWithLibxml2(const QByteArray &bytes, const Doctype &doctype, const std::atomic_bool &cancelled);
