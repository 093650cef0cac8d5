#include "platform/documenttabs.h"

#include "platform/documenteditor.h"

namespace
{
DocumentTabs *g_current = nullptr;
}

DocumentTabs::DocumentTabs(QWidget *parent)
    : QTabWidget(parent)
{
    g_current = this;
}

DocumentTabs::~DocumentTabs()
{
    if (g_current == this) {
        g_current = nullptr;
    }
}

DocumentEditor *DocumentTabs::editorAt(int index) const
{
    return qobject_cast<DocumentEditor *>(widget(index));
}

DocumentEditor *DocumentTabs::activeEditor() const
{
    return editorAt(currentIndex());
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
