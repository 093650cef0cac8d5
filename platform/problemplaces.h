#pragma once

#include <QtGlobal>

class DocumentEditor;

// Where Validate's problems are in a document, and the caret taken to them.

// The position of a problem's 1-based line and its column as the checker counted them (see
// columnOffset); a line past the end is the last one.
qint64 problemPosition(const DocumentEditor *editor, qint64 line, qint64 column, int tabWidth);

qint64 caretPosition(const DocumentEditor *editor);

// Puts the caret at `position`, scrolled into view, as the horizontal place later lines keep.
void putCaret(DocumentEditor *editor, qint64 position);
