#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "platform/replace.h"
#include "platform/textsearch.h"
#include "tests/testfiles.h"
#include "tests/styledtext.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <memory>

using S = QsciScintillaBase;
using namespace StyledText;

namespace
{
// Markup that leaves the HTML colouring as it found it: tags, attributes, an entity, a comment,
// embedded PHP and a style attribute. Repeated, it makes a line of any length.
const QByteArray kUnit = "<div class=\"row\"><a href=\"p.html\">link</a> text &amp; more<!-- note -->"
                         "<?php echo $v['k']; ?><span style=\"color:red\">x</span></div>";
// The same for CSS: selectors, properties, a value with a semicolon in parentheses, a media block
// and a comment.
const QByteArray kCssUnit = "a.nav>li:hover,#main .x{color:#fff;background:url(data:image/png;base64,AB==) no-repeat;"
                            "margin:0 auto!important}@media screen{p{font-size:12px}}/* c */";

// The font the editor component makes of a style's settings.
QFont styleFont(QsciScintillaBase *editor, int style)
{
    char face[128] = {};
    editor->SendScintilla(S::SCI_STYLEGETFONT, static_cast<unsigned long>(style), face);
    QFont font;
    font.setStyleStrategy(QFont::PreferDefault);
    font.setFamily(QString::fromUtf8(face));
    font.setPointSizeF(sci(editor, S::SCI_STYLEGETSIZEFRACTIONAL, static_cast<unsigned long>(style)) / 100.0);
    font.setItalic(sci(editor, S::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)) != 0);
    // The component keeps a Qt weight as its negative.
    font.setWeight(
        static_cast<QFont::Weight>(std::abs(sci(editor, S::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(style)))));
    return font;
}
}

// Lines of a megabyte and more (minified pages): colouring, editing and saving, and the x position
// of every character, which the editor component measures faster for ASCII in a fixed-pitch font.
class TestLongLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void megabyteLine();
    void randomEdits_data();
    void randomEdits();
    void cssParentheses();
    void caretPositions_data();
    void caretPositions();
    void caretColumn();
    void busyCursor_data();
    void busyCursor();
    void firstPaint();
    void typingAhead();
    void caretInView_data();
    void caretInView();
    void gapAtCaret();
    void measureCache();

private:
    void settled();
    void checkColouring(const QByteArray &expected);

    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TForm1> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLongLine::init()
{
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestLongLine::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(m_prompts->unexpected.isEmpty(), qPrintable(m_prompts->unexpected.join(QLatin1Char(','))));
    QVERIFY2(m_prompts->errors.isEmpty(), qPrintable(m_prompts->errors.join(QLatin1Char(','))));
    m_prompts.reset();
    m_dir.reset();
}

// Lets the editor repaint, which colours what it shows.
void TestLongLine::settled()
{
    DocumentEditor *editor = m_window->PageControl1->activeEditor();
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
}

// The editor's colours equal those of the same text coloured from scratch in a fresh editor.
void TestLongLine::checkColouring(const QByteArray &expected)
{
    DocumentEditor *editor = m_window->PageControl1->activeEditor();
    sci(editor, S::SCI_COLOURISE, 0, -1);
    DocumentEditor fresh;
    fresh.setSyntax(QStringLiteral("html"));
    fresh.loadBytes(expected);
    sci(&fresh, S::SCI_COLOURISE, 0, -1);
    const QByteArray want = styles(&fresh);
    QVERIFY(want.count(char(0)) < want.size() / 4); // the text is coloured at all
    QCOMPARE(firstDifference(styles(editor), want), -1);
}

