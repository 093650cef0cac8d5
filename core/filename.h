#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names are bytes to the system and text to the program. A name that is valid UTF-8 becomes
// the same text Qt gives it; each byte of a name that is not (a Latin-1 name, a cut sequence)
// becomes one of the code points U+DC80..U+DCFF, which no valid UTF-8 produces, so the text
// turns back into exactly the bytes it came from.
QString decodeFileName(QByteArrayView raw);
QByteArray encodeFileName(const QString &name);
