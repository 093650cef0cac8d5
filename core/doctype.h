#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The document type a document declares, and which checker Validate hands it to.

// The declaration at the top of a document: "<!DOCTYPE root PUBLIC "public" "system">".
struct Doctype {
    bool present = false;
    QByteArray root; // as written
    QByteArray publicId;
    QByteArray systemId;
};

// The document type declaration of a document: it may follow a byte-order mark, blanks, an XML
// declaration, processing instructions and comments; anything else first means there is none.
Doctype findDoctype(QByteArrayView bytes);

enum class ValidationMethod {
    Html5, // the Nu Html Checker, else HTML Tidy as HTML5 (also a document without a document type)
    TidyRules, // HTML Tidy, by its own rules for the HTML version declared (HTML 4.01 and older)
    XmlDtd, // libxml2 against the DTD the declaration names, when it is available offline
    Css, // the CSS colouring: the Nu Html Checker's CSS checker
    Php, // the PHP colouring: PHP's own syntax check (php -l)
};

// The program or library that looked at a document; None when the one its plan needs is missing.
enum class Checker { None, Tidy, Libxml2, Nu, Php };

// How one check went, as far as the line above the results tells it.
struct CheckSummary {
    Checker checker = Checker::None;
    bool dtdFound = false; // for an XmlDtd plan: validated against the DTD, not only parsed
    QString missing; // why the checker made for the plan was not there, and how to get it
};

struct ValidationPlan {
    ValidationMethod method = ValidationMethod::Html5;
    Doctype doctype;
    QString syntax; // the document's colouring: "html", "css", "php"
};

// What Validate does with a document of this colouring and these bytes (only the declaration at
// the top is read).
ValidationPlan planValidation(QByteArrayView bytes, const QString &syntax);

// The document type's short name for people: "XHTML 1.0 Strict" from
// "-//W3C//DTD XHTML 1.0 Strict//EN"; the system identifier or the root name without a public one.
QString doctypeLabel(const Doctype &doctype);

// The line above the results that says how the document was checked, or why it was not.
QString checkDescription(const ValidationPlan &plan, const CheckSummary &summary);
