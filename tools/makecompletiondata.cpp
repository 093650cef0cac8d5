// Build-time tool: turns the completion data fetched at set-up into the compact tables the editor
// reads (core/completiondata.h describes their lines).
//
//   makecompletiondata OUTDIR HTML-DATA.json CSS-DATA.json PHP-FUNCTIONS.json|-
//
// HTML-DATA and CSS-DATA are the HTML and CSS data of the web custom data package (HTML standard
// and MDN); PHP-FUNCTIONS is the list of the installed PHP's built-in functions, or "-" when there
// was no PHP. The element and attribute tables of the XHTML 1.0 and 1.1 document types are read
// from their DTDs through the system's XML catalog, never from the network.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>

namespace
{
// Any failure to open the file ends the whole tool with exit code 1, so callers need no check of
// their own.
QJsonDocument readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makecompletiondata: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    // Text that is not valid JSON gives a null document, whose object() and array() are empty.
    return QJsonDocument::fromJson(f.readAll());
}

// Truncate replaces an earlier table. Each file ends in a newline, and an empty list still makes a
// file, holding just that newline. QFile creates no folders, so the output folder must already
// exist.
void write(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "makecompletiondata: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// The first sentence of a description, its Markdown links reduced to their text, on one line.
QString shortDescription(const QJsonValue &value)
{
    // A description comes either as a plain string or as an object with the text under "value"; a
    // missing one becomes an empty string.
    QString text = value.isObject() ? value.toObject().value(QLatin1String("value")).toString() : value.toString();
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    text.replace(link, QStringLiteral("\\1"));
    // Tabs separate the fields and newlines the records in the tables, so neither may stay inside
    // a text. This also has to come before the search for ". ", so that a sentence ending at a
    // line break is found: "Sets it.\nMore." becomes "Sets it. More." and is cut to "Sets it."
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const qsizetype end = text.indexOf(QLatin1String(". "));
    if (end > 0) {
        text.truncate(end + 1);
    }
    // Counted in UTF-16 units; a longer first sentence is cut at this length, even in the middle
    // of a word.
    constexpr qsizetype kLongest = 240;
    return text.left(kLongest).trimmed();
}

// Joins the "name" of each object with single spaces, the form of every value list in the tables;
// an empty array gives an empty string.
QString names(const QJsonArray &values)
{
    QStringList out;
    for (const QJsonValue &v : values) {
        out << v.toObject().value(QLatin1String("name")).toString();
    }
    return out.join(QLatin1Char(' '));
}

// Makes one record of five tab-separated fields: A, element, attribute, values, description. The
// values come from the named set, and an unknown or missing set leaves the field empty.
QString attributeLine(const QString &element, const QJsonObject &a, const QMap<QString, QString> &sets)
{
    const QString name = a.value(QLatin1String("name")).toString();
    const QString set = a.value(QLatin1String("valueSet")).toString();
    // A valueless (boolean) attribute is written with its own name as its value.
    QString values = set == QLatin1String("v") ? name : sets.value(set);
    // A list given on the attribute itself replaces the one from its set.
    if (a.contains(QLatin1String("values"))) {
        values = names(a.value(QLatin1String("values")).toArray());
    }
    return QStringList { QStringLiteral("A"), element, name, values,
        shortDescription(a.value(QLatin1String("description"))) }
        .join(QLatin1Char('\t'));
}

void writeHtml(const QString &out, const QJsonObject &data)
{
    // Attributes refer to their value sets by name, so the map must be full before the first
    // attributeLine call.
    QMap<QString, QString> sets;
    for (const QJsonValue &s : data.value(QLatin1String("valueSets")).toArray()) {
        sets.insert(s.toObject().value(QLatin1String("name")).toString(),
            names(s.toObject().value(QLatin1String("values")).toArray()));
    }
    QStringList lines;
    for (const QJsonValue &t : data.value(QLatin1String("tags")).toArray()) {
        const QJsonObject tag = t.toObject();
        const QString name = tag.value(QLatin1String("name")).toString();
        lines << QStringList { QStringLiteral("E"), name, shortDescription(tag.value(QLatin1String("description"))) }
                     .join(QLatin1Char('\t'));
        for (const QJsonValue &a : tag.value(QLatin1String("attributes")).toArray()) {
            lines << attributeLine(name, a.toObject(), sets);
        }
    }
    for (const QJsonValue &a : data.value(QLatin1String("globalAttributes")).toArray()) {
        // Global attributes belong to no single element and carry "*" in the element field.
        lines << attributeLine(QStringLiteral("*"), a.toObject(), sets);
    }
    write(out + QLatin1String("/html.txt"), lines);
}

void writeCss(const QString &out, const QJsonObject &data)
{
    QStringList lines;
    for (const QJsonValue &p : data.value(QLatin1String("properties")).toArray()) {
        const QJsonObject o = p.toObject();
        lines << QStringList { QStringLiteral("P"), o.value(QLatin1String("name")).toString(),
            names(o.value(QLatin1String("values")).toArray()), shortDescription(o.value(QLatin1String("description"))) }
                     .join(QLatin1Char('\t'));
    }
    // Pseudo-classes and pseudo-elements share the kind ":", so only the name field can tell them
    // apart. These records have three fields, while a property's has a fourth for its values.
    const std::pair<const char *, const char *> groups[]
        = { { "atDirectives", "@" }, { "pseudoClasses", ":" }, { "pseudoElements", ":" } };
    for (const auto &[key, kind] : groups) {
        for (const QJsonValue &p : data.value(QLatin1String(key)).toArray()) {
            const QJsonObject o = p.toObject();
            lines << QStringList { QLatin1String(kind), o.value(QLatin1String("name")).toString(),
                shortDescription(o.value(QLatin1String("description"))) }
                         .join(QLatin1Char('\t'));
        }
    }
    write(out + QLatin1String("/css.txt"), lines);
}

void writePhp(const QString &out, const QString &functions)
{
    QStringList lines;
    // With "-" the list stays empty, but php.txt is still written.
    if (functions != QLatin1String("-")) {
        for (const QJsonValue &f : readJson(functions).array()) {
            lines << QStringLiteral("F\t") + f.toString();
        }
    }
    write(out + QLatin1String("/php.txt"), lines);
}

// Callback for xmlHashScan, run once for each attribute declaration; data is the QStringList that
// writeDtd passes in.
void scanAttribute(void *payload, void *data, const xmlChar *)
{
    auto *a = static_cast<xmlAttributePtr>(payload);
    QStringList values;
    // Only enumerated types have this list; for others it is null and the values stay empty. An
    // attribute dir declared on p as (ltr|rtl) gives "ltr rtl".
    for (xmlEnumerationPtr e = a->tree; e; e = e->next) {
        values << QString::fromUtf8(reinterpret_cast<const char *>(e->name));
    }
    // The empty last field stands for the description, which a DTD lacks, and keeps the five
    // fields of attributeLine.
    static_cast<QStringList *>(data)->append(
        QStringList { QStringLiteral("A"), QString::fromUtf8(reinterpret_cast<const char *>(a->elem)),
            QString::fromUtf8(reinterpret_cast<const char *>(a->name)), values.join(QLatin1Char(' ')), QString() }
            .join(QLatin1Char('\t')));
}

// The trailing tab leaves an empty description, matching the three fields of an element record in
// html.txt.
void scanElement(void *payload, void *data, const xmlChar *)
{
    auto *e = static_cast<xmlElementPtr>(payload);
    static_cast<QStringList *>(data)->append(
        QStringLiteral("E\t") + QString::fromUtf8(reinterpret_cast<const char *>(e->name)) + QLatin1Char('\t'));
}

// The elements and attributes a DTD of the catalog declares; false when the catalog lacks it.
bool writeDtd(const QString &path, const char *publicId)
{
    xmlDtdPtr dtd = xmlParseDTD(reinterpret_cast<const xmlChar *>(publicId), nullptr);
    if (!dtd) {
        return false;
    }
    QStringList lines;
    // libxml2 creates these tables with the first declaration, so a DTD without any leaves the
    // pointer null.
    if (dtd->elements) {
        xmlHashScan(static_cast<xmlHashTablePtr>(dtd->elements), scanElement, &lines);
    }
    if (dtd->attributes) {
        xmlHashScan(static_cast<xmlHashTablePtr>(dtd->attributes), scanAttribute, &lines);
    }
    // The lines hold their own copies of the names, so the DTD can go before they are written.
    xmlFreeDtd(dtd);
    // A hash scan has no useful order; sorting makes the output repeatable. It also puts all A
    // records before the E records, unlike html.txt, where an element precedes its attributes.
    lines.sort();
    write(path, lines);
    return true;
}
}

