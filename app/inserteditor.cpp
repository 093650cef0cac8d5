/*
 * Converts the line breaks of both texts to the active document's kind and wraps the selection in
 * them; with no active document, nothing happens.
 */
#include "app/inserteditor.h"

#include "core/docfile.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

void InsertEditor(const QByteArray &StartTag, const QByteArray &EndTag)
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor) {
        return;
    }
    editor->wrapSelection(withLineEnds(StartTag, editor->lineEnd()), withLineEnds(EndTag, editor->lineEnd()));
}

void InsertEditor(const TagPair &tags)
{
    InsertEditor(tags.StartTag, tags.EndTag);
}
