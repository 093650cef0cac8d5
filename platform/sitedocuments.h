#pragma once

#include "platform/sitesearch.h"

#include <QByteArray>
#include <QList>

class DocumentEditor;

// What Find in Files needs of the open documents.

// The text now of every open document that has a file, each known by its file's identity; a
// document whose file is gone is left out.
QList<SiteQuery::OpenText> openDocumentTexts(const QList<DocumentEditor *> &editors);

// The text the Find in Files field starts with: the selection on one line, else the word at the
// caret; nothing when neither applies.
std::optional<QByteArray> siteSearchPrefill(DocumentEditor *editor);

// Selects bytes [start, end) of the document and scrolls them into view.
void showMatchInEditor(DocumentEditor *editor, qint64 start, qint64 end);

// The width of a tab in the editor, in columns.
int editorTabWidth(DocumentEditor *editor);
