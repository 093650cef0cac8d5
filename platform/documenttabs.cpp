/*
 * Keeps one page per editor and finds pages by searching, so no tab index is stored. A document's
 * name change arrives by signal and recaptions its tab, while the modified image changes only when
 * showModified is called. The static lookups go through one shared pointer to the tab control
 * constructed last.
 */
#include "platform/documenttabs.h"

#include "platform/documenteditor.h"
#include "platform/imagelist.h"

#include <QMouseEvent>
#include <QTabBar>

namespace
{
DocumentTabs *g_current = nullptr;
}

DocumentTabs::DocumentTabs(QWidget *parent)
    : QTabWidget(parent)
{
    g_current = this;
    tabBar()->installEventFilter(this);
}

DocumentTabs::~DocumentTabs()
{
    // A newer tab control may have taken the pointer over; destroying the older one must leave it
    // set.
    if (g_current == this) {
        g_current = nullptr;
    }
}

int DocumentTabs::addDocument(DocumentEditor *editor)
{
    connect(editor->document(), &Document::nameChanged, this, &DocumentTabs::showName);
    return addTab(editor, editor->document()->displayName());
}

void DocumentTabs::showName(Document *document)
{
    for (int i = 0; i < count(); ++i) {
        // The cast in editorAt gives null for a page of another kind.
        if (editorAt(i) && editorAt(i)->document() == document) {
            setTabText(i, document->displayName());
        }
    }
}

DocumentEditor *DocumentTabs::editorAt(int index) const
{
    return qobject_cast<DocumentEditor *>(widget(index));
}

DocumentEditor *DocumentTabs::activeEditor()
{
    // With no tabs currentIndex() is -1, for which widget() and so the cast give null.
    return g_current ? g_current->editorAt(g_current->currentIndex()) : nullptr;
}

void DocumentTabs::showModified(DocumentEditor *editor)
{
    const int index = indexOfEditor(editor);
    if (index >= 0) {
        setTabIcon(index, ImageList1(editor->isModified() ? ImageModified : ImageUnchanged));
    }
}

int DocumentTabs::indexOfEditor(const DocumentEditor *editor) const
{
    for (int i = 0; i < count(); ++i) {
        if (editorAt(i) == editor) {
            return i;
        }
    }
    return -1;
}

DocumentTabs *DocumentTabs::current()
{
    return g_current;
}

bool DocumentTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int index = tabBar()->tabAt(mouse->position().toPoint());
        if (mouse->button() == Qt::MiddleButton && index >= 0) {
            Q_EMIT tabMiddleClicked(index);
            // Consumes the release, so the tab bar doesn't handle it too.
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}