void TestLongLine::megabyteLine()
{
    const int units = (1 << 20) / kUnit.size() + 1;
    QByteArray expected = kUnit.repeated(units);
    const QString path = m_dir->filePath(QStringLiteral("min.html"));
    writeAll(path, expected);
    m_window = std::make_unique<TForm1>(QStringList { QStringLiteral("vellumark"), path });
    m_window->resize(1000, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    DocumentEditor *editor = m_window->PageControl1->activeEditor();
    QCOMPARE(editor->length(), expected.size());
    QCOMPARE(editor->statusLines(), 1);
    settled();

    // The colours of the first, middle and last unit are those of the unit alone.
    const QByteArray line = styles(editor);
    DocumentEditor alone;
    alone.setSyntax(QStringLiteral("html"));
    alone.loadBytes(kUnit);
    sci(&alone, S::SCI_COLOURISE, 0, -1);
    const QByteArray unitStyles = styles(&alone);
    for (const int unit : { 0, units / 2, units - 1 }) {
        QCOMPARE(line.mid(unit * kUnit.size(), kUnit.size()), unitStyles);
    }

    // Typing at the start, in the middle (in the text between two tags) and at the end.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("<p>"));
    // Typing on a line this long goes in together at the next turn of the event loop.
    QCoreApplication::processEvents();
    expected.prepend("<p>");
    QCOMPARE(sci(editor, S::SCI_GETCURRENTPOS), 3);
    settled();

    const qsizetype middle = 3 + units / 2 * kUnit.size() + kUnit.indexOf(" text");
    sci(editor, S::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    QTest::keyClicks(editor, QStringLiteral("new <b>bold</b>"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Delete);
    expected.replace(middle, 1, "new <b>bold</b");
    QCOMPARE(sci(editor, S::SCI_GETCURRENTPOS), middle + 14);
    settled();

    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("<!-- end"));
    QCoreApplication::processEvents();
    expected.append("<!-- end");
    QCOMPARE(sci(editor, S::SCI_GETCURRENTPOS), expected.size());
    settled();

    QCOMPARE(firstDifference(editor->bytes(), expected), -1);
    checkColouring(expected);

    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor->isModified());
    QCOMPARE(firstDifference(readAll(path), expected + '\n'), -1);
}

void TestLongLine::randomEdits_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<int>("within");
    QTest::addColumn<int>("editsPerPaint");
    QTest::addColumn<bool>("atRecordedPlaces");
    const QString html = QStringLiteral("html");
    const QString css = QStringLiteral("css");
    QTest::newRow("anywhere") << html << 0 << 1 << false;
    QTest::newRow("near the start") << html << (16 << 10) << 1 << false;
    QTest::newRow("several before a paint") << html << 0 << 4 << false;
    QTest::newRow("several near the start") << html << (16 << 10) << 4 << false;
    QTest::newRow("at recorded places") << html << 0 << 1 << true;
    QTest::newRow("CSS at recorded places") << css << 0 << 1 << true;
    QTest::newRow("CSS anywhere") << css << 0 << 1 << false;
    QTest::newRow("CSS, several near the start") << css << (16 << 10) << 4 << false;
}

