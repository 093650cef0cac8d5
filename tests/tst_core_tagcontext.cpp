/*
 * Tests the lookups that work outwards from a byte offset in markup (open element, context,
 * partner tag) and the toggling of comments on lines. Qt Test runs a test slot once per row of the
 * table its _data slot fills, and QFETCH reads the row's columns by name. The lookup tests cut the
 * bar out with marked(), then hand the clean bytes to eachSplit(), which calls the check once per
 * way of cutting them. The toggle tests compare plain bytes and need neither helper. No state
 * passes from one test to another.
 */
#include "core/commenttoggle.h"
#include "core/tagcontext.h"

#include <QTest>

// The markup rules read outwards from a place; "|" in a case's text marks that place. Every case
// is read as one piece and as two pieces split at each byte, as the editor component's gap splits
// the document.
class TestTagContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openElement_data();
    void openElement();
    void context_data();
    void context();
    void partner_data();
    void partner();
    void commentToggle_data();
    void commentToggle();
    void uncommentLines_data();
    void uncommentLines();
};

namespace
{
// The text without its "|" and the place the "|" marked.
std::pair<QByteArray, qint64> marked(QByteArray text)
{
    // A text must hold a bar. Only the first one is removed, and the offset counts the bytes
    // before it: `<p>a|` gives `<p>a` and 4, which is also the size, so a place at the very end is
    // valid.
    const qint64 at = text.indexOf('|');
    text.remove(at, 1);
    return { text, at };
}

// Runs `check` over the text whole and split at every byte.
template <typename Check> void eachSplit(const QByteArray &text, Check check)
{
    check(TextPieces(text));
    // The bound is inclusive, so the first and the last split leave one piece empty. The pieces
    // are views into `text`, which must outlive the check. A text of n bytes is checked n + 2
    // times.
    for (qint64 split = 0; split <= text.size(); ++split) {
        check(TextPieces(QByteArrayView(text).first(split), QByteArrayView(text).sliced(split)));
    }
}
}

void TestTagContext::openElement_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("open"); // empty: none

    QTest::newRow("nested, closed children skipped") << QByteArray("<div><p>a</p><b>x</b>|") << QByteArray("div");
    // `br` and `img` need no end tag because of their names, while `x-y` is closed only by its
    // slash. All are passed over, which leaves `li`.
    QTest::newRow("void and self-closed elements")
        << QByteArray("<ul><li>a<br><img src=x><hr/><x-y/>|") << QByteArray("li");
    QTest::newRow("upper-case name kept as written") << QByteArray("<DIV><BR>|") << QByteArray("DIV");
    QTest::newRow("comment with tags inside") << QByteArray("<span><!-- <div> </span> -->|") << QByteArray("span");
    QTest::newRow("script with markup in strings")
        << QByteArray("<p><script type=\"a\">if (a<b) s='</p>';</script>|") << QByteArray("p");
    QTest::newRow("style skipped") << QByteArray("<td><style>a>b{}</style>|") << QByteArray("td");
    // Within a script the script itself is the open element, and the `<b>` in its string is not a
    // tag.
    QTest::newRow("inside a script: the script") << QByteArray("<p><script>x = '<b>';|") << QByteArray("script");
    QTest::newRow("PHP block with arrows")
        << QByteArray("<em><?php $a->b(); if ($x > 1) echo '</em>'; ?>|") << QByteArray("em");
    QTest::newRow("CDATA skipped") << QByteArray("<svg><![CDATA[ </svg> ]]>|") << QByteArray("svg");
    QTest::newRow("quoted > in attribute") << QByteArray("<a title=\"x>y\" href='<'>|") << QByteArray("a");
    QTest::newRow("doctype and comment before") << QByteArray("<!DOCTYPE html><!-- c --><html>|") << QByteArray("html");
    // `</ul>` also ends the two `li` elements still open inside it, so the search goes on to `ol`.
    QTest::newRow("left-out end tags inside closed element")
        << QByteArray("<ol><ul><li>a<li>b</ul>|") << QByteArray("ol");
    QTest::newRow("any heading's end tag ends a heading")
        << QByteArray("<div><h3>a</h4><p>b</p>|") << QByteArray("div");
    // `</b>` matches no open element, so it closes nothing and `em` stays the innermost one.
    QTest::newRow("end tag without a start inside an open element")
        << QByteArray("<div><em>a</b><p>b</p>|") << QByteArray("em");
    // The inner `</div>` ends its own `div` together with the unclosed `i`. Neither `</u>` nor
    // `</b>` has a start, so `em` is still open.
    QTest::newRow("unclosed element in a sibling")
        << QByteArray("<div><em>y</b><div><i>x</u></div>|") << QByteArray("em");
    QTest::newRow("stray end tag in a closed element") << QByteArray("<div><ul><i>a</u></ul>|") << QByteArray("div");
    QTest::newRow("stray > and < in text") << QByteArray("<h1>a > b < c|") << QByteArray("h1");
    QTest::newRow("everything closed") << QByteArray("<p>a</p>|") << QByteArray();
    // Inside a comment or a PHP block the answer is none, even though `p` is open around it. A
    // script differs: it counts as an element.
    QTest::newRow("inside a comment") << QByteArray("<p><!-- x |") << QByteArray();
    QTest::newRow("inside a PHP block") << QByteArray("<p><?php $a->b |") << QByteArray();
    QTest::newRow("empty document") << QByteArray("|") << QByteArray();
}

