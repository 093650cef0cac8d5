#pragma once

#include <QtGlobal>

class DocumentEditor;

// The caret's line as bytes of the text: its first byte and the first byte of the next line.
struct LineSpan {
    qint64 start = 0;
    qint64 end = 0;
};
LineSpan caretLineSpan(const DocumentEditor *editor);

// Puts the caret at a byte of the text and scrolls it into view.
void placeCaret(DocumentEditor *editor, qint64 position);
