/*
 * Answers the browser engine's requests for the preview's own URLs and filters the requests a page
 * makes. requestStarted checks the host, then tries the page and the edited sheet held in memory,
 * and only then lets fileInside turn the path into a real file under the content's folder. Each
 * request ends in one reply or one fail. The replies read from devices owned by the request job.
 */
#include "app/previewpane/previewscheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace
{
void replyWith(QWebEngineUrlRequestJob *job, const QByteArray &mime, const QByteArray &bytes)
{
    // The job owns the buffer, since the engine goes on reading from it after this function has
    // returned.
    auto *buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
}

// The file a path of the scheme names inside `folder`, or an empty text when it would be outside
// (a `..` that climbs out, a symbolic link that leads out) or is not a file.
QString fileInside(const QString &folder, const QString &path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || path.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        return QString();
    }
    // Links are resolved before the comparison, and the slash after the root matters: with root
    // /a/doc, the file /a/docs/x.css would otherwise pass as being inside.
    const QFileInfo file(root + QLatin1Char('/') + path);
    const QString real = file.canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile()) {
        return QString();
    }
    return real;
}
}

void registerPreviewScheme()
{
    QWebEngineUrlScheme scheme(kPreviewScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String(kPreviewHost)) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    // The path loses its percent codes and leading slash: "/img/a%20b.png" becomes "img/a b.png",
    // the form that page and sheet names are compared in.
    const QString path = url.path(QUrl::FullyDecoded).mid(1);
    // Memory comes before the disk, so unsaved text hides the saved file of the same name.
    if (path == m_content.pageName) {
        replyWith(job, QByteArrayLiteral("text/html"), m_content.page);
        return;
    }
    if (!m_content.sheetName.isEmpty() && path == m_content.sheetName) {
        replyWith(job, QByteArrayLiteral("text/css"), m_content.sheet);
        return;
    }
    const QString file = m_content.folder.isEmpty() ? QString() : fileInside(m_content.folder, path);
    if (file.isEmpty()) {
        // A path that exists but was refused, such as a subfolder or a link leading out, is
        // denied; one that names nothing is not found.
        job->fail(QFileInfo::exists(QDir(m_content.folder).filePath(path)) && !m_content.folder.isEmpty()
                ? QWebEngineUrlRequestJob::RequestDenied
                : QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *device = new QFile(file, job);
    if (!device->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    job->reply(QMimeDatabase().mimeTypeForFile(file).name().toUtf8(), device);
}

void PreviewRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QString scheme = info.requestUrl().scheme();
    static const QStringList allowed = { QString::fromLatin1(kPreviewScheme), QStringLiteral("http"),
        QStringLiteral("https"), QStringLiteral("data"), QStringLiteral("blob"), QStringLiteral("ws"),
        QStringLiteral("wss"), QStringLiteral("about") };
    if (!allowed.contains(scheme)) {
        info.block(true);
    }
}
