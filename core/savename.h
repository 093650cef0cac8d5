#pragma once

#include <QString>

// The extension a file dialog's filter gives a name typed without one: the first pattern's
// ("HTML Document (*.html *.htm)" gives "html"); empty when that pattern names no single
// extension ("All Files (*)").
QString filterExtension(const QString &filter);

// The first filter of a list in Qt's form ("HTML Document (*.html *.htm);;All Files (*)").
QString firstFilter(const QString &filters);

// The name a save dialog writes for a typed `name`: `extension` is added when the name's last
// part has no dot in it, as the platform's own dialogs do.
QString nameWithExtension(const QString &name, const QString &extension);
