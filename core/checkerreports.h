#pragma once

#include "core/problems.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

// The reports of the checkers Validate runs as programs of their own, read into problems.

// The Nu Html Checker's report in its JSON form: each message as a problem, in the order given.
// Its place is where the message starts (the first line and column, else the last ones); "info"
// messages of the "warning" kind are warnings. Nothing when the text is not such a report.
std::optional<QList<Problem>> parseNuReport(QByteArrayView json);

// What `php -l` wrote about a document read from its input ("Parse error: ... in Standard input
// code on line 3"): one problem a message, without a column.
QList<Problem> parsePhpLint(QByteArrayView output);
