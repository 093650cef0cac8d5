#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How well a filter typed into the command palette matches a command's label, or -1 when it does
// not. The filter's letters must appear in the label in their order, ignoring letter case; a
// letter or digit typed after a blank must start a word of the label. Higher is better: letters at the
// start of words and runs of letters that follow each other score, letters skipped cost a little.
int matchScore(const QString &label, const QString &filter);

// The order in which the palette lists the labels, as indices into `labels`. With a filter (blanks
// alone count as none): only the labels it matches, best first; equal scores put the shorter label
// first, then keep the table's order. Without a filter: every label, those in `recent` first in
// its order (most recent first), then the others in the table's order.
QList<int> rankCommands(const QStringList &labels, const QString &filter, const QList<int> &recent);
