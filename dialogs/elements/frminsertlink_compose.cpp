/*
 * Puts the attributes in the start tag and keeps the end tag separate; an empty title or target is
 * left out.
 */
#include "dialogs/elements/frminsertlink_compose.h"

TagPair composeLink(const LinkFields &fields)
{
    QByteArray tag = "<a";
    appendAttribute(tag, "href", fields.url.isEmpty() ? QStringLiteral("#") : fields.url);
    appendAttribute(tag, "title", fields.title);
    appendAttribute(tag, "target", fields.target);
    appendCommonAttributes(tag, fields.common);
    tag += '>';
    return { tag, QByteArrayLiteral("</a>") };
}
