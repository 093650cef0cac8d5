/*
 * Locates the external programs and the jar that checking needs. Folders or a jar set by the
 * caller live in function-local statics shared by the whole program, and take precedence over PATH
 * and the standard places; lookups read them anew on each call.
 */
#include "platform/checkertools.h"

#include "platform/builtchecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
QStringList &chosenFolders()
{
    static QStringList folders;
    return folders;
}

QString &chosenJar()
{
    static QString jar;
    return jar;
}
} // namespace

QStringList toolFolders()
{
    if (!chosenFolders().isEmpty()) {
        return chosenFolders();
    }
    // Empty entries are dropped: `/usr/bin::/bin` gives two folders.
    return QString::fromLocal8Bit(qgetenv("PATH")).split(u':', Qt::SkipEmptyParts);
}

void setToolFolders(const QStringList &folders)
{
    chosenFolders() = folders;
}

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, toolFolders());
}

QString nuJar()
{
    if (!chosenJar().isEmpty()) {
        // A chosen jar that does not exist gives an empty result, with no fall back to the others.
        return QFileInfo::exists(chosenJar()) ? chosenJar() : QString();
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(dir + QStringLiteral("/../share/vellumark/vnu.jar"));
    if (QFileInfo::exists(installed)) {
        return installed;
    }
    const QString built = QStringLiteral(VELLUMARK_BUILT_NU_JAR);
    // The build's jar counts only for a program run from the build folder.
    return dir.startsWith(QStringLiteral(VELLUMARK_BUILD_FOLDER)) && QFileInfo::exists(built) ? built : QString();
}

void setNuJar(const QString &path)
{
    chosenJar() = path;
}

QString nuMissing()
{
    // Java is tested first, so when both are lacking only Java is reported.
    if (findTool(QStringLiteral("java")).isEmpty()) {
        return QStringLiteral("the Nu Html Checker needs Java, and no java program was found; "
                              "apt-get install default-jre-headless brings it");
    }
    if (nuJar().isEmpty()) {
        return QStringLiteral("the Nu Html Checker's vnu.jar is not installed beside the program; "
                              "scripts/setup.sh fetches it for the build");
    }
    return QString();
}
