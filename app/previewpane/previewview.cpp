#include "app/previewpane/previewview.h"

#include "app/previewpane/previewscheme.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace
{
// How long an update in place, or a page's text being read, may take before the page is taken as
// it stands: loaded again, or changed from then on (a script it waits for may never come).
constexpr int kUpdateWatchMs = 5000;
// A page larger than this is loaded again rather than changed in place, which would cost more.
constexpr qsizetype kInPlaceLimit = 4 * 1024 * 1024;

// A page that opens no windows and passes on the messages of the preview's own script, which
// start with a token the page's scripts cannot know.
class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent, const QString &token,
        const std::function<void(const QString &)> &message)
        : QWebEnginePage(profile, parent)
        , m_token(token)
        , m_message(message)
    {
    }

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &) override
    {
        if (message.startsWith(m_token)) {
            m_message(message.mid(m_token.size()));
        }
    }

private:
    QString m_token;
    std::function<void(const QString &)> m_message;
};

QString followScript(const QString &token)
{
    QFile file(QStringLiteral(":/previewpane/follow.js"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("@TOKEN@"), token);
}

QString stopReason(int status)
{
    switch (status) {
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("The preview's renderer was ended.");
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("The preview's renderer stopped.");
    default:
        return QStringLiteral("The preview's renderer crashed.");
    }
}
}

PreviewView::PreviewView(QWidget *parent)
    : QWidget(parent)
    , m_token(QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char(':'))
{
    setObjectName(QStringLiteral("LivePreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LivePreviewNote"));
    m_note->setWordWrap(true);
    m_note->setContentsMargins(4, 2, 4, 2);
    m_note->hide();
    layout->addWidget(m_note);

    m_stoppedBar = new QWidget(this);
    m_stoppedBar->setObjectName(QStringLiteral("LivePreviewStopped"));
    auto *bar = new QHBoxLayout(m_stoppedBar);
    bar->setContentsMargins(4, 2, 4, 2);
    m_stoppedText = new QLabel(m_stoppedBar);
    m_stoppedText->setObjectName(QStringLiteral("LivePreviewStoppedText"));
    auto *reload = new QPushButton(QStringLiteral("Reload"), m_stoppedBar);
    reload->setObjectName(QStringLiteral("LivePreviewReload"));
    reload->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_stoppedText, 1);
    bar->addWidget(reload);
    m_stoppedBar->hide();
    layout->addWidget(m_stoppedBar);
    connect(reload, &QPushButton::clicked, this, &PreviewView::reloadAfterStop);

    buildProfile();
    buildPage();
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("LivePreviewView"));
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view, 1);
}

PreviewView::~PreviewView()
{
    // The page goes before its profile.
    delete m_view;
    delete m_page;
}

// An off-the-record profile: no cache, cookies or history on disk, so nothing is kept between runs.
void PreviewView::buildProfile()
{
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_scheme = new PreviewSchemeHandler(this);
    m_profile->installUrlSchemeHandler(kPreviewScheme, m_scheme);
    m_profile->setUrlRequestInterceptor(new PreviewRequestGuard(this));
    QWebEngineSettings *settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // Loading a page must not take the keyboard from the editor.
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setDefaultTextEncoding(QStringLiteral("utf-8"));

    QWebEngineScript follow;
    follow.setName(QStringLiteral("vellumark-follow"));
    follow.setSourceCode(followScript(m_token));
    follow.setWorldId(QWebEngineScript::ApplicationWorld);
    follow.setInjectionPoint(QWebEngineScript::DocumentCreation);
    follow.setRunsOnSubFrames(false);
    m_profile->scripts()->insert(follow);
}

void PreviewView::buildPage()
{
    m_page = new PreviewPage(m_profile, this, m_token, [this](const QString &message) { scriptMessage(message); });
    m_updateWatch = new QTimer(this);
    m_updateWatch->setSingleShot(true);
    connect(m_updateWatch, &QTimer::timeout, this, [this] { m_navigating ? navigationDone() : reload(); });
    m_page->setBackgroundColor(Qt::white);
    connect(m_page, &QWebEnginePage::loadFinished, this, &PreviewView::navigationDone);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status != QWebEnginePage::NormalTerminationStatus) {
                rendererStopped(status);
            }
        });
    // Camera, microphone, location and the like are refused without asking.
    connect(m_page, &QWebEnginePage::featurePermissionRequested, m_page,
        [this](const QUrl &origin, QWebEnginePage::Feature feature) {
            m_page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        });
}

