#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// What the live preview shows for a document: an HTML page as a browser would render the document's
// file, with its start tags numbered (see core/linemap.h) so that the preview and the text can
// follow each other.
struct PreviewPage {
    QByteArray html;
    // Where in the document each numbered start tag begins (empty for a style sheet).
    QList<qint64> tagPositions;
};

// The page for a document of a syntax kind ("html", "css", "php"; anything else is read as HTML):
// a PHP page without its PHP blocks, a style sheet as a small sample page that links it by
// `styleSheetName` (the name it is served under, beside the page), an HTML page as it is.
PreviewPage previewPage(QByteArrayView text, const QString &syntax, const QString &styleSheetName);