int main(int argc, char **argv)
{
    // The program name and four arguments; all four are required, with "-" filling the PHP place.
    if (argc != 5) {
        std::fprintf(stderr, "usage: makecompletiondata OUTDIR HTML.json CSS.json PHP.json|-\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    writeHtml(out, readJson(QString::fromLocal8Bit(argv[2])).object());
    writeCss(out, readJson(QString::fromLocal8Bit(argv[3])).object());
    writePhp(out, QString::fromLocal8Bit(argv[4]));
    xmlInitializeCatalog();
    // Every DTD and module comes from the catalog's files; nothing is asked of the network.
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    const std::pair<const char *, const char *> dtds[] = {
        { "xhtml1-strict", "-//W3C//DTD XHTML 1.0 Strict//EN" },
        { "xhtml1-transitional", "-//W3C//DTD XHTML 1.0 Transitional//EN" },
        { "xhtml1-frameset", "-//W3C//DTD XHTML 1.0 Frameset//EN" },
        { "xhtml11", "-//W3C//DTD XHTML 1.1//EN" },
    };
    for (const auto &[name, publicId] : dtds) {
        // The first DTD that cannot be loaded stops the run with code 1; tables already written
        // stay in the folder.
        if (!writeDtd(out + QLatin1String("/dtd-") + QLatin1String(name) + QLatin1String(".txt"), publicId)) {
            std::fprintf(stderr, "makecompletiondata: the XML catalog has no DTD for %s\n", publicId);
            return 1;
        }
    }
    return 0;
}