// Edits at a hundred random places of a line of a megabyte (anywhere, or within its first bytes),
// one or several before each paint, which colours the line again from a place within it where the
// lexer's state was recorded, up to where the lexer's state is again what it was there before:
// after each, the colours equal those of the same text coloured from scratch. The edits open and
// close tags, comments, scripts, styles, PHP and strings, and take text out, so that every state
// the line can be in meets an edit; some are made right where the lexer recorded its state. The
// same for a line of minified CSS, whose lexer starts again and stops within the line too.
void TestLongLine::randomEdits()
{
    QFETCH(QString, syntax);
    QFETCH(int, within);
    QFETCH(int, editsPerPaint);
    QFETCH(bool, atRecordedPlaces);
    // The component's private call to the HTML lexer that answers the last place at or before a
    // position where lexing may start again, and how far before an edit one is found.
    constexpr unsigned long kSafePointCall = 0x5afe;
    constexpr qint64 kSafeReach = 16 << 10;
    const bool css = syntax == QLatin1String("css");
    const QByteArray unit = css ? kCssUnit : kUnit;
    QByteArray expected = unit.repeated((1 << 20) / unit.size() + 1);
    DocumentEditor editor;
    editor.setSyntax(syntax);
    editor.resize(1000, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.loadBytes(expected);
    editor.viewport()->repaint();
    // The lexer recorded places to start again from along the line (an edit that opens a comment
    // leaves none after it until the comment closes).
    for (const qsizetype at : { expected.size() / 3, expected.size() - 10 }) {
        qint64 safe = at;
        QVERIFY(editor.SendScintilla(S::SCI_PRIVATELEXERCALL, kSafePointCall, &safe) != 0);
        QVERIFY2(safe <= at && at - safe < kSafeReach, qPrintable(QString::number(at - safe)));
    }
    const QList<QByteArray> htmlPieces = { "<b>", "x", "</a>", "<!--", "-->", "\"", "'", "<?php echo 1; ", " ?>", ">",
        "<script>var a = '<b>'; /* c", "*/</script>", "<style>p { color: red }</style>", "<", "&amp;", " " };
    const QList<QByteArray> cssPieces = { "{", "}", ";", ":", "/*", "*/", "\"", "'", "@media print{", "a:hover",
        "::before", "!important", "url(x;y)", "(", ")", ".c", "#i", ",", " ", "\\", "@import \"a.css\";" };
    const QList<QByteArray> &pieces = css ? cssPieces : htmlPieces;
    // Another seed tries other places: VELLUMARK_LONGLINE_SEED=<seed> build/tests/tst_longline randomEdits.
    const quint32 seed = qEnvironmentVariableIsSet("VELLUMARK_LONGLINE_SEED")
        ? qEnvironmentVariable("VELLUMARK_LONGLINE_SEED").toUInt()
        : 20270104u;
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int edit = 0; edit < 100; ++edit) {
        const int reach = within > 0 ? within : static_cast<int>(expected.size());
        qsizetype at = random.bounded(reach);
        // Or right at the place where the lexer recorded its state last before it, where an edit
        // changes what the lexer carries there and nothing else.
        qint64 recorded = at;
        if (atRecordedPlaces && editor.SendScintilla(S::SCI_PRIVATELEXERCALL, kSafePointCall, &recorded) != 0) {
            at = recorded;
        }
        sci(&editor, S::SCI_GOTOPOS, static_cast<unsigned long>(at));
        if (random.bounded(4) == 0) {
            const qsizetype n = std::min<qsizetype>(random.bounded(1, 40), expected.size() - at);
            sci(&editor, S::SCI_DELETERANGE, static_cast<unsigned long>(at), static_cast<long>(n));
            expected.remove(at, n);
        } else {
            const QByteArray piece = pieces.at(random.bounded(static_cast<int>(pieces.size())));
            sci(&editor, S::SCI_ADDTEXT, static_cast<unsigned long>(piece.size()),
                reinterpret_cast<long>(piece.constData()));
            expected.insert(at, piece);
        }
        if (random.bounded(editsPerPaint) != 0) {
            continue;
        }
        editor.viewport()->repaint();
        QCOMPARE(sci(&editor, S::SCI_GETENDSTYLED), editor.length());
        DocumentEditor fresh;
        fresh.setSyntax(syntax);
        fresh.loadBytes(expected);
        sci(&fresh, S::SCI_COLOURISE, 0, -1);
        const qsizetype differs = firstDifference(styles(&editor), styles(&fresh));
        QVERIFY2(differs < 0,
            qPrintable(QStringLiteral("edit %1 at %2, seed %3: styles differ at %4")
                           .arg(edit)
                           .arg(at)
                           .arg(seed)
                           .arg(differs)));
    }
    QCOMPARE(firstDifference(editor.bytes(), expected), -1);
}

// Taking out the ')' before a place where the CSS lexer recorded its state leaves it at that place
// in the same style, but inside parentheses (where a ';' does not end a value): lexing again goes on
// past the place, and the colours after it are those of the text coloured from scratch.
void TestLongLine::cssParentheses()
{
    constexpr unsigned long kSafePointCall = 0x5afe;
    QByteArray expected = kCssUnit.repeated((1 << 20) / kCssUnit.size() + 1);
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("css"));
    editor.resize(1000, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.loadBytes(expected);
    editor.viewport()->repaint();
    for (int i = 1; i <= 10; ++i) {
        qint64 recorded = expected.size() * i / 11;
        QVERIFY(editor.SendScintilla(S::SCI_PRIVATELEXERCALL, kSafePointCall, &recorded) != 0);
        const qsizetype close = expected.lastIndexOf(')', recorded);
        QVERIFY(close > 0);
        sci(&editor, S::SCI_DELETERANGE, static_cast<unsigned long>(close), 1);
        expected.remove(close, 1);
        editor.viewport()->repaint();
        DocumentEditor fresh;
        fresh.setSyntax(QStringLiteral("css"));
        fresh.loadBytes(expected);
        sci(&fresh, S::SCI_COLOURISE, 0, -1);
        QCOMPARE(firstDifference(styles(&editor), styles(&fresh)), -1);
    }
}

