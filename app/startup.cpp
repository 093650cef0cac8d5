/*
 * Sets up the application object and, once the window is there, asks about each kept copy in turn.
 * An answer opens the copy and drops its record, deletes the copy, or changes nothing.
 */
#include "app/startup.h"

#include "app/unit1.h"
#include "platform/errors.h"
#include "platform/highlighters.h"
#include "platform/oldbytes.h"
#include "platform/prompts.h"
#include "platform/windowlook.h"

#include <QApplication>
#include <QIcon>

#include <csignal>

namespace
{
void offer(const KeptCopy &kept)
{
    const QStringList buttons
        = { QStringLiteral("Open Copy"), QStringLiteral("Keep Copy"), QStringLiteral("Delete Copy") };
    const QString text = QStringLiteral(
        "Vellumark was stopped while it was saving \"%1\", so that file may hold neither its old nor its new "
        "text.\n\nA copy of its old text was kept in \"%2\".\n\nOpen Copy opens the copy as a document; Keep "
        "Copy asks again at the next start; Delete Copy removes the copy.")
                             .arg(kept.document, kept.copy);
    // Index 0 opens and 2 deletes; everything else falls to the default, which leaves the copy and
    // its record alone.
    switch (prompts().choose(QStringLiteral("Vellumark"), text, buttons, 0, 1)) {
    case 0: {
        // The syntax comes from the name of the document, not of the copy; a name with no known
        // syntax gives html.
        const QString syntax = syntaxForFileName(kept.document);
        NewDocument(QByteArray(), kept.copy, syntax.isEmpty() ? QStringLiteral("html") : syntax);
        // Comes after NewDocument, so an exception while opening leaves the copy on record.
        forgetKeptCopy(kept, false);
        break;
    }
    case 2:
        forgetKeptCopy(kept, true);
        break;
    default:
        break;
    }
}
}

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("vellumark"));
    QApplication::setWindowIcon(resourceIcon(QStringLiteral(":/icons/vellumark.svg")));
    // A save that meets the file-size limit fails with its error rather than ending the program
    // with every document in it.
    std::signal(SIGXFSZ, SIG_IGN);
}

void offerKeptCopies()
{
    for (const KeptCopy &kept : keptCopies()) {
        runCommand([&kept] { offer(kept); });
    }
}
