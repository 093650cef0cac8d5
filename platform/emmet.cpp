#include "platform/emmet.h"

#include "platform/builtlibraries.h"
#include "platform/emmetengine.h"
#include "platform/ownlibrary.h"

namespace
{
// Loaded on first use and kept for the rest of the run; nullptr with `error` said when it cannot be.
AbbreviationEngine *engine(QString *error)
{
    static AbbreviationEngine *loaded = nullptr;
    static QString why;
    if (!loaded && why.isEmpty()) {
        QString reason;
        loaded = qobject_cast<AbbreviationEngine *>(ownLibraryInstance(
            QStringLiteral(VELLUMARK_BUILT_EMMET), QStringLiteral(VELLUMARK_INSTALLED_EMMET), &reason));
        if (!loaded) {
            why = QStringLiteral("The abbreviation engine could not be loaded: ") + reason;
        }
    }
    *error = why;
    return loaded;
}
}

EmmetExpansion expandAbbreviation(const QString &line, int column, const EmmetOptions &options)
{
    QString error;
    if (AbbreviationEngine *e = engine(&error)) {
        return e->expand(line, column, options);
    }
    EmmetExpansion out;
    out.error = error;
    return out;
}
