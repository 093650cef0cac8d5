#pragma once

#include <QString>

class QFont;
class QObject;
class QsciLexer;

// The colouring for a syntax kind ("html", "css" or "php", compared exactly), drawn in `font`;
// nullptr for any other kind. PHP colouring also colours the HTML around PHP blocks.
QsciLexer *createHighlighter(const QString &syntax, const QFont &font, QObject *parent);

// The colouring a file name's extension asks for ("html", "php", "css"), or an empty text when
// the extension asks for none (the document keeps what it has).
QString syntaxForFileName(const QString &fileName);
