/*
 * Opens documents in a running main window, types abbreviations key by key, presses Ctrl+E and
 * checks the document's bytes, the caret and undo. The expected text comes from the emmet package
 * itself, run in a separate JavaScript engine, so the main table holds input only. That reference
 * marks its empty places, which lets one string give both the expansion and the caret. The window
 * is started before and stopped after each data row, while the engine lives as long as the test
 * object and loads the package once. A second table holds text that has to stay as typed.
 */
#include "tests/mainwindowfixture.h"

#include <QFile>
#include <QJSEngine>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

using S = QsciScintillaBase;

namespace
{
const QChar kField(0x2);

// The package's own expand(), run in an engine of the test's own: the reference for what Ctrl+E
// writes. Each empty place of the expansion is marked with kField.
class PackageExpand
{
public:
    // Returns an empty string when the package cannot be read, which expands() rejects before it
    // compares anything.
    QString operator()(const QString &abbreviation, bool stylesheet, const QString &syntax, const QString &newline,
        const QString &indent)
    {
        if (m_expand.isUndefined()) {
            QFile f(QStringLiteral(":/typing/emmet.cjs"));
            if (!f.open(QIODevice::ReadOnly)) {
                return QString();
            }
            // The package is loaded as a CommonJS module: it puts its exports into these globals,
            // so they have to exist before it is evaluated.
            m_engine.evaluate(QStringLiteral("var module = { exports: {} }; var exports = module.exports;"));
            m_engine.evaluate(QString::fromUtf8(f.readAll()));
            m_expand = m_engine.evaluate(QStringLiteral(
                "(function (a, type, syntax, nl, indent) { return module.exports.default(a, { type: type, syntax: "
                "syntax, options: { 'output.newline': nl, 'output.baseIndent': indent, "
                "'output.field': function (i, p) { return '\\u0002' + p; } } }); })"));
        }
        return m_expand
            .call({ abbreviation, stylesheet ? QStringLiteral("stylesheet") : QStringLiteral("markup"), syntax, newline,
                indent })
            .toString();
    }

private:
    // Declared before m_expand, so the function value is destroyed before the engine it belongs
    // to.
    QJSEngine m_engine;
    QJSValue m_expand;
};
}

// Ctrl+E on abbreviations typed as a user types them, against the package's own expansion.
class TestEmmet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { QCOMPARE(m_app.stop(), QStringList()); }
    void expands_data();
    void expands();
    void randomLoremKeepsItsShape();
    void notAnAbbreviation_data();
    void notAnAbbreviation();

private:
    // Opens a document of `syntax` with `before` and `after` around the caret and types `typed`.
    void typeInto(const QString &syntax, const QByteArray &before, const QByteArray &after, LineEnd lineEnd,
        const QString &typed);
    MainWindowFixture m_app;
    PackageExpand packageExpand;
};

void TestEmmet::typeInto(
    const QString &syntax, const QByteArray &before, const QByteArray &after, LineEnd lineEnd, const QString &typed)
{
    NewDocument(before + after, QString(), syntax);
    DocumentEditor *editor = m_app.editor();
    QTRY_VERIFY(editor->hasFocus());
    // expands() compares `before` unchanged, so with CrLf the line feeds already in the document
    // have to stay: the setting bears on the lines the expansion adds.
    editor->setLineEnd(lineEnd);
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(before.size()));
    for (const QChar c : typed) {
        // toLatin1() turns a character outside Latin-1 into 0, so the typed text has to stay
        // within that set.
        QTest::keyClick(editor, c.toLatin1());
    }
    // A completion list the letters opened is left first, as a user leaves it.
    if (editor->SendScintilla(S::SCI_AUTOCACTIVE)) {
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
}

void TestEmmet::expands_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QByteArray>("before"); // the line's start before the abbreviation
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<bool>("stylesheet");
    QTest::addColumn<QString>("profile"); // the package's syntax name

    QTest::newRow("nested, numbered, indented, CR LF")
        << "html" << QByteArray("<body>\n  ") << QByteArray("\n</body>") << true
        << "div#page>ul.nav>li*3>a[href=#]{Item $}" << false << "html";
    QTest::newRow("list, caret in the first item")
        << "html" << QByteArray() << QByteArray() << false << "ul>li*2" << false << "html";
    QTest::newRow("short lorem") << "html" << QByteArray("\t") << QByteArray() << false << "p>lorem6" << false
                                 << "html";
    QTest::newRow("after text on the line")
        << "php" << QByteArray("<p>Text ") << QByteArray("</p>") << false << "a:link" << false << "html";
    // These bytes would not survive decoding the line and writing it back, so the row fails if
    // more than the abbreviation is rewritten.
    QTest::newRow("bytes that are not UTF-8 before it on the line")
        << "html" << QByteArray("<p>Caf\xe9 \xff\xfe ") << QByteArray("</p>") << false << "b" << false << "html";
    // The document's syntax stays html here; only its doctype calls for the xhtml profile.
    QTest::newRow("XHTML document") << "html"
                                    << QByteArray("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                                  "\"x.dtd\">\n")
                                    << QByteArray() << false << "br+img" << false << "xhtml";
    QTest::newRow("CSS margin") << "css" << QByteArray("p {\n  ") << QByteArray("\n}") << false << "m10-20" << true
                                << "css";
    QTest::newRow("CSS in a style element")
        << "html" << QByteArray("<style>\na { ") << QByteArray(" }</style>") << false << "bd1-s#f00" << true << "css";
    QTest::newRow("style attribute") << "html" << QByteArray("<p style=\"") << QByteArray("\">") << false << "p5"
                                     << true << "css";
}

