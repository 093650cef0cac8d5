#pragma once

#include <QByteArray>

// The colour code of the colour tool: "#" and red, green and blue as two upper-case hexadecimal
// digits each (leading zero kept). Components outside 0 to 255 are clamped into it.
QByteArray colorCode(int red, int green, int blue);
