#include "platform/documenteditor.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>
#include <QTextLayout>

using S = QsciScintillaBase;

namespace
{
// The OpenType URW Courier, which stands in for "Courier New" on many systems: fixed pitch, with
// ligatures that put "fi", "fl" and "ff" in one cell.
const QString kLigatureFont = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf");

qreal layoutX(const QString &text, const QFont &font, QPaintDevice *pd, int i)
{
    QTextLayout layout(text, font, pd);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.cursorToX(i);
}
}

// The editor component measures printable ASCII in a fixed-pitch font by multiplication; a font
// whose ligatures or kerning set some pairs of characters otherwise is measured as QTextLayout
// sets them, so every character sits where it is drawn.
class TestFixedPitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ligatures_data();
    void ligatures();

private:
    QString m_family;
};

void TestFixedPitch::initTestCase()
{
    const int id = QFontDatabase::addApplicationFont(kLigatureFont);
    if (id < 0) {
        QSKIP("the OpenType URW Courier is not installed (fonts-urw-base35)");
    }
    m_family = QFontDatabase::applicationFontFamilies(id).value(0);
}

void TestFixedPitch::ligatures_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QString>("text");
    const QString words = QStringLiteral("<p class=\"office\">fluffy file of flowers: fi fl ff ffi affix</p>");
    QTest::newRow("10 pt") << 10.0 << words;
    QTest::newRow("11.5 pt") << 11.5 << words;
    // Long enough for the component to measure it in several runs.
    QTest::newRow("long line") << 10.0
                               << QString(words + QStringLiteral(" plain ~!@#$%^&*()_+{}|:? text ")).repeated(30);
}

void TestFixedPitch::ligatures()
{
    QFETCH(qreal, points);
    QFETCH(QString, text);
    QFont font(m_family);
    font.setPointSizeF(points);
    DocumentEditor editor;
    editor.setSyntax(QString());
    editor.setFont(font);
    editor.resize(1200, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray bytes = text.toUtf8();
    editor.loadBytes(bytes);

    char face[128] = {};
    editor.SendScintilla(S::SCI_STYLEGETFONT, 0UL, face);
    QFont styleFont(QString::fromUtf8(face));
    styleFont.setStyleStrategy(QFont::PreferDefault);
    styleFont.setPointSizeF(editor.SendScintilla(S::SCI_STYLEGETSIZEFRACTIONAL, 0UL) / 100.0);
    QVERIFY(QFontInfo(styleFont).family().startsWith(m_family));
    QVERIFY(QFontInfo(styleFont).fixedPitch());
    // The font does set "fi" in less than two cells, the case this is about.
    const qreal cell = layoutX(QStringLiteral("x"), styleFont, editor.viewport(), 1);
    QVERIFY(layoutX(QStringLiteral("fi"), styleFont, editor.viewport(), 2) < 2 * cell);

    // Each character where QTextLayout puts it in the line, in whole pixels as the editor tells.
    QTextLayout layout(text, styleFont, editor.viewport());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const long x0 = editor.SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, 0L);
    for (int i = 0; i <= text.size(); ++i) {
        const int expected = static_cast<int>(static_cast<float>(line.cursorToX(i)) + static_cast<float>(x0));
        QCOMPARE(editor.SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(i)), expected);
    }
}

QTEST_MAIN(TestFixedPitch)
#include "tst_fixedpitch.moc"
