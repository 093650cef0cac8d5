#include "platform/documenteditor.h"
#include "tests/styledtext.h"

#include <QTest>

using S = QsciScintillaBase;
using namespace StyledText;

namespace
{
// The colours of a text coloured from scratch in a fresh editor.
QByteArray scratchStyles(const QByteArray &text)
{
    DocumentEditor fresh;
    fresh.setSyntax(QStringLiteral("html"));
    fresh.loadBytes(text);
    sci(&fresh, S::SCI_COLOURISE, 0, -1);
    return styles(&fresh);
}

// Lines of a page whose colouring carries from line to line: a comment, a script and PHP that span
// lines, tags with attributes on several lines.
QByteArray page(int units)
{
    const QByteArray unit = "<div class=\"row\"\n     id=\"r\">text &amp; more</div>\n<!-- a comment\n over lines -->\n"
                            "<script>\nvar s = 'x'; /* a\n comment */\n</script>\n<?php\n$v = \"a\n b\";\n?>\n"
                            "<p style=\"color:red\">para</p>\n";
    return unit.repeated(units);
}

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};
}

// A large document is coloured while the program is idle, a slice at a time, from where the
// colouring on screen stopped to its end, repainting nothing on the way; the colours are those of a
// colouring from scratch, after opening and after an edit near the top that changes the colours of
// everything below it.
class TestColouring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inTheBackground();
    void longLine_data();
    void longLine();
    void jumpBeforeColouring_data();
    void jumpBeforeColouring();
    void editFarThenKey();
};

void TestColouring::inTheBackground()
{
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 400);
    sci(&editor, S::SCI_SETCARETPERIOD, 0);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QByteArray text = page(15000); // about 3 MB
    editor.loadBytes(text);
    editor.viewport()->repaint();
    PaintCount count;
    editor.viewport()->installEventFilter(&count);
    QVERIFY(sci(&editor, S::SCI_GETENDSTYLED) < editor.length() / 2);
    QTRY_COMPARE_WITH_TIMEOUT(sci(&editor, S::SCI_GETENDSTYLED), editor.length(), 60'000);
    // The update the load left, and the line at the bottom of the view that the first slice
    // coloured again; not one for every slice.
    QVERIFY2(count.paints <= 2, qPrintable(QString::number(count.paints)));
    QCOMPARE(firstDifference(styles(&editor), scratchStyles(text)), -1);

    // An opened comment at the top turns everything below it into comment, and closing it again
    // brings the colours back.
    for (const QByteArray &typed : { QByteArray("<!--"), QByteArray("-->") }) {
        sci(&editor, S::SCI_GOTOPOS, static_cast<unsigned long>(text.indexOf("<p ")));
        QTest::keyClicks(&editor, QString::fromLatin1(typed));
        text.insert(text.indexOf("<p "), typed);
        editor.viewport()->repaint();
        QVERIFY(sci(&editor, S::SCI_GETENDSTYLED) < editor.length() / 2);
        QTRY_COMPARE_WITH_TIMEOUT(sci(&editor, S::SCI_GETENDSTYLED), editor.length(), 60'000);
        QCOMPARE(firstDifference(editor.bytes(), text), -1);
        QCOMPARE(firstDifference(styles(&editor), scratchStyles(text)), -1);
    }
}

void TestColouring::longLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("waits");
    QTest::newRow("tags") << QByteArray("<b>bold</b> <i>it</i> ").repeated(12000) << false;
    QTest::newRow("one comment") << "<!-- " + QByteArray("a comment ").repeated(30000) + "-->" << true;
}

// A line of hundreds of kilobytes is coloured in the background a piece at a time, the lexer
// starting again near where the last piece ended; where it cannot (a comment all along), the
// colouring stops there until the line is shown, and the rest follows.
void TestColouring::longLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, waits);
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray before = page(2000);
    const QByteArray text = before + line + "\n" + page(2000);
    editor.loadBytes(text);
    editor.viewport()->repaint();
    if (waits) {
        QTRY_VERIFY(sci(&editor, S::SCI_GETENDSTYLED) >= before.size());
        QTest::qWait(200);
        const long stopped = sci(&editor, S::SCI_GETENDSTYLED);
        QVERIFY(stopped < before.size() + line.size());
        QTest::qWait(100);
        QCOMPARE(sci(&editor, S::SCI_GETENDSTYLED), stopped);
        const long longLine = sci(&editor, S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(before.size()));
        sci(&editor, S::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(longLine));
        editor.viewport()->repaint();
    }
    QTRY_COMPARE_WITH_TIMEOUT(sci(&editor, S::SCI_GETENDSTYLED), editor.length(), 20'000);
    QCOMPARE(sci(&editor, S::SCI_GETFIRSTVISIBLELINE) == 0, !waits);
    QCOMPARE(firstDifference(styles(&editor), scratchStyles(text)), -1);
}

