/*
 * Puts a file scheme before a path, choosing the slash count by the path's first character.
 */
#include "dialogs/elements/fileaddress_compose.h"

QString fileAddress(const QString &path)
{
    return (path.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:///")) + path;
}
