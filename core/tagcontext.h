#pragma once

#include "core/textpieces.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Where a place of an HTML or PHP document stands, found by reading outwards from it (never from
// the document's start): inside a tag, a comment, a PHP block, a script or a style sheet, or in
// the text between tags. Element names compare in either case.

enum class MarkupPlace {
    Text, // between tags
    TagName, // the name of a start tag being typed, right after "<"
    InTag, // inside a start tag, after its name
    AttributeValue, // inside an attribute's quotes
    Comment,
    Php, // inside "<?" ... "?>"
    Cdata,
    Script, // the content of a <script> element
    Style, // the content of a <style> element
};

struct MarkupContext {
    MarkupPlace place = MarkupPlace::Text;
    // The tag's element name (TagName: what is typed of it; InTag, AttributeValue), or the element
    // whose content this is (Script, Style), in lower case.
    QByteArray element;
    // AttributeValue: the attribute's name, in lower case.
    QByteArray attribute;
    // Where the place begins: the tag's "<", the value's first byte, the first byte after the
    // script's or style's start tag, the comment's or PHP block's "<".
    qint64 start = 0;
};

MarkupContext markupContextAt(const TextPieces &text, qint64 pos);

// A start or end tag: [start, end) runs from its "<" to after its ">".
struct TagSpan {
    qint64 start = 0;
    qint64 end = 0;
    QByteArray name; // as written
    bool closing = false; // "</name>"
    bool selfClosing = false; // "<name/>"
};

// The innermost element still open at `pos`: its start tag. Void elements, self-closed tags,
// comments, the contents of scripts and style sheets, PHP blocks and CDATA sections before `pos`
// count for nothing. None when no element is open, or when `pos` is inside a comment, a PHP block
// or a CDATA section. Reading stops at `from`.
std::optional<TagSpan> openElementAt(const TextPieces &text, qint64 pos, qint64 from = 0);

// The start or end tag the caret at `pos` is in (from its "<" to its ">", or right after it), as
// long as it is not inside a comment, a PHP block, a script or a style sheet.
std::optional<TagSpan> tagAt(const TextPieces &text, qint64 pos);

// The end tag of a start tag, or the start tag of an end tag, of the same element; none for a
// void or self-closed element or when it is not found within `reach` bytes.
std::optional<TagSpan> partnerTag(const TextPieces &text, const TagSpan &tag, qint64 reach);

// Whether an HTML element has no content and no end tag (br, img, input, ...).
bool isVoidElement(QByteArrayView name);

// The language a place of a document is written in, for commenting, completion and abbreviations.
enum class Language {
    None, // a document without colouring
    Markup, // HTML (also comments and the text of a PHP document outside its blocks)
    Css, // a CSS document, or the content of a <style> element
    CssDeclarations, // a style="..." attribute's value
    Php, // a PHP block
    Script, // the content of a <script> element
};

struct LanguagePlace {
    Language language = Language::None;
    // Where that language's text begins (the style sheet's first byte, the attribute value's);
    // what lies before it is not in that language.
    qint64 start = 0;
    MarkupContext context; // for Markup and the languages inside it
};

// The language at `pos` of a document of the given colouring ("html", "php", "css").
LanguagePlace languageAt(const QString &syntax, const TextPieces &text, qint64 pos);
