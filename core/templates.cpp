/*
 * Builds the starting texts for new documents. The older document types differ only in their
 * doctype and html tag, so skeleton() makes them from a flag and two identifiers, while the HTML5
 * text is written out whole. documentTemplates() builds the list once, and templateText() searches
 * it by name.
 */
#include "core/templates.h"

namespace
{
// The flag decides the case of "html" in the doctype and whether the html tag carries the XHTML
// namespace. Both identifiers are placed between double quotes unchanged, so neither may contain
// one.
QByteArray skeleton(bool xhtml, const char *publicId, const char *systemId)
{
    QByteArray t = xhtml ? QByteArray("<!DOCTYPE html PUBLIC \"") : QByteArray("<!DOCTYPE HTML PUBLIC \"");
    t += publicId;
    t += "\" \"";
    t += systemId;
    t += "\">\r\n";
    t += xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n" : "<html>\r\n";
    t += "<head>\r\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
         "</head>\r\n"
         "<body>\r\n"
         "\r\n"
         "</body>\r\n"
         "</html>\r\n";
    return t;
}
}

const QList<DocumentTemplate> &documentTemplates()
{
    // The names double as the keys that templateText() compares with, so renaming an entry also
    // changes what its callers must pass.
    static const QList<DocumentTemplate> list = {
        { QStringLiteral("HTML 4.01 Transitional"),
            skeleton(false, "-//W3C//DTD HTML 4.01 Transitional//EN", "http://www.w3.org/TR/html4/loose.dtd") },
        { QStringLiteral("HTML 4.01 Strict"),
            skeleton(false, "-//W3C//DTD HTML 4.01//EN", "http://www.w3.org/TR/html4/strict.dtd") },
        { QStringLiteral("XHTML 1.0 Transitional"),
            skeleton(true, "-//W3C//DTD XHTML 1.0 Transitional//EN",
                "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd") },
        { QStringLiteral("XHTML 1.0 Strict"),
            skeleton(true, "-//W3C//DTD XHTML 1.0 Strict//EN", "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd") },
        { QStringLiteral("XHTML 1.0 Mobile"),
            skeleton(true, "-//WAPFORUM//DTD XHTML Mobile 1.0//EN", "http://www.wapforum.org/DTD/xhtml-mobile10.dtd") },
        { QStringLiteral("XHTML 1.1"),
            skeleton(true, "-//W3C//DTD XHTML 1.1//EN", "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd") },
        { QStringLiteral("HTML5"),
            QByteArray("<!DOCTYPE html>\r\n"
                       "<html lang=\"en\">\r\n"
                       "<head>\r\n"
                       "<meta charset=\"utf-8\">\r\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                       "<title>Untitled</title>\r\n"
                       "</head>\r\n"
                       "<body>\r\n"
                       "\r\n"
                       "</body>\r\n"
                       "</html>\r\n") },
    };
    return list;
}

QByteArray templateText(const QString &name)
{
    for (const DocumentTemplate &t : documentTemplates()) {
        // The comparison is exact and case-sensitive: "html5" matches no entry and ends in the
        // empty array below.
        if (t.name == name) {
            // QByteArray shares its data, so the caller can change its copy without touching the
            // list.
            return t.text;
        }
    }
    return QByteArray();
}
