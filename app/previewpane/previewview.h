#pragma once

#include "app/previewpane/previewpane.h"

#include <QWidget>

class PreviewSchemeHandler;
class QLabel;
class QPushButton;
class QTimer;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The live preview pane: the page in a browser view of its own profile (nothing kept on disk, no
// access to local files), a note above it, and a bar that says when its renderer stopped.
class PreviewView : public QWidget, public PreviewPane
{
public:
    explicit PreviewView(QWidget *parent);
    ~PreviewView() override;

    QWidget *widget() override { return this; }
    void show(const PreviewContent &content) override;
    void setNote(const QString &note) override;
    void scrollToTag(qsizetype tag) override;
    void setTagClicked(const std::function<void(qsizetype)> &clicked) override { m_tagClicked = clicked; }
    void evaluate(const QString &script, const std::function<void(const QVariant &)> &done) override;
    qint64 rendererProcess() const override;

private:
    void buildProfile();
    void buildPage();
    void load();
    void reload();
    void loadFinished();
    void navigationDone();
    void scriptMessage(const QString &message);
    void rendererStopped(int status);
    void reloadAfterStop();

    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    PreviewSchemeHandler *m_scheme = nullptr;
    QLabel *m_note = nullptr;
    QWidget *m_stoppedBar = nullptr;
    QLabel *m_stoppedText = nullptr;
    QString m_token;
    std::function<void(qsizetype)> m_tagClicked;
    QString m_pageName;
    bool m_loading = false;
    // A page is being loaded: it is done when its text is read, when it has loaded, or when it has
    // taken too long.
    bool m_navigating = false;
    bool m_loadAgain = false;
    bool m_fresh = true;
    bool m_sheet = false;
    bool m_large = false;
    // An update in place or a page being loaded has not reported back yet (see kUpdateWatchMs).
    QTimer *m_updateWatch = nullptr;
    bool m_stopped = false;
    qsizetype m_pendingTag = -1;
};
