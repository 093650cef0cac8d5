#pragma once

#include <QByteArrayView>
#include <QString>

// What the editor checks about a file before it reads it as a document.

// The editor component holds at most 2 GiB less one byte of text.
constexpr qint64 kMaxDocumentBytes = qint64(2) << 30;
// Larger files are opened only after asking, with a progress window.
constexpr qint64 kLargeDocumentBytes = qint64(256) << 20;
// How much of the start of a file tells text from other data.
constexpr qsizetype kSniffBytes = 64 << 10;

enum class SizeVerdict { Fine, Ask, TooLarge, TooLittleMemory };

// Memory the editor takes to hold a file of `size` bytes: the text, a colouring byte for each
// character and the line index, with a margin.
qint64 memoryToEdit(qint64 size);

// Whether a file of `size` bytes may be opened; `freeMemory` is what the system can still give
// (negative when unknown).
SizeVerdict judgeSize(qint64 size, qint64 freeMemory);

enum class TextKind { Text, NulBytes, Utf16, Utf32 };

// Text, or why not: NUL bytes in `head`, or a UTF-16 or UTF-32 byte-order mark at its start.
TextKind sniffText(QByteArrayView head);

// A size for messages: "812 bytes", "3.0 MB", "2.5 GB" (1 MB = 1024 × 1024 bytes).
QString sizeText(qint64 bytes);
