#pragma once

#include "core/tagcontext.h"
#include "core/textpieces.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The names the completion lists offer, read from the compact tables the build makes of maintained
// data (tools/makecompletiondata). A table is UTF-8 text, one entry a line, fields separated by tabs:
//   E  element  description                          (HTML and DTD tables)
//   A  element  attribute  values  description      ("*" as element: every element's)
//   P  property  values  description                 (CSS table)
//   @  at-rule  description,  :  pseudo-class or pseudo-element  description
//   F  function                                      (PHP table)
// Values are separated by blanks.

struct CompletionEntry {
    QString name;
    QStringList values;
    QString description;
};

// One table, read.
struct CompletionTable {
    QList<CompletionEntry> elements; // E, or the PHP table's F
    QHash<QString, QList<CompletionEntry>> attributes; // A, by element in lower case
    QList<CompletionEntry> properties; // P
    QList<CompletionEntry> atRules; // @
    QList<CompletionEntry> pseudos; // :
};

CompletionTable parseCompletionTable(QByteArrayView table);

// The DTD table that gives the elements and attributes of a document declaring this public
// identifier ("dtd-xhtml1-strict"), or an empty text for HTML5 and unknown types, which take the
// HTML table. An HTML 4.01 document takes the XHTML 1.0 table of the same flavour, the same elements
// and attributes written as XML.
QString dtdTableFor(const QByteArray &publicId);

// What a completion list offers at a place.
enum class CompletionKind {
    None,
    Elements,
    Attributes,
    AttributeValues,
    CssProperties,
    CssValues,
    CssAtRules,
    CssPseudos,
    Php,
};

struct CompletionRequest {
    CompletionKind kind = CompletionKind::None;
    QString element; // Attributes, AttributeValues
    QString attribute; // AttributeValues
    QString property; // CssValues
    // Where the text the list's choice replaces begins (what is typed of the name so far).
    qint64 wordStart = 0;
};

// What a list at `pos` offers, given the language there.
CompletionRequest completionAt(const LanguagePlace &place, const TextPieces &text, qint64 pos);

// The PHP variables ("$name") written within `reach` bytes either side of `pos`, sorted, each once.
QStringList phpVariablesNear(const TextPieces &text, qint64 pos, qint64 reach);

// The names of `entries` that start with `prefix` (letter case ignored), sorted, each once.
QStringList namesStartingWith(const QList<CompletionEntry> &entries, const QString &prefix);
