/*
 * Turns a dialog's filter text and a typed name into a file name, using string work alone. A
 * filter list is cut to its first filter, that filter yields an extension, and the extension is
 * joined to the name; an empty extension leaves the name as it is.
 */
#include "core/savename.h"

#include <QStringList>

QString filterExtension(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    // Without a bracketed part the whole filter is read as the pattern list, so a bare "*.css
    // *.txt" gives "css".
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*."))) {
        return QString();
    }
    const QString extension = first.mid(2);
    for (const QChar c : extension) {
        // The dot is refused as well, so "*.tar.gz" gives no extension.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('.')) {
            return QString();
        }
    }
    return extension;
}

QString firstFilter(const QString &filters)
{
    return filters.section(QLatin1String(";;"), 0, 0);
}

QString nameWithExtension(const QString &name, const QString &extension)
{
    const QString last = name.section(QLatin1Char('/'), -1);
    // Only the part after the last slash counts: "a.b/page" is extended, while "page." and "dir/"
    // stay as typed.
    if (name.isEmpty() || extension.isEmpty() || last.isEmpty() || last.contains(QLatin1Char('.'))) {
        return name;
    }
    return name + QLatin1Char('.') + extension;
}
