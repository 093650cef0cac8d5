#include "checker/checkers.h"

#include <cstdlib>
#include <cstring>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>
#include <memory>
#include <sys/stat.h>

namespace
{
constexpr int kChunk = 1 << 20;

void onError(void *data, xmlErrorPtr error)
{
    auto *problems = static_cast<QList<Problem> *>(data);
    QString message = QString::fromUtf8(error->message ? error->message : "");
    qint64 line = error->line;
    // A report about another file (a DTD or one of its modules) keeps that file's place in its text.
    if (error->file) {
        message = QStringLiteral("%1:%2: %3").arg(QString::fromUtf8(error->file)).arg(error->line).arg(message);
        line = 1;
    }
    problems->append(
        { line, error->int2, error->level == XML_ERR_WARNING ? Severity::Warning : Severity::Error, message });
}

using XmlText = std::unique_ptr<xmlChar, void (*)(void *)>;

const xmlChar *xmlText(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// Where the system's XML catalog keeps the file for these identifiers; null when it has none.
XmlText catalogFile(const char *publicId, const char *systemId)
{
    XmlText resolved(xmlCatalogResolve(xmlText(publicId), xmlText(systemId)), xmlFree);
    if (!resolved && systemId) {
        resolved.reset(xmlCatalogResolveURI(xmlText(systemId)));
    }
    return resolved;
}

// libxml2's way in to every external entity and DTD: a file the catalog maps, when it is a regular
// file, and nothing else (no other local file, no device or pipe, nothing from the network). A
// refusal is listed among the problems where the parser is.
xmlParserInputPtr catalogOnly(const char *url, const char *publicId, xmlParserCtxtPtr context)
{
    const XmlText resolved = catalogFile(publicId, url);
    const std::unique_ptr<xmlURI, void (*)(xmlURIPtr)> uri(
        resolved ? xmlParseURI(reinterpret_cast<const char *>(resolved.get())) : nullptr, xmlFreeURI);
    if (uri && uri->path && (!uri->scheme || std::strcmp(uri->scheme, "file") == 0)) {
        struct stat status;
        if (stat(uri->path, &status) == 0 && S_ISREG(status.st_mode)) {
            return xmlNewInputFromFile(context, uri->path);
        }
    }
    if (context && context->_private) {
        // The place in the document itself, the first of the parser's inputs.
        const qint64 line = context->inputNr > 0 ? context->inputTab[0]->line : 1;
        static_cast<QList<Problem> *>(context->_private)
            ->append({ line, 0, Severity::Error,
                QStringLiteral("External entity \"%1\" not read: only the DTDs of the system's XML catalog are read")
                    .arg(QString::fromUtf8(url ? url
                            : publicId         ? publicId
                                               : "")) });
    }
    return nullptr;
}

// libxml2's memory calls, ending the program when one finds no memory.
template <typename T> T *orOutOfMemory(T *block)
{
    if (!block) {
        outOfMemory();
    }
    return block;
}

void *allocate(size_t size)
{
    return orOutOfMemory(std::malloc(size == 0 ? 1 : size));
}

void *reallocate(void *block, size_t size)
{
    return orOutOfMemory(std::realloc(block, size == 0 ? 1 : size));
}

char *duplicate(const char *text)
{
    return orOutOfMemory(strdup(text));
}

// The DTD the declaration names, found through the system's XML catalog.
bool catalogHasDtd(const Doctype &doctype)
{
    auto id = [](const QByteArray &text) { return text.isEmpty() ? nullptr : text.constData(); };
    return catalogFile(id(doctype.publicId), id(doctype.systemId)) != nullptr;
}
} // namespace

void prepareCheckers()
{
    xmlMemSetup(std::free, allocate, reallocate, duplicate);
    xmlInitParser();
    xmlInitializeCatalog();
    // A catalog named by the document itself (an oasis-xml-catalog instruction) is never used.
    xmlCatalogSetDefaults(XML_CATA_ALLOW_GLOBAL);
    xmlSetExternalEntityLoader(catalogOnly);
}

XmlOutcome checkWithLibxml2(const QByteArray &bytes, const Doctype &doctype)
{
    XmlOutcome outcome;
    outcome.dtdFound = (!doctype.publicId.isEmpty() || !doctype.systemId.isEmpty()) && catalogHasDtd(doctype);
    xmlSetStructuredErrorFunc(&outcome.problems, onError);
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr);
    if (context) {
        context->_private = &outcome.problems;
        // Validating during the parse reports the line the parser is on, which is never capped;
        // recovering goes on past the first well-formedness error. Entities stay references (no
        // XML_PARSE_NOENT), and without XML_PARSE_HUGE libxml2 stops an entity expansion that
        // grows far beyond the text it came from.
        int options = XML_PARSE_NONET | XML_PARSE_RECOVER | XML_PARSE_BIG_LINES;
        if (outcome.dtdFound) {
            options |= XML_PARSE_DTDVALID;
        }
        xmlCtxtUseOptions(context, options);
        for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
            xmlParseChunk(
                context, bytes.constData() + at, static_cast<int>(qMin<qsizetype>(kChunk, bytes.size() - at)), 0);
        }
        xmlParseChunk(context, nullptr, 0, 1);
        xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return outcome;
}
