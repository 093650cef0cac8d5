#pragma once

#include "app/previewpane/previewpane.h"

#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

// The scheme the preview's pages are served under: `vellumark-preview://doc/NAME` is the page or a
// file of its folder.
inline constexpr char kPreviewScheme[] = "vellumark-preview";
inline constexpr char kPreviewHost[] = "doc";

// Registers the scheme with the browser engine; called once, before the engine's first use.
void registerPreviewScheme();

// Serves the page and the style sheet being edited from memory, and every other path from the
// page's folder: only files inside it or its subfolders (after following symbolic links), never a
// folder's listing.
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void setContent(const PreviewContent &content) { m_content = content; }
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    PreviewContent m_content;
};

// Lets the page load what it links to on the network and from its own scheme, and nothing from
// local files or other local schemes.
class PreviewRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