void TestTagContext::openElement()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, open);
    const auto [bytes, at] = marked(text);
    eachSplit(bytes, [&, at = at](const TextPieces &pieces) {
        const std::optional<TagSpan> found = openElementAt(pieces, at);
        QCOMPARE(found ? found->name : QByteArray(), open);
        if (found) {
            // The span is half-open: `start` is the offset of `<` and `end` is one past `>`.
            // Offsets count over the whole text, not within a piece, so they must hold for every
            // split.
            QCOMPARE(bytes.at(found->start), '<');
            QCOMPARE(bytes.at(found->end - 1), '>');
        }
    });
}

void TestTagContext::context_data()
{
    QTest::addColumn<QByteArray>("text");
    // The enum travels through the table as an int and is compared as one.
    QTest::addColumn<int>("place");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("attribute");

    using P = MarkupPlace;
    QTest::newRow("text") << QByteArray("<p>a|") << int(P::Text) << QByteArray() << QByteArray();
    QTest::newRow("name being typed") << QByteArray("<p><in|") << int(P::TagName) << QByteArray("in") << QByteArray();
    // A bare `<` at the place already counts as the start of a tag name, with an empty name so
    // far.
    QTest::newRow("right after <") << QByteArray("a <|") << int(P::TagName) << QByteArray() << QByteArray();
    QTest::newRow("after a blank in a tag")
        << QByteArray("<input type=\"text\" |") << int(P::InTag) << QByteArray("input") << QByteArray();
    // Element and attribute names come back in lower case here, whereas openElementAt() keeps them
    // as written.
    QTest::newRow("in double quotes") << QByteArray("<INPUT Type=\"te|") << int(P::AttributeValue)
                                      << QByteArray("input") << QByteArray("type");
    // The `>` inside the open quote does not end the tag, so the place is still in the value of
    // `rel`.
    QTest::newRow("in single quotes, > inside")
        << QByteArray("<a rel='x>|") << int(P::AttributeValue) << QByteArray("a") << QByteArray("rel");
    QTest::newRow("comment") << QByteArray("<!-- <b> |") << int(P::Comment) << QByteArray() << QByteArray();
    QTest::newRow("php") << QByteArray("<?php $o->x(|") << int(P::Php) << QByteArray() << QByteArray();
    QTest::newRow("script") << QByteArray("<script>if (a > b) {|") << int(P::Script) << QByteArray("script")
                            << QByteArray();
    QTest::newRow("style") << QByteArray("<style type=\"text/css\">\na:hover { |") << int(P::Style)
                           << QByteArray("style") << QByteArray();
    QTest::newRow("after a closed script")
        << QByteArray("<script>a<b</script> |") << int(P::Text) << QByteArray() << QByteArray();
}

void TestTagContext::context()
{
    QFETCH(QByteArray, text);
    QFETCH(int, place);
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, attribute);
    const auto [bytes, at] = marked(text);
    eachSplit(bytes, [&, at = at](const TextPieces &pieces) {
        const MarkupContext ctx = markupContextAt(pieces, at);
        QCOMPARE(int(ctx.place), place);
        QCOMPARE(ctx.element, element);
        QCOMPARE(ctx.attribute, attribute);
    });
}

