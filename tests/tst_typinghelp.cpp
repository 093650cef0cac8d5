/*
 * Types real keys into the editor of a running main window and compares the document's bytes,
 * caret, selection and tag marks with what is expected. Qt Test calls init and cleanup around each
 * test function and each data row, so the window is started and stopped anew every time. A test
 * first calls open, which turns the "|" in its sample text into the caret position, then sends
 * keys and reads the state back through Scintilla messages.
 */
#include "tests/mainwindowfixture.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

using S = QsciScintillaBase;

// The typing help in the main window, driven by real keys: end tags finished on "</", comments
// toggled, matching tags marked, gone to and selected.
class TestTypingHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    // Qt Test pairs a test with the function of the same name plus _data, so the two must be
    // renamed together.
    void endTagOnSlash_data();
    void endTagOnSlash();
    void typingTheEndTagOut();
    void toggleComment_data();
    void toggleComment();
    void matchingTag();
    void selectElementWidens();

private:
    // A new document of `syntax` holding `text`, the caret where its "|" was (the "|" taken out).
    void open(const QString &syntax, QByteArray text);
    long sci(unsigned int m, unsigned long w = 0, long l = 0) const { return m_app.editor()->SendScintilla(m, w, l); }
    MainWindowFixture m_app;
};

void TestTypingHelp::init()
{
    QVERIFY(m_app.start());
}

void TestTypingHelp::cleanup()
{
    // stop() hands back a list of strings, and anything in it fails the test that has just run.
    QCOMPARE(m_app.stop(), QStringList());
}

void TestTypingHelp::open(const QString &syntax, QByteArray text)
{
    // The text must hold a "|". Its offset is taken before it is removed, so it is also the
    // caret's offset in the clean text.
    const qsizetype at = text.indexOf('|');
    text.remove(at, 1);
    NewDocument(text, QString(), syntax);
    DocumentEditor *editor = m_app.editor();
    QTRY_VERIFY(editor->hasFocus());
    // Going to a position also drops any selection, so a test that wants one sets the anchor after
    // open.
    sci(S::SCI_GOTOPOS, static_cast<unsigned long>(at));
}

void TestTypingHelp::endTagOnSlash_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // after "</" is typed at the "|"

    // Only the div is left open inside body. The br and img take no end tag, and the span, em and
    // ul stand in a comment, a script string and a PHP string, so none of them may be offered.
    QTest::newRow("nested with voids, comments, script, PHP")
        << "html"
        << QByteArray("<body>\n<div class=\"a\"><p>x</p><br><img src=\"i.png\"/>\n"
                      "<!-- <span> --><script>if (a<b) s = '<em>';</script>\n"
                      "<?php if ($a > 1) { echo '<ul>'; } ?>\n|\n</body>")
        << QByteArray("<body>\n<div class=\"a\"><p>x</p><br><img src=\"i.png\"/>\n"
                      "<!-- <span> --><script>if (a<b) s = '<em>';</script>\n"
                      "<?php if ($a > 1) { echo '<ul>'; } ?>\n</div>|\n</body>");
    // The td is already closed, so the nearest open element is tr, not td or table.
    QTest::newRow("PHP document, element closed in between")
        << "php" << QByteArray("<table><tr><td><?= $x ?></td>|") << QByteArray("<table><tr><td><?= $x ?></td></tr>|");
    QTest::newRow("nothing open") << "html" << QByteArray("<p>a</p>|") << QByteArray("<p>a</p></|");
    QTest::newRow("inside a comment") << "html" << QByteArray("<p><!-- |") << QByteArray("<p><!-- </|");
    // The same "<p>" would be completed in HTML; here the syntax is CSS, so the typed "</" stays
    // as it is.
    QTest::newRow("CSS document") << "css" << QByteArray("<p>|") << QByteArray("<p></|");
}

