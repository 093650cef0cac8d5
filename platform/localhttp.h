#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

// One answer of a service of the program's own on this machine: the body, or why there is none.
using LocalHttpDone = std::function<void(const QByteArray &body, const QString &error)>;

// Posts `body` to http://127.0.0.1:`port``target` ("/?out=json"), no proxy asked, and calls `done`
// once with the answer, unless `context` goes first (which drops the request). The HTTP client is
// Qt's, in a library of the program's own loaded at the first request, so a start does not load
// Qt's network libraries; when it cannot be loaded, `done` is told why at once.
void postToLocalService(quint16 port, const QString &target, const QByteArray &contentType, const QByteArray &body,
    QObject *context, LocalHttpDone done);

// The interface of that library.
class LocalHttpClient
{
public:
    virtual ~LocalHttpClient() = default;
    virtual void post(quint16 port, const QString &target, const QByteArray &contentType, const QByteArray &body,
        QObject *context, LocalHttpDone done)
        = 0;
};

#define LocalHttpClient_iid "org.vellumark.LocalHttpClient/1"
#include <QtPlugin>
Q_DECLARE_INTERFACE(LocalHttpClient, LocalHttpClient_iid)
