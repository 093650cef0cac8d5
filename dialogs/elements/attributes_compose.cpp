/*
 * Writes attributes onto the end of a tag being built, leaving out those without a value.
 */
#include "dialogs/elements/attributes_compose.h"

void appendAttribute(QByteArray &out, const char *name, const QString &value)
{
    if (value.isEmpty()) {
        return;
    }
    // The leading blank lets calls follow one another directly, as in ` class="a" id="b"`.
    out += ' ';
    out += name;
    out += "=\"";
    out += value.toUtf8();
    out += '"';
}

void appendCommonAttributes(QByteArray &out, const CommonFields &common)
{
    appendAttribute(out, "class", common.tclass);
    appendAttribute(out, "id", common.tid);
    appendAttribute(out, "style", common.tinline);
}
