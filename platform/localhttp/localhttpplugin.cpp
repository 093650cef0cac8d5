// The library behind postToLocalService: Qt's HTTP client, asked for no proxy.
#include "platform/localhttp.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

class LocalHttpPlugin : public QObject, public LocalHttpClient
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LocalHttpClient_iid)
    Q_INTERFACES(LocalHttpClient)

public:
    LocalHttpPlugin() { m_network.setProxy(QNetworkProxy::NoProxy); }

    void post(quint16 port, const QString &target, const QByteArray &contentType, const QByteArray &body,
        QObject *context, LocalHttpDone done) override
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + target));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply *reply = m_network.post(request, body);
        // Deleting the context aborts the request.
        reply->setParent(context);
        // With `context` as the receiver, the connection goes when it is deleted and `done` is not
        // called. The reply is still emitting its signal here, hence deleteLater.
        connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
            reply->deleteLater();
            if (reply->error() == QNetworkReply::NoError) {
                done(reply->readAll(), QString());
            } else {
                // An HTTP error status such as 404 ends here too, and the body sent with it is
                // dropped.
                done(QByteArray(), reply->errorString());
            }
        });
    }

private:
    QNetworkAccessManager m_network;
};

#include "localhttpplugin.moc"