void PreviewView::show(const PreviewContent &content)
{
    m_scheme->setContent(content);
    m_pageName = content.pageName;
    m_fresh = m_fresh || content.fresh;
    m_sheet = !content.sheetName.isEmpty();
    m_large = content.page.size() > kInPlaceLimit;
    if (m_stopped) {
        return;
    }
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    load();
}

// A page shown already is brought up to date in place by the preview's script (see follow.js),
// which changes only what differs and so keeps its place and paints at once; a page it cannot
// change so (one with scripts) is reloaded, which keeps where it was scrolled to and shows the old
// page until the new one is painted. Another page (a link followed, the first page) is left for
// the document's.
void PreviewView::load()
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kPreviewScheme));
    url.setHost(QString::fromLatin1(kPreviewHost));
    url.setPath(QLatin1Char('/') + m_pageName);
    m_loading = true;
    m_loadAgain = false;
    if (m_page->url() != url) {
        m_fresh = false;
        m_navigating = true;
        m_updateWatch->start(kUpdateWatchMs);
        m_page->load(url);
    } else if (m_fresh || m_sheet || m_large) {
        reload();
    } else {
        m_updateWatch->start(kUpdateWatchMs);
        m_page->runJavaScript(QStringLiteral("window.vellumarkUpdate ? (window.vellumarkUpdate(), true) : false"),
            QWebEngineScript::ApplicationWorld, [this](const QVariant &started) {
                if (!started.toBool()) {
                    reload();
                }
            });
    }
}

// Loads the page again with every file it uses, so a style sheet or picture changed since shows
// as it is now.
void PreviewView::reload()
{
    m_updateWatch->stop();
    m_fresh = false;
    m_navigating = true;
    m_updateWatch->start(kUpdateWatchMs);
    m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

// A page loaded has its text parsed (told by the preview's script) or has loaded, whichever is first.
void PreviewView::navigationDone()
{
    if (m_navigating) {
        m_navigating = false;
        loadFinished();
    }
}

void PreviewView::scriptMessage(const QString &message)
{
    if (message == QLatin1String("ready")) {
        navigationDone();
        return;
    }
    if (message == QLatin1String("updated")) {
        if (m_updateWatch->isActive() && !m_navigating) {
            loadFinished();
        }
        return;
    }
    if (message == QLatin1String("reload")) {
        if (m_updateWatch->isActive() && !m_navigating) {
            reload();
        }
        return;
    }
    bool number = false;
    const qsizetype tag = message.toLongLong(&number);
    if (number && m_tagClicked) {
        m_tagClicked(tag);
    }
}

void PreviewView::loadFinished()
{
    m_updateWatch->stop();
    m_loading = false;
    if (m_loadAgain && !m_stopped) {
        load();
        return;
    }
    if (m_pendingTag >= 0) {
        const qsizetype tag = m_pendingTag;
        m_pendingTag = -1;
        scrollToTag(tag);
    }
}

void PreviewView::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void PreviewView::scrollToTag(qsizetype tag)
{
    if (m_loading) {
        m_pendingTag = tag;
        return;
    }
    m_page->runJavaScript(QStringLiteral("window.vellumarkScrollToTag && window.vellumarkScrollToTag(%1)").arg(tag),
        QWebEngineScript::ApplicationWorld);
}

void PreviewView::evaluate(const QString &script, const std::function<void(const QVariant &)> &done)
{
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, done);
}

qint64 PreviewView::rendererProcess() const
{
    return m_page->renderProcessPid();
}

void PreviewView::rendererStopped(int status)
{
    m_updateWatch->stop();
    m_stopped = true;
    m_loading = false;
    m_navigating = false;
    m_stoppedText->setText(stopReason(status));
    m_stoppedBar->show();
}

void PreviewView::reloadAfterStop()
{
    m_stopped = false;
    m_fresh = true;
    m_stoppedBar->hide();
    load();
}
