#include "core/openchecks.h"

#include <QLocale>

#include <algorithm>

qint64 memoryToEdit(qint64 size)
{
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

TextKind sniffText(QByteArrayView head)
{
    if (head.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))
        || head.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4))) {
        return TextKind::Utf32;
    }
    if (head.startsWith(QByteArrayView("\xFE\xFF", 2)) || head.startsWith(QByteArrayView("\xFF\xFE", 2))) {
        return TextKind::Utf16;
    }
    return head.first(std::min(head.size(), kSniffBytes)).contains('\0') ? TextKind::NulBytes : TextKind::Text;
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
