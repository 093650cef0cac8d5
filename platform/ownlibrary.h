#pragma once

#include <QString>

class QObject;

// The plugin object of one of the program's own libraries that are loaded on first use (they bring
// large Qt libraries a start need not load): from `installed` (a path relative to the program's
// folder, lib/vellumark/ beside an installed program) when it is there, else from `built` (the
// build folder). The library stays loaded until the application object goes, which unloads it
// (its plugin object deleted first), unless it is one that cannot be unloaded (`KeptLoaded`).
// nullptr, with the reason in `error`, when it cannot be loaded.
enum class LibraryLife { UnloadedAtExit, KeptLoaded };
QObject *ownLibraryInstance(
    const QString &built, const QString &installed, QString *error, LibraryLife life = LibraryLife::UnloadedAtExit);
