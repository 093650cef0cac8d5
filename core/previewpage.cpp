/*
 * Turns a document into the HTML that the preview shows, with one path for each kind of syntax. A
 * style sheet has no markup of its own, so its text is not used and a fixed sample page linking it
 * by name takes its place. PHP and HTML both go through numberStartTags, but PHP loses its blocks
 * first and its tag positions are then carried back to the full page.
 */
#include "core/previewpage.h"

#include "core/linemap.h"
#include "core/phpstrip.h"

#include <QUrl>

namespace
{
// A little of everything a style sheet usually styles.
QByteArray samplePage(const QString &styleSheetName)
{
    // Percent-encoding keeps the name one path segment inside the quoted attribute: "my style.css"
    // becomes "my%20style.css".
    const QByteArray href = QUrl::toPercentEncoding(styleSheetName).replace("\"", "%22");
    return QByteArrayLiteral(
               "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Style sheet sample</title>\n"
               "<link rel=\"stylesheet\" href=\"")
        + href
        + QByteArrayLiteral("\">\n</head>\n<body>\n<header><h1>Heading one</h1><nav><a href=\"#\">Home</a> "
                            "<a href=\"#\">About</a> <a href=\"#\">Contact</a></nav></header>\n<main>\n"
                            "<h2>Heading two</h2>\n<p class=\"intro\">A paragraph with <a href=\"#\">a link</a>, "
                            "<strong>strong</strong>, <em>emphasised</em> and <code>code</code> text.</p>\n"
                            "<h3>Heading three</h3>\n<ul><li>First item</li><li>Second item</li></ul>\n"
                            "<ol><li>One</li><li>Two</li></ol>\n<blockquote>A quotation.</blockquote>\n"
                            "<table><thead><tr><th>Name</th><th>Value</th></tr></thead>"
                            "<tbody><tr><td>Alpha</td><td>1</td></tr><tr><td>Beta</td><td>2</td></tr></tbody></table>\n"
                            "<form><label>Name <input type=\"text\" name=\"name\"></label> "
                            "<select><option>Choice</option></select> <button type=\"button\">Button</button></form>\n"
                            "<div class=\"container\"><div class=\"content\"><p>Text in a container.</p></div></div>\n"
                            "</main>\n<footer><p>Footer text</p></footer>\n</body>\n</html>\n");
}
}

PreviewPage previewPage(QByteArrayView text, const QString &syntax, const QString &styleSheetName)
{
    if (syntax == QLatin1String("css")) {
        return { samplePage(styleSheetName), {} };
    }
    if (syntax == QLatin1String("php")) {
        const PhpStripped stripped = stripPhp(text);
        TagMap map = numberStartTags(stripped.text);
        // The positions count in the stripped text, while the editor holds the whole page. In
        // `<?php x ?><p>` the tag is at 0 once the block is gone, but at 10 in the page.
        for (qint64 &position : map.tagPositions) {
            position = stripped.pagePosition(position);
        }
        return { map.html, map.tagPositions };
    }
    TagMap map = numberStartTags(text);
    return { map.html, map.tagPositions };
}
