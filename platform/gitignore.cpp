/*
 * Hands each question about a path to the rules a separately loaded library opened for the folder;
 * when the library fails to load or gives no rules, nothing counts as ignored.
 */
#include "platform/gitignore.h"

#include "platform/builtlibraries.h"
#include "platform/ownlibrary.h"

#include <QtGlobal>

namespace
{
// Loaded once, by whichever walk needs it first (the static's set-up is safe across threads).
IgnoreReader *reader()
{
    static IgnoreReader *const loaded = [] {
        QString error;
        auto *r = qobject_cast<IgnoreReader *>(ownLibraryInstance(
            QStringLiteral(VELLUMARK_BUILT_GITIGNORE), QStringLiteral(VELLUMARK_INSTALLED_GITIGNORE), &error));
        // A failed load is kept as null too, so the warning comes once and later calls don't try
        // again.
        if (!r) {
            qWarning("The ignore files cannot be read: %s", qPrintable(error));
        }
        return r;
    }();
    return loaded;
}
}

GitIgnore::GitIgnore(const QString &folder)
{
    if (IgnoreReader *r = reader()) {
        m_rules = r->open(folder);
    }
}

GitIgnore::~GitIgnore() = default;

bool GitIgnore::isIgnored(const QString &path, bool isFolder) const
{
    return m_rules && m_rules->isIgnored(path, isFolder);
}
