#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// The document file format. A file's bytes become the document as they are (no character-set
// conversion, a byte-order mark stays in the first line). A line ends at CR LF, LF or a lone CR.
// Writing ends every line, the last one included, with CR LF if the file came in with at least
// one CR LF, and with LF otherwise. A line end at the very end of the text adds no empty line.

enum class LineEnd { Lf, CrLf };

// True when the text holds at least one CR LF pair.
bool hasCrLf(QByteArrayView text);

// Detects CR LF across the pieces of a text read in parts.
class CrLfScanner
{
public:
    void feed(QByteArrayView piece);
    bool found() const { return m_found; }

private:
    bool m_found = false;
    bool m_lastWasCr = false;
};

// The bytes that writing the document text gives.
QByteArray toFileBytes(QByteArrayView text, LineEnd lineEnd);

constexpr qsizetype kFilePieceSize = 1 << 20;

// The same, handed out in pieces of at most about `pieceSize` bytes, so a large document is
// written without a whole second copy in memory. Stops early when `sink` returns false. When
// `trimLineAt` is an offset in the text, the line holding it is written without its trailing
// blanks (spaces and tabs).
bool writeFileBytes(QByteArrayView text, LineEnd lineEnd, const std::function<bool(QByteArrayView)> &sink,
    qsizetype pieceSize = kFilePieceSize, qsizetype trimLineAt = -1);

// Converts every line break of a text (CR LF, LF or lone CR) to `lineEnd`; a final line break
// stays. Used for text put into a document, whose breaks follow the document's own kind.
QByteArray withLineEnds(QByteArrayView text, LineEnd lineEnd);