void TestLongLine::caretPositions_data()
{
    QTest::addColumn<bool>("fixedPitch");
    QTest::addColumn<QString>("text");
    const QString ascii = QStringLiteral("<p class=\"a\">Plain ASCII, every printable: ~!@#$%^&*()_+{}|:?</p>");
    const QString mixed = QStringLiteral("<p>caf\u00e9 na\u00efve \u65e5\u672c\u8a9e A\u0301 \U0001F600 x</p>");
    const QString bidi = QStringLiteral("<p>abc \u05e9\u05dc\u05d5\u05dd 123 def</p>");
    QTest::newRow("ASCII, fixed pitch") << true << ascii;
    // Measured in pieces of about a hundred characters, whose ends add up.
    QTest::newRow("long ASCII, fixed pitch") << true << ascii.repeated(40);
    QTest::newRow("non-ASCII, fixed pitch") << true << mixed;
    QTest::newRow("right-to-left, fixed pitch") << true << bidi;
    QTest::newRow("ASCII, proportional") << false << ascii;
    QTest::newRow("non-ASCII, proportional") << false << mixed;
}

// Every character of a line of one colour sits where a QTextLayout of that line, in the same font,
// puts it: multiplying by a cell gives the same for ASCII in a fixed-pitch font, and anything else
// is measured by QTextLayout itself. (The editor tells positions in whole pixels; the long line
// shows a fraction lost on the way.)
void TestLongLine::caretPositions()
{
    QFETCH(bool, fixedPitch);
    QFETCH(QString, text);
    DocumentEditor editor;
    editor.setSyntax(QString());
    if (!fixedPitch) {
        editor.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    }
    editor.resize(1200, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray bytes = text.toUtf8();
    editor.loadBytes(bytes);
    // Fixed pitch as the component tells it: every printable ASCII character laid out alone
    // advances by the same amount (some fixed-pitch fonts do not say they are).
    const QFont font = styleFont(&editor, 0);
    auto advance = [&](QChar c) {
        QTextLayout one(QString(c), font, editor.viewport());
        one.beginLayout();
        const QTextLine line = one.createLine();
        one.endLayout();
        return line.cursorToX(1);
    };
    bool sameAdvance = true;
    for (char16_t c = 0x21; c < 0x7f; ++c) {
        sameAdvance = sameAdvance && advance(QChar(c)) == advance(QLatin1Char(' '));
    }
    QCOMPARE(sameAdvance, fixedPitch);

    QTextLayout layout(text, styleFont(&editor, 0), editor.viewport());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const long x0 = sci(&editor, S::SCI_POINTXFROMPOSITION, 0, 0);
    qsizetype pos = 0;
    int boundaries = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i).isLowSurrogate()) {
            continue;
        }
        pos = QStringView(text).left(i).toUtf8().size();
        const int expected = static_cast<int>(static_cast<float>(line.cursorToX(i)) + static_cast<float>(x0));
        QCOMPARE(sci(&editor, S::SCI_POINTXFROMPOSITION, 0, pos), expected);
        ++boundaries;
    }
    QCOMPARE(pos, bytes.size());
    QVERIFY(boundaries > 20);
}

// The status bar's column on a line of hundreds of kilobytes (counted from marks along the line)
// is the one the editor component counts from the line's start, with tabs, characters of several
// bytes and invalid bytes on the way, after caret moves and edits before and after the caret.
void TestLongLine::caretColumn()
{
    DocumentEditor editor;
    editor.resize(800, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray text
        = "first line\n" + QByteArray("a\tcaf\xc3\xa9 \xf0\x9f\x98\x80\xff<p>\t\tx").repeated(20000) + "\nlast";
    editor.loadBytes(text);
    const long lineStart = sci(&editor, S::SCI_POSITIONFROMLINE, 1);
    const long lineEnd = sci(&editor, S::SCI_GETLINEENDPOSITION, 1);
    auto componentColumn = [&] {
        const long caret = sci(&editor, S::SCI_GETCURRENTPOS);
        return static_cast<int>(sci(&editor, S::SCI_GETCOLUMN, static_cast<unsigned long>(caret))) + 1;
    };
    auto goTo = [&](long pos) {
        sci(&editor, S::SCI_GOTOPOS, static_cast<unsigned long>(sci(&editor, S::SCI_POSITIONBEFORE, pos + 1)));
    };
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_End);
    QCOMPARE(sci(&editor, S::SCI_GETCURRENTPOS), lineEnd);
    QCOMPARE(editor.caretColumn(), componentColumn());
    QTest::keyClicks(&editor, QStringLiteral("z\tq"));
    QCOMPARE(editor.caretColumn(), componentColumn());
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCOMPARE(editor.caretColumn(), componentColumn());
    for (const long pos : { lineStart + 70000, lineStart + 300000, lineStart + 150000, lineStart + 5 }) {
        goTo(pos);
        QCOMPARE(editor.caretColumn(), componentColumn());
    }
    goTo(lineStart + 200000);
    QCOMPARE(editor.caretColumn(), componentColumn());
    // An edit before the marks already counted (a tab for a character), then the far end again.
    goTo(lineStart + 100000);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.caretColumn(), componentColumn());
    QTest::keyClick(&editor, Qt::Key_End);
    QCOMPARE(editor.caretColumn(), componentColumn());
    QTest::keyClick(&editor, Qt::Key_Home);
    QCOMPARE(editor.caretColumn(), 1);
}