void TestEmmet::expands()
{
    QFETCH(QString, syntax);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, crlf);
    QFETCH(QString, abbreviation);
    QFETCH(bool, stylesheet);
    QFETCH(QString, profile);
    typeInto(syntax, before, after, crlf ? LineEnd::CrLf : LineEnd::Lf, abbreviation);
    const QByteArray lineStart = before.mid(before.lastIndexOf('\n') + 1);
    const QByteArray indent = lineStart.left(lineStart.size() - lineStart.trimmed().size());
    const QString reference = packageExpand(abbreviation, stylesheet, profile,
        crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"), QString::fromUtf8(indent));
    QVERIFY(!reference.isEmpty());
    const QByteArray expansion = QString(reference).remove(kField).toUtf8();
    QCOMPARE(m_app.editor()->bytes(), before + expansion + after);
    const qsizetype field = reference.indexOf(kField);
    // The caret belongs at the first empty place, or at the end when the expansion has none. The
    // reference is indexed in UTF-16 units and the editor in bytes, so the text before that place
    // is encoded to UTF-8 to get its length.
    const qsizetype caret = field < 0 ? reference.size() : field;
    QCOMPARE(
        m_app.editor()->SendScintilla(S::SCI_GETCURRENTPOS), before.size() + reference.left(caret).toUtf8().size());
    // One undo gives the abbreviation back.
    QTest::keyClick(m_app.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_app.editor()->bytes(), before + abbreviation.toUtf8() + after);
}

// Past its first sentence the package picks lorem words at random: the shape is what is compared.
void TestEmmet::randomLoremKeepsItsShape()
{
    typeInto(QStringLiteral("html"), QByteArray(), QByteArray(), LineEnd::Lf, QStringLiteral("p>lorem10"));
    const QString text = QString::fromUtf8(m_app.editor()->bytes());
    const QString reference
        = packageExpand(QStringLiteral("p>lorem10"), false, QStringLiteral("html"), QStringLiteral("\n"), QString());
    // Punctuation is taken together with its word, so a comma in another place makes no
    // difference. Tag names match too, and <p> reads <w> on both sides: the number of words, the
    // spaces and the markup are left to compare.
    static const QRegularExpression words(QStringLiteral("[A-Za-z]+[.,?!]*"));
    QCOMPARE(QString(text).replace(words, QStringLiteral("w")), QString(reference).replace(words, QStringLiteral("w")));
    // Its first words are the package's fixed opening.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    auto opening = [](const QString &s) {
        QStringList out;
        // The first of the six is the tag name p, so five words of the text itself are compared.
        for (auto it = word.globalMatch(s); it.hasNext() && out.size() < 6;) {
            out << it.next().captured();
        }
        return out;
    };
    QCOMPARE(opening(text), opening(reference));
}

void TestEmmet::notAnAbbreviation_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("typed");

    QTest::newRow("no abbreviation") << QByteArray("<p>") << ")(";
    QTest::newRow("its text not UTF-8") << QByteArray("<p>p{Caf\xe9") << "}";
    // The same b expands inside a paragraph in expands_data(). Here the caret is within a tag, and
    // a title, unlike a style attribute, is no place for an abbreviation.
    QTest::newRow("inside a start tag") << QByteArray("<p ") << "b";
    QTest::newRow("inside an attribute value") << QByteArray("<p title=\"") << "b";
}

// Text that is no abbreviation, or would not come back as it is, stays as it was, and the status
// bar says why.
void TestEmmet::notAnAbbreviation()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    typeInto(QStringLiteral("html"), before, QByteArray("</p>"), LineEnd::Lf, typed);
    QCOMPARE(m_app.editor()->bytes(), before + typed.toUtf8() + "</p>");
    QVERIFY(m_app.window()->StatusPanel[2]->text().contains(QLatin1String("does not expand"))
        || m_app.window()->StatusPanel[2]->text().contains(QLatin1String("No abbreviation")));
}

// Q_OBJECT stands in a .cpp file here, so the code moc generates for the class is included below.
QTEST_MAIN(TestEmmet)
#include "tst_emmet.moc"
