#pragma once

#include <QByteArrayView>
#include <QString>

// What the editor checks about a file before it reads it as a document.

// The editor component holds at most 2 GiB less one byte of text.
constexpr qint64 kMaxDocumentBytes = qint64(2) << 30;
// Larger files are opened only after asking, with a progress window.
constexpr qint64 kLargeDocumentBytes = qint64(256) << 20;
enum class SizeVerdict { Fine, Ask, TooLarge, TooLittleMemory };

// Memory the editor takes to hold a file of `size` bytes: the text, a colouring byte for each
// character and the line index, with a margin.
qint64 memoryToEdit(qint64 size);

// Whether a file of `size` bytes may be opened; `freeMemory` is what the system can still give
// (negative when unknown).
SizeVerdict judgeSize(qint64 size, qint64 freeMemory);

enum class TextKind { Text, NulBytes, Utf16, Utf32 };

// Whether a file looks like text, judged on all of its bytes as they are read in pieces: a
// UTF-32 or UTF-16 byte-order mark at its start, else a NUL byte anywhere, says it is not.
class TextJudge
{
public:
    void feed(QByteArrayView piece);
    // The judgement of the bytes fed so far.
    TextKind kind() const;

private:
    char m_start[4] = {};
    qsizetype m_startSize = 0;
    bool m_nul = false;
};

// The judgement of a whole text at once.
TextKind sniffText(QByteArrayView bytes);

// A size for messages: "812 bytes", "3.0 MB", "2.5 GB" (1 MB = 1024 × 1024 bytes).
QString sizeText(qint64 bytes);