void TestLongLine::busyCursor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("busy");
    const QByteArray longLine = QByteArray("<p>x</p>").repeated(1 << 18); // 2 MB
    const QByteArray shortLines = QByteArray("<p>x</p>\n").repeated(200);
    QTest::newRow("a line end on a line of 2 MB") << longLine << int(Qt::Key_Return) << true;
    QTest::newRow("typing on a line of 2 MB") << longLine << int(Qt::Key_A) << false;
    QTest::newRow("short lines") << shortLines << int(Qt::Key_Return) << false;
    QTest::newRow("a long line on screen") << "first\n" + longLine + "\nlast" << int(Qt::Key_Return) << true;
    QTest::newRow("a long line far below") << shortLines + longLine << int(Qt::Key_Return) << false;
}

// A key that may lay out a line of megabytes again whole (a line end) shows a busy cursor until
// the editor has painted, and only there; text typed there is laid out again only where it went
// in, without one.
void TestLongLine::busyCursor()
{
    QFETCH(QByteArray, text);
    QFETCH(int, key);
    QFETCH(bool, busy);
    DocumentEditor editor;
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.loadBytes(text);
    editor.viewport()->repaint();
    QVERIFY(!QApplication::overrideCursor());

    // The cursor at the first paint after the key (the key's character may go in only at the next
    // turn of the event loop, see typeAhead).
    struct PaintWatch : QObject {
        int shape = -2;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && shape == -2) {
                shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
            }
            return false;
        }
    } watch;
    editor.viewport()->installEventFilter(&watch);
    QTest::keyClick(&editor, Qt::Key(key));
    QCOMPARE(QApplication::overrideCursor() != nullptr, busy);
    QCoreApplication::processEvents();
    editor.viewport()->repaint();
    QCOMPARE(watch.shape, busy ? int(Qt::WaitCursor) : -1);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(editor.bytesRange(0, 1), key == Qt::Key_A ? QByteArray("a") : QByteArray("\n"));
}

// Shown with a line of megabytes in view, the editor paints at once under a busy cursor, before
// the line is coloured and laid out, so that the window is on the screen while that takes; the text
// follows at the next turn of the event loop.
void TestLongLine::firstPaint()
{
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 400);
    editor.loadBytes(QByteArray("<p>x</p>").repeated(1 << 18));
    struct PaintWatch : QObject {
        DocumentEditor *editor = nullptr;
        QList<int> shapes;
        QList<long> styled;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                shapes << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
                styled << sci(editor, S::SCI_GETENDSTYLED);
            }
            return false;
        }
    } watch;
    watch.editor = &editor;
    editor.viewport()->installEventFilter(&watch);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTRY_VERIFY(watch.shapes.size() >= 2);
    // Seen as the second paint begins: the first one did not colour the line (the background may
    // have coloured a piece of it since), and the busy cursor stays up until the text is painted.
    QVERIFY(watch.styled.at(1) < (1 << 18) * 8 / 2);
    QCOMPARE(watch.shapes.at(0), int(Qt::WaitCursor));
    QCOMPARE(watch.shapes.at(1), int(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
    // The text painted: its line is coloured now.
    QVERIFY(sci(&editor, S::SCI_GETENDSTYLED) >= (1 << 18) * 8);
    QCOMPARE(editor.bytesRange(0, 3), QByteArray("<p>"));
}

// Keys that reach the editor together on a line of megabytes (typed while it was being laid out)
// go in together, as one edit that the line is laid out once for; undo takes them out with the
// typing before them, as it does keys typed one by one. A key with an action, a click or a
// shortcut puts in what was typed before it first.
void TestLongLine::caretInView_data()
{
    QTest::addColumn<int>("units");
    QTest::newRow("a line of 40 KB") << 5000;
    // Typed ahead: the keys go in together at the next turn of the event loop.
    QTest::newRow("a line of 2 MB") << (1 << 18);
}

// Typing at the end of a long line, the view follows the caret as on any line.
void TestLongLine::caretInView()
{
    QFETCH(int, units);
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.loadBytes(QByteArray("<p>x</p>").repeated(units));
    editor.viewport()->repaint();
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    editor.viewport()->repaint();
    const long endX = sci(&editor, S::SCI_POINTXFROMPOSITION, 0, static_cast<long>(units * 8));
    QVERIFY2(endX > 0 && endX < editor.viewport()->width(), qPrintable(QStringLiteral("x %1").arg(endX)));
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&editor, Qt::Key_W);
        QCoreApplication::processEvents();
        editor.viewport()->repaint();
        const long caret = sci(&editor, S::SCI_GETCURRENTPOS);
        QCOMPARE(caret, units * 8 + i + 1);
        const long x = sci(&editor, S::SCI_POINTXFROMPOSITION, 0, static_cast<long>(caret));
        QVERIFY2(x > 0 && x < editor.viewport()->width(), qPrintable(QStringLiteral("key %1: x %2").arg(i).arg(x)));
    }
}

