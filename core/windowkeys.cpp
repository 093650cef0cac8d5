/*
 * Maps digit-row keys to digits by their place and steps a tab index round both ends, with plain
 * arithmetic.
 */
#include "core/windowkeys.h"

#include <Qt>

int digitRowKey(int key, quint32 nativeScanCode, bool xkbScanCodes)
{
    constexpr quint32 kFirstDigitKeycode = 10; // the 1 key; 9 is 18 and 0 is 19
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || !xkbScanCodes || nativeScanCode < kFirstDigitKeycode
        || nativeScanCode > kFirstDigitKeycode + 9) {
        return key;
    }
    const quint32 place = nativeScanCode - kFirstDigitKeycode;
    // Code 12 is place 2, giving Key_1 + 2 = Key_3; place 9 is the 0 key, after the 9.
    return place == 9 ? Qt::Key_0 : Qt::Key_1 + static_cast<int>(place);
}

int stepTab(int index, int count, int step)
{
    if (count <= 0) {
        return -1;
    }
    // A C++ remainder can be negative: index 0, step -1, count 5 gives -1, and adding 5 makes it
    // 4.
    return ((index + step) % count + count) % count;
}