void TestColouring::jumpBeforeColouring_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("lines") << QByteArray();
    // The view then holds a single line of hundreds of kilobytes: it is coloured from the line's
    // start, not from the top of the document.
    QTest::newRow("long last line") << "<p>" + QByteArray("<b>bold</b> <i title=\"t\">it</i> ").repeated(12000);
}

// Ctrl+End right after opening shows the end at once, coloured provisionally from a line near it
// rather than after colouring everything above it; the colouring in the background then reaches
// it and leaves the colours of a colouring from scratch, with the view and the caret where they
// were.
void TestColouring::jumpBeforeColouring()
{
    QFETCH(QByteArray, end);
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QByteArray text = page(15000) + end;
    editor.loadBytes(text);
    editor.viewport()->repaint();
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    editor.viewport()->repaint();
    QCOMPARE(sci(&editor, S::SCI_GETCURRENTPOS), editor.length());
    QVERIFY(sci(&editor, S::SCI_GETENDSTYLED) < editor.length() / 2);

    const long top = sci(&editor, S::SCI_GETFIRSTVISIBLELINE);
    QVERIFY(top > 0);
    const long viewStart = sci(&editor, S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(top));
    const QByteArray shown = styles(&editor, viewStart);
    // Most of the text in view is in a style other than the plain default.
    QVERIFY(shown.count(char(0)) < shown.size() / 2);

    QTRY_COMPARE_WITH_TIMEOUT(sci(&editor, S::SCI_GETENDSTYLED), editor.length(), 60'000);
    QCOMPARE(sci(&editor, S::SCI_GETFIRSTVISIBLELINE), top);
    QCOMPARE(sci(&editor, S::SCI_GETCURRENTPOS), editor.length());
    QCOMPARE(firstDifference(styles(&editor), scratchStyles(text)), -1);

    // Typing there before the colouring gets to it: the same.
    editor.loadBytes(text);
    editor.viewport()->repaint();
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, QStringLiteral("<b>x</b>"));
    editor.viewport()->repaint();
    QVERIFY(sci(&editor, S::SCI_GETENDSTYLED) < editor.length() / 2);
    QTRY_COMPARE_WITH_TIMEOUT(sci(&editor, S::SCI_GETENDSTYLED), editor.length(), 60'000);
    QCOMPARE(firstDifference(styles(&editor), scratchStyles(text + "<b>x</b>")), -1);
}

// An edit far along a line of tens of kilobytes that nothing colours yet (the program's, out of
// view: here the end of a comment taken out) and then a key near the line's start: the colours after
// the far edit are those of colouring from scratch too (the comment goes on to the end).
void TestColouring::editFarThenKey()
{
    DocumentEditor editor;
    editor.setSyntax(QStringLiteral("html"));
    editor.resize(800, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QByteArray text = "<html>\n" + QByteArray("<b>x</b> ").repeated(10000) + "<!-- "
        + QByteArray("a comment ").repeated(400) + "-->\n<p>after\tthe line</p>\n";
    editor.loadBytes(text);
    editor.setFocus();
    editor.placeCaret(20);
    editor.viewport()->repaint();
    QTRY_COMPARE(sci(&editor, S::SCI_GETENDSTYLED), editor.length());
    const long at = static_cast<long>(text.indexOf("-->"));
    sci(&editor, S::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), at + 3);
    editor.SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(0), "");
    editor.settle();
    text.remove(at, 3);
    QTest::keyClick(&editor, Qt::Key_A);
    text.insert(20, 'a');
    editor.viewport()->repaint();
    QTRY_COMPARE(sci(&editor, S::SCI_GETENDSTYLED), editor.length());
    QCOMPARE(firstDifference(editor.bytes(), text), -1);
    QCOMPARE(firstDifference(styles(&editor), scratchStyles(text)), -1);
}

QTEST_MAIN(TestColouring)
#include "tst_colouring.moc"