void TestLongLine::typingAhead()
{
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray line = QByteArray("<p>x</p>").repeated(1 << 17);
    editor.loadBytes(line);
    editor.viewport()->repaint();
    QSignalSpy edited(&editor, &DocumentEditor::edited);
    auto post = [&](Qt::Key key, const QString &text) {
        QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    };
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    QCoreApplication::processEvents();
    QCOMPARE(edited.count(), 1);
    const QString typed = QStringLiteral("<i>\u00e9t\u00e9</i>");
    for (const QChar c : typed) {
        post(Qt::Key_unknown, QString(c));
    }
    post(Qt::Key_Backspace, QString());
    post(Qt::Key_unknown, QStringLiteral("!"));
    QCoreApplication::processEvents();
    QByteArray expected = "ab" + typed.toUtf8();
    expected.chop(1);
    expected += "!" + line;
    QTRY_COMPARE(editor.length(), expected.size());
    QCOMPARE(editor.bytesRange(0, expected.size() - line.size()), expected.left(expected.size() - line.size()));
    QCOMPARE(sci(&editor, S::SCI_GETCURRENTPOS), expected.size() - line.size());
    // The typed keys before the Backspace, the Backspace, the key after it.
    QCOMPARE(edited.count(), 4);

    // Undo: the key after the Backspace, the Backspace, then all the typing before it at once.
    sci(&editor, S::SCI_UNDO);
    sci(&editor, S::SCI_UNDO);
    QCOMPARE(editor.bytesRange(0, 2 + typed.toUtf8().size()), "ab" + typed.toUtf8());
    sci(&editor, S::SCI_UNDO);
    QCOMPARE(firstDifference(editor.bytes(), line), -1);
    QVERIFY(!editor.isModified());

    // Saving puts in what was typed before it.
    QTest::keyClick(&editor, Qt::Key_Q);
    QTemporaryDir dir;
    editor.saveFile(dir.filePath(QStringLiteral("typed.html")));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("typed.html"))).left(2), QByteArray("q<"));
}

