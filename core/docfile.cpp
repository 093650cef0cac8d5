/*
 * Detects CR LF in a text and rewrites its line breaks, either in pieces for a sink or into one
 * byte array. Both ways of rewriting walk the text through forEachLine(), which hands out views
 * into the caller's bytes, so these must stay unchanged meanwhile. They differ at the end:
 * withLineEnds() adds a break only where the text had one, writeFileBytes() after each line.
 */
#include "core/docfile.h"

#include <algorithm>
#include <cstring>

bool hasCrLf(QByteArrayView text)
{
    CrLfScanner scanner;
    scanner.feed(text);
    return scanner.found();
}

void CrLfScanner::feed(QByteArrayView piece)
{
    // An empty piece must leave m_lastWasCr alone, or a pair split around it would be missed.
    if (m_found || piece.isEmpty()) {
        return;
    }
    // Catches a pair split over two pieces, such as "a\r" followed by "\nb".
    if (m_lastWasCr && piece.front() == '\n') {
        m_found = true;
        return;
    }
    const char *p = piece.data();
    const char *end = p + piece.size();
    while (p < end) {
        const void *cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
        if (!cr) {
            break;
        }
        p = static_cast<const char *>(cr) + 1;
        if (p < end && *p == '\n') {
            m_found = true;
            return;
        }
    }
    m_lastWasCr = piece.back() == '\r';
}

namespace
{
// Finds the next CR or LF from p; returns end when there is none.
const char *nextBreak(const char *p, const char *end)
{
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n' || c == '\r') {
            return p;
        }
        ++p;
    }
    return end;
}

// Walks the text line by line: `line` gets each line's bytes without its break, and whether a
// break followed it.
template <typename F> void forEachLine(QByteArrayView text, F line)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const char *b = nextBreak(p, end);
        if (b == end) {
            line(QByteArrayView(p, end - p), false);
            return;
        }
        line(QByteArrayView(p, b - p), true);
        p = b + ((*b == '\r' && b + 1 < end && b[1] == '\n') ? 2 : 1);
    }
}

QByteArrayView breakBytes(LineEnd lineEnd)
{
    return lineEnd == LineEnd::CrLf ? QByteArrayView("\r\n", 2) : QByteArrayView("\n", 1);
}
}

bool writeFileBytes(QByteArrayView text, LineEnd lineEnd, const std::function<bool(QByteArrayView)> &sink,
    qsizetype pieceSize, qsizetype trimLineAt)
{
    const QByteArrayView eol = breakBytes(lineEnd);
    QByteArray piece;
    piece.reserve(pieceSize + 64);
    bool ok = true;
    forEachLine(text, [&](QByteArrayView line, bool) {
        if (!ok) {
            return;
        }
        // The line is a view into the text, so the pointer difference is its offset. An offset at
        // the line's end counts as in it, and the default of -1 matches no line.
        const qsizetype start = line.data() - text.data();
        if (trimLineAt >= start && trimLineAt <= start + line.size()) {
            while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t')) {
                line.chop(1);
            }
        }
        if (piece.size() + line.size() > pieceSize && !piece.isEmpty()) {
            ok = sink(piece);
            piece.clear();
        }
        // An overlong line goes to the sink uncopied. The step above has already emptied the
        // piece, so the order holds, and the line's break starts the next piece.
        if (line.size() > pieceSize) {
            ok = ok && sink(line);
        } else {
            piece.append(line);
        }
        piece.append(eol);
    });
    if (ok && !piece.isEmpty()) {
        ok = sink(piece);
    }
    return ok;
}

QByteArray toFileBytes(QByteArrayView text, LineEnd lineEnd)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 32 + 2);
    writeFileBytes(text, lineEnd, [&out](QByteArrayView piece) {
        out.append(piece);
        return true;
    });
    return out;
}

QByteArray withLineEnds(QByteArrayView text, LineEnd lineEnd)
{
    const QByteArrayView eol = breakBytes(lineEnd);
    QByteArray out;
    out.reserve(text.size() + 16);
    forEachLine(text, [&](QByteArrayView line, bool broken) {
        out.append(line);
        if (broken) {
            out.append(eol);
        }
    });
    return out;
}