void TestTypingHelp::endTagOnSlash()
{
    QFETCH(QString, syntax);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    open(syntax, text);
    const QByteArray before = m_app.editor()->bytes();
    QTest::keyClick(m_app.editor(), '<');
    QTest::keyClick(m_app.editor(), '/');
    QByteArray shown = m_app.editor()->bytes();
    // Putting a "|" at the caret in the copy lets one comparison check both text and caret.
    shown.insert(sci(S::SCI_GETCURRENTPOS), '|');
    QCOMPARE(shown, expected);
    // One undo takes back the completion alone, the next the typing.
    const bool completed = !expected.contains("</|");
    QTest::keyClick(m_app.editor(), Qt::Key_Z, Qt::ControlModifier);
    if (completed) {
        QByteArray typed = before;
        // open took its own copy of text, so the "|" is still in this one, and its offset is where
        // "</" was typed in before.
        typed.insert(text.indexOf('|'), "</");
        QCOMPARE(m_app.editor()->bytes(), typed);
        QTest::keyClick(m_app.editor(), Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(m_app.editor()->bytes(), before);
}

// Typing the name and ">" after "</" goes over what was completed; another character ends that.
void TestTypingHelp::typingTheEndTagOut()
{
    open(QStringLiteral("html"), "<ul><li>a|");
    QTest::keyClicks(m_app.editor(), QStringLiteral("</li>"));
    QCOMPARE(m_app.editor()->bytes(), QByteArray("<ul><li>a</li>"));
    // The "u" goes over the completed one, leaving the caret between "u" and "l>". Left and Right
    // bring it back to the same place, but the move has ended the typing over, so "l>" is inserted
    // a second time.
    QTest::keyClicks(m_app.editor(), QStringLiteral("</u"));
    QTest::keyClick(m_app.editor(), Qt::Key_Left);
    QTest::keyClick(m_app.editor(), Qt::Key_Right);
    QTest::keyClicks(m_app.editor(), QStringLiteral("l>"));
    QCOMPARE(m_app.editor()->bytes(), QByteArray("<ul><li>a</li></ul>l>"));
}

void TestTypingHelp::toggleComment_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QByteArray>("text"); // "|" the caret, "^" the selection's anchor
    QTest::addColumn<QByteArray>("commented"); // "|" the caret after it, when there is no selection

    QTest::newRow("HTML line") << "html" << QByteArray("<ul>\n  <li>a|</li>\n</ul>")
                               << QByteArray("<ul>\n  <!-- <li>a|</li> -->\n</ul>");
    // The selection ends at the very start of the "</style>" line, so that line must stay outside
    // the comment.
    QTest::newRow("selected lines of a style element") << "html" << QByteArray("<style>\n^a { }\nb { }\n|</style>")
                                                       << QByteArray("<style>\n/* a { }\nb { } */\n</style>");
    // Each line gets its own "//", except the blank one between them.
    QTest::newRow("script lines") << "html" << QByteArray("<script>\n^f();\n\ng();|\n</script>")
                                  << QByteArray("<script>\n// f();\n\n// g();\n</script>");
    QTest::newRow("PHP block") << "php" << QByteArray("<?php\n  $a = 1;|\n?>")
                               << QByteArray("<?php\n  // $a = 1;|\n?>");
    // 6000 lines of 16 bytes put the opening "<?php" 96,006 bytes before the last line, which must
    // still be seen as PHP despite the "->" and "<" on the way.
    const QByteArray longBlock = "<?php\n" + QByteArray("$a->b = $c < 1;\n").repeated(6000);
    QTest::newRow("far into a long PHP block")
        << "php" << (longBlock + "$x = 2;|\n?>") << (longBlock + "// $x = 2;|\n?>");
    QTest::newRow("empty line: the caret inside the comment")
        << "html" << QByteArray("<p>\n  |\n</p>") << QByteArray("<p>\n  <!-- | -->\n</p>");
    // Both columns are equal, which sends toggleComment down its status bar branch instead of a
    // second toggle.
    QTest::newRow("plain text has no comments") << "" << QByteArray("a <b>|") << QByteArray("a <b>|");
    QTest::newRow("CSS document") << "css" << QByteArray("p { color: red; }|")
                                  << QByteArray("/* p { color: red; } */|");
}

void TestTypingHelp::toggleComment()
{
    QFETCH(QString, syntax);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, commented);
    const qsizetype anchor = text.indexOf('^');
    if (anchor >= 0) {
        // The "^" comes before the "|" in these rows, so it has to go before open measures the
        // caret; its own offset needs no correction.
        text.remove(anchor, 1);
    }
    open(syntax, text);
    if (anchor >= 0) {
        sci(S::SCI_SETANCHOR, static_cast<unsigned long>(anchor));
    }
    const QByteArray original = m_app.editor()->bytes();
    const long caret = sci(S::SCI_GETCURRENTPOS);
    // With no "|" in the expected text this is -1, and the caret checks below are skipped.
    const qsizetype caretAfter = commented.indexOf('|');
    if (caretAfter >= 0) {
        commented.remove(caretAfter, 1);
    }
    QTest::keyClick(m_app.editor(), Qt::Key_Slash, Qt::ControlModifier);
    QCOMPARE(m_app.editor()->bytes(), commented);
    if (caretAfter >= 0) {
        // In the "HTML line" row the caret goes from 12 to 17, moved by the 5 characters of "<!--
        // ", and so stays behind the same "a".
        QCOMPARE(sci(S::SCI_GETCURRENTPOS), long(caretAfter));
    }
    if (commented == original) {
        QCOMPARE(m_app.window()->StatusPanel[2]->text(), QStringLiteral("Plain text has no comments"));
        return;
    }
    QTest::keyClick(m_app.editor(), Qt::Key_Slash, Qt::ControlModifier);
    QCOMPARE(m_app.editor()->bytes(), original);
    if (caretAfter >= 0) {
        QCOMPARE(sci(S::SCI_GETCURRENTPOS), caret);
    }
    // Undo straight after uncommenting must bring the whole comment back in one step.
    QTest::keyClick(m_app.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_app.editor()->bytes(), commented);
}

