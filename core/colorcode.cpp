/*
 * Turns three colour components into text, clamping first so both digit lookups stay in range:
 * (300, 10, -5) gives "#FF0A00".
 */
#include "core/colorcode.h"

#include <algorithm>

QByteArray colorCode(int red, int green, int blue)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray code("#");
    for (const int component : { red, green, blue }) {
        const int value = std::clamp(component, 0, 255);
        code += digits[value >> 4];
        code += digits[value & 0xF];
    }
    return code;
}
