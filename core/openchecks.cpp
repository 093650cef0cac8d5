/*
 * Decides from its size and the free memory whether a file may be opened, and from its bytes
 * whether it is text. TextJudge keeps its state between pieces, so the verdict does not depend on
 * how the file was cut up.
 */
#include "core/openchecks.h"

#include <QLocale>

#include <algorithm>
#include <cstring>

qint64 memoryToEdit(qint64 size)
{
    // Two and a half times the size plus 64 MiB: 100 MiB needs 314 MiB.
    return size / 2 * 5 + (qint64(64) << 20);
}

SizeVerdict judgeSize(qint64 size, qint64 freeMemory)
{
    if (size >= kMaxDocumentBytes) {
        return SizeVerdict::TooLarge;
    }
    if (freeMemory >= 0 && memoryToEdit(size) > freeMemory) {
        return SizeVerdict::TooLittleMemory;
    }
    return size > kLargeDocumentBytes ? SizeVerdict::Ask : SizeVerdict::Fine;
}

void TextJudge::feed(QByteArrayView piece)
{
    if (piece.isEmpty()) {
        return;
    }
    // Becomes 0 once four bytes are held. A byte-order mark split over two pieces is still put
    // together.
    const qsizetype take = std::min(piece.size(), qsizetype(sizeof m_start) - m_startSize);
    std::memcpy(m_start + m_startSize, piece.data(), static_cast<size_t>(take));
    m_startSize += take;
    if (!m_nul) {
        m_nul = std::memchr(piece.data(), 0, static_cast<size_t>(piece.size())) != nullptr;
    }
}

TextKind TextJudge::kind() const
{
    // UTF-32 is tested first because its mark FF FE 00 00 begins with the UTF-16 mark FF FE.
    const QByteArrayView start(m_start, m_startSize);
    if (start.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))
        || start.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4))) {
        return TextKind::Utf32;
    }
    if (start.startsWith(QByteArrayView("\xFE\xFF", 2)) || start.startsWith(QByteArrayView("\xFF\xFE", 2))) {
        return TextKind::Utf16;
    }
    return m_nul ? TextKind::NulBytes : TextKind::Text;
}

TextKind sniffText(QByteArrayView bytes)
{
    TextJudge judge;
    judge.feed(bytes);
    return judge.kind();
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
