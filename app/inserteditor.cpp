#include "app/inserteditor.h"

#include "app/docfile.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

void InsertEditor(const QByteArray &StartTag, const QByteArray &EndTag)
{
    DocumentTabs *tabs = DocumentTabs::current();
    DocumentEditor *editor = tabs ? tabs->activeEditor() : nullptr;
    if (!editor) {
        return;
    }
    editor->wrapSelection(withLineEnds(StartTag, editor->lineEnd()), withLineEnds(EndTag, editor->lineEnd()));
}

void InsertEditor(const TagPair &tags)
{
    InsertEditor(tags.StartTag, tags.EndTag);
}
