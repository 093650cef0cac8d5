#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

// What the live preview pane is given to show: a page served, as a browser would get its file, from
// a folder of its own; every other file it asks for comes from that folder and its subfolders.
struct PreviewContent {
    // The document's folder; empty for a document that has no file yet (nothing beside it).
    QString folder;
    // The page's name in that folder and its HTML.
    QString pageName;
    QByteArray page;
    // A file served from memory rather than from the folder (a style sheet being edited), or none.
    QString sheetName;
    QByteArray sheet;
    // Load the page and every file it uses anew (a document shown for the first time, after
    // another tab): otherwise a page without scripts is brought up to date in place.
    bool fresh = false;
};

// The live preview pane, made by the preview library the first time it is asked for. The library
// is loaded only then, so the program's start-up never maps the browser engine.
class PreviewPane
{
public:
    virtual ~PreviewPane() = default;
    virtual QWidget *widget() = 0;
    // Shows new content, keeping the page's scroll position, never blanking it first.
    virtual void show(const PreviewContent &content) = 0;
    // A line of text above the page, or none (an empty text).
    virtual void setNote(const QString &note) = 0;
    // Scrolls the element whose start tag has number `tag` (see core/linemap.h) into view.
    virtual void scrollToTag(qsizetype tag) = 0;
    // Called with the number of the start tag of the element clicked with Ctrl held.
    virtual void setTagClicked(const std::function<void(qsizetype)> &clicked) = 0;
    // Runs a script in the page and hands its result over once it is known.
    virtual void evaluate(const QString &script, const std::function<void(const QVariant &)> &done) = 0;
    // The process id of the page's renderer, or 0 while it has none.
    virtual qint64 rendererProcess() const = 0;
};

class PreviewPaneFactory
{
public:
    virtual ~PreviewPaneFactory() = default;
    virtual PreviewPane *createPane(QWidget *parent) = 0;
};

#define PreviewPaneFactory_iid "org.vellumark.PreviewPaneFactory/1"
Q_DECLARE_INTERFACE(PreviewPaneFactory, PreviewPaneFactory_iid)