void TestTagContext::partner_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("partner"); // the partner's bytes; empty: none

    // The nested pair is balanced out and the end tag in the comment is ignored, so the last
    // `</div>` is the partner.
    QTest::newRow("start tag, nested same name")
        << QByteArray("<di|v><div></div><!-- </div> --></div>x") << QByteArray("</div>");
    QTest::newRow("end tag, nested same name")
        << QByteArray("<div id=a><div></div></di|v>") << QByteArray("<div id=a>");
    // A place just past `>` still belongs to that tag, so the lookup includes the tag's end
    // offset.
    QTest::newRow("caret right after the tag") << QByteArray("<b>|x</b>") << QByteArray("</b>");
    QTest::newRow("script content skipped") << QByteArray("<p|><script>'</p>'</script></p>") << QByteArray("</p>");
    QTest::newRow("end of a script") << QByteArray("<script>a<b</scr|ipt>") << QByteArray("<script>");
    // `</h3>` ends the `h2`, since heading levels need not agree. The second heading therefore
    // pairs with `</h4>`, not with anything before it.
    QTest::newRow("headings of other levels") << QByteArray("<h2>a</h3><h|3>b</h4>") << QByteArray("</h4>");
    QTest::newRow("void element") << QByteArray("<b|r>") << QByteArray();
    QTest::newRow("tag inside a comment") << QByteArray("<!-- <b|> --></b>") << QByteArray();
    QTest::newRow("not closed") << QByteArray("<u|l><li>") << QByteArray();
}

void TestTagContext::partner()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, partner);
    const auto [bytes, at] = marked(text);
    eachSplit(bytes, [&, at = at](const TextPieces &pieces) {
        const std::optional<TagSpan> tag = tagAt(pieces, at);
        // Without a tag at the place there is nothing to pair, and the row then expects an empty
        // partner just as it does for a tag that has none.
        const std::optional<TagSpan> found = tag ? partnerTag(pieces, *tag, pieces.size()) : std::nullopt;
        QCOMPARE(found ? bytes.mid(found->start, found->end - found->start) : QByteArray(), partner);
        if (found) {
            // The partner's partner is the tag itself.
            const std::optional<TagSpan> back = partnerTag(pieces, *found, pieces.size());
            QVERIFY(back);
            QCOMPARE(back->start, tag->start);
        }
    });
}

void TestTagContext::commentToggle_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("commented");

    using C = CommentStyle;
    // The marks go inside the outer blanks: the indent of the first line and the trailing blanks
    // of the last stay outside, and the CR LF between the lines is untouched.
    QTest::newRow("markup, indented, CR LF")
        << QByteArray("  <p>a</p>\r\n  <br>  ") << int(C::Markup) << QByteArray("  <!-- <p>a</p>\r\n  <br> -->  ");
    QTest::newRow("css block") << QByteArray("a { color: red; }") << int(C::Block)
                               << QByteArray("/* a { color: red; } */");
    QTest::newRow("line comments keep blank lines")
        << QByteArray("\t$a = 1;\n\n  echo $a;") << int(C::Line) << QByteArray("\t// $a = 1;\n\n  // echo $a;");
    // One uncommented line is enough to make the toggle add marks, also to lines that have them.
    // The next toggle then takes off one level and leaves `// a` as it was.
    QTest::newRow("partly commented lines get a second comment")
        << QByteArray("// a\nb") << int(C::Line) << QByteArray("// // a\n// b");
    // Both blanks belong to the marks, one after the opening and one before the closing, so the
    // way back yields an empty line again.
    QTest::newRow("empty line") << QByteArray("") << int(C::Markup) << QByteArray("<!--  -->");
}

void TestTagContext::commentToggle()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, style);
    QFETCH(QByteArray, commented);
    const QByteArray once = toggleComment(lines, CommentStyle(style));
    QCOMPARE(once, commented);
    // Toggling twice must restore the exact bytes, blanks and line ends included.
    QCOMPARE(toggleComment(once, CommentStyle(style)), lines);
}

void TestTagContext::uncommentLines_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("uncommented");

    using C = CommentStyle;
    // Each line loses its own marks while the blank line and the outer blanks stay.
    QTest::newRow("markup lines commented one by one") << QByteArray("<!-- <li>a</li> -->\n\n  <!-- <li>b</li> -->  ")
                                                       << int(C::Markup) << QByteArray("<li>a</li>\n\n  <li>b</li>  ");
    QTest::newRow("css lines commented one by one, CR LF")
        << QByteArray("/* a { } */\r\n/* b { } */") << int(C::Block) << QByteArray("a { }\r\nb { }");
    QTest::newRow("one comment over lines")
        << QByteArray("<!-- <p>a</p>\n<p>b</p> -->") << int(C::Markup) << QByteArray("<p>a</p>\n<p>b</p>");
}

// Commented lines come back as they were before they were commented.
void TestTagContext::uncommentLines()
{
    // Only one direction is checked. Commenting the result again would put a single comment around
    // all the lines, not one on each, so these rows cannot make the round trip of commentToggle().
    QFETCH(QByteArray, lines);
    QFETCH(int, style);
    QFETCH(QByteArray, uncommented);
    QCOMPARE(toggleComment(lines, CommentStyle(style)), uncommented);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTagContext)
#include "tst_core_tagcontext.moc"
