#include "platform/checkers.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <memory>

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

// The DTD the declaration names, found through the system's XML catalog.
bool catalogHasDtd(const Doctype &doctype)
{
    auto id = [](const QByteArray &text) {
        return text.isEmpty() ? nullptr : reinterpret_cast<const xmlChar *>(text.constData());
    };
    const std::unique_ptr<xmlChar, void (*)(void *)> resolved(
        xmlCatalogResolve(id(doctype.publicId), id(doctype.systemId)), xmlFree);
    return resolved != nullptr;
}
} // namespace

void prepareCheckers()
{
    xmlInitParser();
    xmlInitializeCatalog();
}

XmlOutcome checkWithLibxml2(const QByteArray &bytes, const Doctype &doctype, const std::atomic_bool &cancelled)
{
    XmlOutcome outcome;
    outcome.dtdFound = (!doctype.publicId.isEmpty() || !doctype.systemId.isEmpty()) && catalogHasDtd(doctype);
    // Reports go to this thread's handler, so checks on several threads keep theirs apart.
    xmlSetStructuredErrorFunc(&outcome.problems, onError);
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr);
    if (context) {
        // Validating during the parse reports the line the parser is on, which is never capped;
        // recovering goes on past the first well-formedness error.
        int options = XML_PARSE_NONET | XML_PARSE_RECOVER | XML_PARSE_BIG_LINES | XML_PARSE_HUGE;
        if (outcome.dtdFound) {
            options |= XML_PARSE_DTDVALID;
        }
        xmlCtxtUseOptions(context, options);
        for (qsizetype at = 0; at < bytes.size() && !cancelled.load(std::memory_order_relaxed); at += kChunk) {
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
