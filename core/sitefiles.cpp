/*
 * Decides by name alone which files and folders are looked at: a pattern field is split into shell
 * wildcards, and names are matched against them.
 */
#include "core/sitefiles.h"

#include <QRegularExpression>

#include <fnmatch.h>

QString defaultFilePatterns()
{
    return QStringLiteral("*.html;*.htm;*.css;*.php;*.js");
}

QList<QByteArray> parseFilePatterns(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QList<QByteArray> patterns;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        patterns.append(part.toUtf8());
    }
    return patterns;
}

bool fitsFilePatterns(const QByteArray &name, const QList<QByteArray> &patterns)
{
    if (patterns.isEmpty()) {
        return true;
    }
    for (const QByteArray &pattern : patterns) {
        // With FNM_PERIOD a leading dot must be written out in the pattern: "*.html" does not fit
        // ".draft.html".
        if (::fnmatch(pattern.constData(), name.constData(), FNM_PERIOD) == 0) {
            return true;
        }
    }
    return false;
}

bool isLeftOutByName(QStringView name, bool isFolder)
{
    return name.startsWith(QLatin1Char('.')) || (isFolder && name == QLatin1String("node_modules"));
}
