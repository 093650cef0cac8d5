/*
 * Builds the QScintilla lexer for a syntax kind and works out that kind from a file name. A lexer
 * is put together in layers: first one font for every style, then the HTML colours and, for PHP,
 * the PHP colours on the same lexer, or else the CSS colours. Styles that are not listed keep the
 * lexer's own colours. The kinds returned for file names are the ones compared when a lexer is
 * made, so the two must change together.
 */
#include "platform/highlighters.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>

#include <QFileInfo>
#include <QFont>

namespace
{
void setColour(QsciLexer *lexer, const char *rgb, std::initializer_list<int> styles)
{
    for (int style : styles) {
        lexer->setColor(QColor(QLatin1String(rgb)), style);
    }
}

// The editor's font replaces the lexer's own (a proportional serif by default) in every style.
void applyFont(QsciLexer *lexer, const QFont &font)
{
    lexer->setDefaultFont(font);
    // Style -1 means every style, so a font given to a single style before this call is
    // overwritten.
    lexer->setFont(font, -1);
}

void colourHtml(QsciLexerHTML *lexer)
{
    using H = QsciLexerHTML;
    setColour(lexer, "#959595", { H::HTMLComment, H::SGMLComment });
    setColour(lexer, "#588B4B", { H::HTMLDoubleQuotedString, H::HTMLSingleQuotedString, H::HTMLValue });
}

void colourPhp(QsciLexerHTML *lexer)
{
    using H = QsciLexerHTML;
    setColour(lexer, "#B1643F", { H::PHPDefault, H::PHPVariable });
    setColour(lexer, "#B3552D", { H::PHPKeyword });
    setColour(lexer, "#658941", { H::PHPDoubleQuotedString, H::PHPSingleQuotedString, H::PHPDoubleQuotedVariable });
}

void colourCss(QsciLexerCSS *lexer, const QFont &font)
{
    using C = QsciLexerCSS;
    setColour(lexer, "#BA3832", { C::Tag, C::ClassSelector, C::IDSelector, C::PseudoClass, C::PseudoElement });
    setColour(lexer, "#5161AE", { C::CSS1Property, C::CSS2Property, C::CSS3Property, C::UnknownProperty, C::Value });
    // Bold goes on a copy of the font and must be set after applyFont, which would put the plain
    // font back on C::Value.
    QFont bold = font;
    bold.setBold(true);
    lexer->setFont(bold, C::Value);
}
}

QsciLexer *createHighlighter(const QString &syntax, const QFont &font, QObject *parent)
{
    if (syntax == QLatin1String("html") || syntax == QLatin1String("php")) {
        auto *lexer = new QsciLexerHTML(parent);
        applyFont(lexer, font);
        colourHtml(lexer);
        if (syntax == QLatin1String("php")) {
            colourPhp(lexer);
        }
        return lexer;
    }
    if (syntax == QLatin1String("css")) {
        auto *lexer = new QsciLexerCSS(parent);
        applyFont(lexer, font);
        colourCss(lexer, font);
        return lexer;
    }
    return nullptr;
}

QString syntaxForFileName(const QString &fileName)
{
    // Dropping the directories first keeps a dot in a folder name from counting: "my.site/readme"
    // has no extension.
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return QString();
    }
    // The dot stays and the case goes: "Index.PHTML" gives ".phtml" and so "php", while "page."
    // gives "." and matches nothing.
    const QString ext = name.mid(dot).toLower();
    static const QStringList html = { QStringLiteral(".html"), QStringLiteral(".htm"), QStringLiteral(".shtm"),
        QStringLiteral(".shtml"), QStringLiteral(".xhtm") };
    static const QStringList php = { QStringLiteral(".php"), QStringLiteral(".php3"), QStringLiteral(".phtml") };
    if (html.contains(ext)) {
        return QStringLiteral("html");
    }
    if (php.contains(ext)) {
        return QStringLiteral("php");
    }
    if (ext == QLatin1String(".css")) {
        return QStringLiteral("css");
    }
    return QString();
}