// Both tags are marked while the caret is in one; Ctrl+Shift+M goes to the other and back.
void TestTypingHelp::matchingTag()
{
    const QByteArray text = "<div>\n<div>a</div>\n<!-- </div> -->\n</div>";
    open(QStringLiteral("html"), "<d|iv>\n<div>a</div>\n<!-- </div> -->\n</div>");
    const long last = static_cast<long>(text.lastIndexOf("</div>"));
    auto marked = [this](long pos) { return sci(S::SCI_INDICATORVALUEAT, 11, pos) != 0; };
    QTRY_VERIFY(marked(0));
    // The end tag starts at 35, and last + 5 is its ">", so the mark has to reach from one end of
    // the tag to the other.
    QVERIFY(marked(last) && marked(last + 5));
    // Position 6 is the inner div, and 24 is the "</div>" inside the comment; neither belongs to
    // the outer pair.
    QVERIFY(!marked(6) && !marked(text.indexOf("<!--") + 5));
    QTest::keyClick(m_app.editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sci(S::SCI_GETCURRENTPOS), last);
    QTest::keyClick(m_app.editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // The way back ends at the start of the tag, not at offset 2 where the caret was first.
    QCOMPARE(sci(S::SCI_GETCURRENTPOS), 0L);
    // Moving into the text between the tags takes the marks away.
    QTest::keyClick(m_app.editor(), Qt::Key_Down);
    // The first Down lands on the inner "<div>", itself a tag with a match; the second reaches the
    // comment's line, outside both tags.
    QTest::keyClick(m_app.editor(), Qt::Key_Down);
    QTRY_VERIFY(!marked(0) && !marked(last));
    QCOMPARE(m_app.editor()->bytes(), text);
}

void TestTypingHelp::selectElementWidens()
{
    const QByteArray text = "<ul>\n<li><a href=\"#\">x</a><br></li>\n</ul>\n";
    open(QStringLiteral("html"), "<ul>\n<li><a href=\"#\">x|</a><br></li>\n</ul>\n");
    const auto selected
        = [this] { return m_app.editor()->bytesRange(sci(S::SCI_GETSELECTIONSTART), sci(S::SCI_GETSELECTIONEND)); };
    // Each press starts from the selection the last one left, so the order matters. The br has no
    // end tag and must not upset the search for the li around it.
    const QByteArrayList widening = { "<a href=\"#\">x</a>", "<li><a href=\"#\">x</a><br></li>",
        "<ul>\n<li><a href=\"#\">x</a><br></li>\n</ul>" };
    for (const QByteArray &element : widening) {
        QTest::keyClick(m_app.editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(selected(), element);
    }
    // Nothing is around the outermost element: the selection stays, the status bar says so.
    QTest::keyClick(m_app.editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(selected(), widening.last());
    QCOMPARE(m_app.window()->StatusPanel[2]->text(), QStringLiteral("No element around the caret"));
    QCOMPARE(m_app.editor()->bytes(), text);
}

// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included at the end for it
// to link.
QTEST_MAIN(TestTypingHelp)
#include "tst_typinghelp.moc"
