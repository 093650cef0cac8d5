/*
 * Loads the program's HTTP library at the first request and passes that request and later ones to
 * the one client object it yields.
 */
#include "platform/localhttp.h"

#include "platform/builtlibraries.h"
#include "platform/ownlibrary.h"

void postToLocalService(quint16 port, const QString &target, const QByteArray &contentType, const QByteArray &body,
    QObject *context, LocalHttpDone done)
{
    static LocalHttpClient *client = nullptr;
    static QString why;
    // A failed load leaves `why` set, so loading is not tried again and later calls get the same
    // reason.
    if (!client && why.isEmpty()) {
        QString error;
        client = qobject_cast<LocalHttpClient *>(ownLibraryInstance(
            QStringLiteral(VELLUMARK_BUILT_LOCALHTTP), QStringLiteral(VELLUMARK_INSTALLED_LOCALHTTP), &error));
        if (!client) {
            why = QStringLiteral("the program's HTTP library could not be loaded: ") + error;
        }
    }
    if (!client) {
        done(QByteArray(), why);
        return;
    }
    client->post(port, target, contentType, body, context, std::move(done));
}
