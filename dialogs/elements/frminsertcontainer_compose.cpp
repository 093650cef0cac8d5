/*
 * Writes one element name into both tags, so they match, and puts the attributes in the start tag
 * alone.
 */
#include "dialogs/elements/frminsertcontainer_compose.h"

TagPair composeContainer(const ContainerFields &fields)
{
    QByteArray start = '<' + fields.element;
    appendCommonAttributes(start, fields.common);
    start += '>';
    return { start, "</" + fields.element + '>' };
}
