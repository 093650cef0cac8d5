#include "platform/editoraccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace
{
// Qt asks factories for the most-derived class name first and tries the newest factory first;
// QScintilla's answers only for its base class name, so this one is asked before it.
QAccessibleInterface *editorAccessible(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->inherits("QsciScintillaBase")) {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    }
    return nullptr;
}
}

void installEditorAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(editorAccessible);
        installed = true;
    }
}