// In a document of many megabytes the component's buffer gap follows the caret while the program is
// idle, so that the first key after a far move does not move the buffers; nothing a user or the
// program sees changes by it: text, caret, selection, undo and redo, the modified state, the change
// event. With a selection it stays where it is.
void TestLongLine::gapAtCaret()
{
    DocumentEditor editor;
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray original = QByteArray("<p>a line of a large page</p>\n").repeated((9 << 20) / 30);
    editor.loadBytes(original);
    // The gap sits at `pos` when the bytes on either side of it are apart in memory (reading one
    // byte never moves it).
    auto gapAt = [&](long pos) {
        const auto *before = reinterpret_cast<const char *>(sci(&editor, S::SCI_GETRANGEPOINTER, pos - 1, 1));
        const auto *after = reinterpret_cast<const char *>(sci(&editor, S::SCI_GETRANGEPOINTER, pos, 1));
        return after - before > 1;
    };
    QTest::keyClicks(&editor, QStringLiteral("<b>"));
    QByteArray expected = "<b>" + original;
    QVERIFY(gapAt(3));
    QSignalSpy edited(&editor, &DocumentEditor::edited);

    const long middle = sci(&editor, S::SCI_POSITIONFROMLINE, sci(&editor, S::SCI_GETLINECOUNT) / 2) + 5;
    sci(&editor, S::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    editor.viewport()->repaint();
    QVERIFY(!gapAt(middle));
    QTRY_VERIFY(gapAt(middle));
    QCOMPARE(sci(&editor, S::SCI_GETCURRENTPOS), middle);
    QCOMPARE(sci(&editor, S::SCI_GETANCHOR), middle);
    QCOMPARE(firstDifference(editor.bytes(), expected), -1);
    QVERIFY(editor.isModified());
    QCOMPARE(edited.count(), 0);

    QTest::keyClick(&editor, Qt::Key_Z, Qt::NoModifier);
    expected.insert(middle, 'z');
    QCOMPARE(firstDifference(editor.bytes(), expected), -1);
    QCOMPARE(edited.count(), 1);
    sci(&editor, S::SCI_UNDO);
    sci(&editor, S::SCI_UNDO);
    QCOMPARE(firstDifference(editor.bytes(), original), -1);
    QVERIFY(!editor.isModified());
    QVERIFY(!sci(&editor, S::SCI_CANUNDO));
    sci(&editor, S::SCI_REDO);
    QCOMPARE(firstDifference(editor.bytes(), "<b>" + original), -1);

    // A selection far away: left as it is, and the gap with it.
    const long start = sci(&editor, S::SCI_POSITIONFROMLINE, 1000);
    sci(&editor, S::SCI_SETSEL, static_cast<unsigned long>(start), start + 7);
    editor.viewport()->repaint();
    QTest::qWait(50);
    QVERIFY(!gapAt(start) && !gapAt(start + 7));
    QCOMPARE(sci(&editor, S::SCI_GETANCHOR), start);
    QCOMPARE(sci(&editor, S::SCI_GETCURRENTPOS), start + 7);

    // Reading the whole text moves the gap (to the start); the caret's next move, however short,
    // brings it back.
    sci(&editor, S::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    editor.viewport()->repaint();
    QTRY_VERIFY(gapAt(middle));
    QCOMPARE(editor.bytes().size(), editor.length());
    QVERIFY(!gapAt(middle));
    sci(&editor, S::SCI_GOTOPOS, static_cast<unsigned long>(middle + 10));
    editor.viewport()->repaint();
    QTRY_VERIFY(gapAt(middle + 10));
}

// A large text gets room for many measured runs of text (a line of megabytes runs through
// thousands at once); a new, small document keeps the component's own small number.
void TestLongLine::measureCache()
{
    const QByteArray large = kUnit.repeated((1 << 16) / kUnit.size() + 1);
    DocumentEditor loaded;
    QCOMPARE(sci(&loaded, S::SCI_GETPOSITIONCACHE), 1024);
    loaded.loadBytes(kUnit);
    QCOMPARE(sci(&loaded, S::SCI_GETPOSITIONCACHE), 1024);
    loaded.loadBytes(large);
    QCOMPARE(sci(&loaded, S::SCI_GETPOSITIONCACHE), 1 << 16);

    // Text pasted or typed into a small document.
    DocumentEditor typed;
    typed.loadBytes(kUnit);
    typed.insertAtCaret(large.left(large.size() / 2));
    QCOMPARE(sci(&typed, S::SCI_GETPOSITIONCACHE), 1024);
    typed.insertAtCaret(large.left(large.size() / 2 + 1));
    QCOMPARE(sci(&typed, S::SCI_GETPOSITIONCACHE), 1 << 16);

    // Every match replaced at once.
    DocumentEditor replaced;
    replaced.loadBytes(kUnit);
    QCOMPARE(replaceMatches(&replaced, SearchPattern { "class", false, false, false },
                 QByteArray("class").repeated(large.size() / 5 + 1), 0, replaced.length()),
        std::optional<qint64>(1));
    QVERIFY(replaced.length() >= large.size());
    QCOMPARE(sci(&replaced, S::SCI_GETPOSITIONCACHE), 1 << 16);
}

QTEST_MAIN(TestLongLine)
#include "tst_longline.moc"
