// The pure pieces of Validate: which checker a document goes to, and how the checkers' reports
// become the results list (lines as the editor counts them, columns as byte offsets).
#include "core/checkerreports.h"
#include "core/doctype.h"
#include "core/problems.h"
#include "core/templates.h"

#include <QTest>

// The tables below use these types as columns, `Problem` inside a QList, and QTest::addColumn()
// and QFETCH need them known to Qt's meta-type system.
Q_DECLARE_METATYPE(ValidationMethod)
Q_DECLARE_METATYPE(CheckerReport)
Q_DECLARE_METATYPE(Checker)
Q_DECLARE_METATYPE(Problem)

namespace
{
// doctype_data() and plan_data() build a full XHTML Strict declaration from these two, and
// doctype_data() also expects them back byte for byte.
const char kStrictPublic[] = "-//W3C//DTD XHTML 1.0 Strict//EN";
const char kStrictSystem[] = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd";
} // namespace

// The slots follow a document's way through validation: finding its document type, planning the
// method, describing the check, preparing the checker's input, then turning columns and reports
// into ordered problems. Each test builds its own input and no checker program is started, so the
// slots can run alone or in any order.
class TestValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doctype_data();
    void doctype();
    void plan_data();
    void plan();
    void templatesGoToTheirChecker();
    void description_data();
    void description();
    void checkerInputKeepsOffsets_data();
    void checkerInputKeepsOffsets();
    void columnOffset_data();
    void columnOffset();
    void ordered();
    void count();
    void reportRoundTrip_data();
    void reportRoundTrip();
    void reportNotWhole_data();
    void reportNotWhole();
    void nuReport_data();
    void nuReport();
    void nuReportNotWhole();
    void phpLint_data();
    void phpLint();
};

void TestValidation::doctype_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Rows with `present` false expect the three strings to be empty as well.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QByteArray>("publicId");
    QTest::addColumn<QByteArray>("systemId");
    const QByteArray strict = QByteArray("<!DOCTYPE html PUBLIC \"") + kStrictPublic + "\" \"" + kStrictSystem + "\">";
    QTest::newRow("HTML5") << QByteArray("<!DOCTYPE html>\n<html>") << true << QByteArray("html") << QByteArray()
                           << QByteArray();
    // The keyword matches in any letter case, but the root name is returned as written, so a
    // caller that compares it has to allow for case.
    QTest::newRow("any letter case") << QByteArray("<!doctype HTML>") << true << QByteArray("HTML") << QByteArray()
                                     << QByteArray();
    QTest::newRow("public and system") << strict << true << QByteArray("html") << QByteArray(kStrictPublic)
                                       << QByteArray(kStrictSystem);
    // A byte-order mark, an XML declaration, comments and blanks may stand before the declaration.
    // The `<b>` is part of the comment and so does not count as markup that comes first.
    QTest::newRow("after a byte-order mark, XML declaration, comment and blanks")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a <b> -->\n \t" + strict) << true
        << QByteArray("html") << QByteArray(kStrictPublic) << QByteArray(kStrictSystem);
    QTest::newRow("single quotes, line breaks inside")
        << QByteArray("<!DOCTYPE html PUBLIC\n'-//W3C//DTD HTML 4.01//EN'\n'x.dtd'>") << true << QByteArray("html")
        << QByteArray("-//W3C//DTD HTML 4.01//EN") << QByteArray("x.dtd");
    QTest::newRow("system only") << QByteArray("<!DOCTYPE html SYSTEM \"about:legacy-compat\">") << true
                                 << QByteArray("html") << QByteArray() << QByteArray("about:legacy-compat");
    // A declaration that the end of the bytes cuts off still counts as present, and the identifier
    // is whatever was read up to there.
    QTest::newRow("cut off in the public identifier")
        << QByteArray("<!DOCTYPE html PUBLIC \"-//W3C//DTD") << true << QByteArray("html") << QByteArray("-//W3C//DTD")
        << QByteArray();
    QTest::newRow("none: markup first") << QByteArray("<html>\n<!DOCTYPE html>") << false << QByteArray()
                                        << QByteArray() << QByteArray();
    QTest::newRow("none: text first") << QByteArray("x <!DOCTYPE html>") << false << QByteArray() << QByteArray()
                                      << QByteArray();
    // The comment never ends, so it takes in the declaration after it and none is found.
    QTest::newRow("none: comment not closed")
        << QByteArray("<!-- <!DOCTYPE html>") << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("empty document") << QByteArray() << false << QByteArray() << QByteArray() << QByteArray();
}

void TestValidation::doctype()
{
    QFETCH(QByteArray, bytes);
    const Doctype d = findDoctype(bytes);
    // QTEST compares with the column of that name in the current row, so the expected values need
    // no QFETCH.
    QTEST(d.present, "present");
    QTEST(d.root, "root");
    QTEST(d.publicId, "publicId");
    QTEST(d.systemId, "systemId");
}

void TestValidation::plan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<ValidationMethod>("method");
    const QByteArray strict = QByteArray("<!DOCTYPE html PUBLIC \"") + kStrictPublic + "\" \"" + kStrictSystem + "\">";
    // The syntax is decided before the document type: the same `strict` bytes go to XmlDtd in the
    // XHTML row, where the syntax is "html".
    QTest::newRow("PHP colouring, whatever the text") << strict << "php" << ValidationMethod::Php;
    QTest::newRow("CSS colouring, whatever the text") << strict << "css" << ValidationMethod::Css;
    QTest::newRow("no document type: HTML5") << QByteArray("<p>x") << "html" << ValidationMethod::Html5;
    QTest::newRow("empty: HTML5") << QByteArray() << "html" << ValidationMethod::Html5;
    // This system identifier stands for HTML5. Any other, such as "mine.dtd" in the last row,
    // sends even an `html` root to its DTD.
    QTest::newRow("legacy-compat: HTML5")
        << QByteArray("<!DOCTYPE html SYSTEM 'about:legacy-compat'>") << "html" << ValidationMethod::Html5;
    QTest::newRow("HTML 3.2: tidy's rules") << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">")
                                            << "html" << ValidationMethod::TidyRules;
    // Public identifiers are compared without regard to letter case, as the whole declaration is
    // in lower case here.
    QTest::newRow("lower-case HTML 4.01 public identifier")
        << QByteArray("<!doctype html public \"-//w3c//dtd html 4.01//en\">") << "html" << ValidationMethod::TidyRules;
    QTest::newRow("XHTML") << strict << "html" << ValidationMethod::XmlDtd;
    QTest::newRow("another XML document type")
        << QByteArray("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\">") << "html"
        << ValidationMethod::XmlDtd;
    QTest::newRow("html with a DTD of its own")
        << QByteArray("<!DOCTYPE html SYSTEM \"mine.dtd\">") << "html" << ValidationMethod::XmlDtd;
}

void TestValidation::plan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, syntax);
    const ValidationPlan p = planValidation(bytes, syntax);
    QTEST(p.method, "method");
    // The plan carries the syntax along because checkDescription() gets only the plan and the
    // summary, and needs it to tell PHP and CSS from markup.
    QCOMPARE(p.syntax, syntax);
}

// Each template of the New menu goes to the checker made for its document type.
void TestValidation::templatesGoToTheirChecker()
{
    // Collects the label of each template in menu order. The comparison at the end therefore fails
    // when a template is added, removed or moved, until its list is changed too.
    QStringList seen;
    for (const DocumentTemplate &t : documentTemplates()) {
        const ValidationPlan p = planValidation(t.text, QStringLiteral("html"));
        // The expected method follows from the start of the template's name, and a name with
        // neither prefix is expected to be HTML5. A new template of another kind needs a branch of
        // its own here.
        const ValidationMethod expected = t.name.startsWith(QLatin1String("XHTML")) ? ValidationMethod::XmlDtd
            : t.name.startsWith(QLatin1String("HTML 4.01"))                         ? ValidationMethod::TidyRules
                                                                                    : ValidationMethod::Html5;
        QVERIFY2(p.method == expected, qPrintable(t.name));
        seen << doctypeLabel(p.doctype);
    }
    // Labels come from the document type, not from the template's name: the template "XHTML 1.0
    // Mobile" is labelled "XHTML Mobile 1.0", and "HTML 4.01 Strict" just "HTML 4.01".
    QCOMPARE(seen,
        QStringList({ "HTML 4.01 Transitional", "HTML 4.01", "XHTML 1.0 Transitional", "XHTML 1.0 Strict",
            "XHTML Mobile 1.0", "XHTML 1.1", "HTML5" }));
}

void TestValidation::description_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<Checker>("checker");
    QTest::addColumn<bool>("dtdFound");
    // The reason why the preferred checker could not be used. It ends up in the text as given,
    // after a colon when nothing was checked and in brackets when Tidy stepped in.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("text");
    const QByteArray html5 = templateText(QStringLiteral("HTML5"));
    const QString noJava = QStringLiteral("no java");
    QTest::newRow("PHP") << QByteArray("<?php echo 1; ?>") << "php" << Checker::Php << false << QString()
                         << "PHP, syntax checked by php -l.";
    QTest::newRow("PHP without php") << QByteArray("<?php echo 1; ?>") << "php" << Checker::None << false
                                     << "no php, get it"
                                     << "PHP not checked: no php, get it.";
    QTest::newRow("CSS") << QByteArray("p {}") << "css" << Checker::Nu << false << QString()
                         << "CSS, checked by the Nu Html Checker.";
    QTest::newRow("CSS without Java") << QByteArray("p {}") << "css" << Checker::None << false << noJava
                                      << "CSS not checked: no java.";
    QTest::newRow("HTML5") << html5 << "html" << Checker::Nu << false << QString()
                           << "HTML5, checked by the Nu Html Checker.";
    QTest::newRow("no document type") << QByteArray("<p>") << "html" << Checker::Nu << false << QString()
                                      << "No document type declared: checked as HTML5 by the Nu Html Checker.";
    QTest::newRow("HTML5 by Tidy, saying why")
        << html5 << "html" << Checker::Tidy << false << noJava << "HTML5, checked by HTML Tidy (no java).";
    QTest::newRow("no document type by Tidy") << QByteArray("<p>") << "html" << Checker::Tidy << false << noJava
                                              << "No document type declared: checked as HTML5 by HTML Tidy (no java).";
    // Tidy is the planned checker for HTML 4.01 and not a substitute, so `missing` is empty and no
    // reason is shown.
    QTest::newRow("HTML 4.01 by tidy's rules")
        << templateText(QStringLiteral("HTML 4.01 Strict")) << "html" << Checker::Tidy << false << QString()
        << "HTML 4.01, checked by HTML Tidy's own rules for it, not against its DTD.";
    QTest::newRow("DTD found") << templateText(QStringLiteral("XHTML 1.1")) << "html" << Checker::Libxml2 << true
                               << QString() << "XHTML 1.1, validated against its DTD by libxml2.";
    // Differs from the row above in `dtdFound`: without the DTD the text must promise
    // well-formedness only. The other checkers' texts do not mention a DTD lookup.
    QTest::newRow("DTD not available offline")
        << templateText(QStringLiteral("XHTML 1.0 Mobile")) << "html" << Checker::Libxml2 << false << QString()
        << "XHTML Mobile 1.0: its DTD is not available offline, so libxml2 checks well-formedness only.";
}

void TestValidation::description()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, syntax);
    QFETCH(Checker, checker);
    QFETCH(bool, dtdFound);
    QFETCH(QString, missing);
    QTEST(checkDescription(planValidation(bytes, syntax), CheckSummary { checker, dtdFound, missing }), "text");
}

void TestValidation::checkerInputKeepsOffsets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("given");
    // One byte replaces one byte, so the input keeps its length and an offset the checker's report
    // leads to is valid in the document as well.
    QTest::newRow("lone CR becomes LF") << QByteArray("a\rb\r") << QByteArray("a\nb\n");
    QTest::newRow("CR LF and LF stay") << QByteArray("a\r\nb\nc") << QByteArray("a\r\nb\nc");
    // Only a CR without an LF right after it is replaced. The first CR is followed by another CR
    // and becomes LF, while the second belongs to a CR LF pair and stays.
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\n\r\nb");
    // The size 4 is given because the constructor would otherwise stop at the NUL and keep only
    // the "a".
    QTest::newRow("NUL and invalid bytes stay") << QByteArray("a\0\xff\r", 4) << QByteArray("a\0\xff\n", 4);
}

void TestValidation::checkerInputKeepsOffsets()
{
    QFETCH(QByteArray, bytes);
    QTEST(checkerInput(bytes), "given");
}

void TestValidation::columnOffset_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<bool>("firstLine");
    QTest::addColumn<qsizetype>("offset");
    // Columns count from 1 and offsets from 0. Column 5 is the `<` of `<zz>`, with four bytes
    // before it.
    QTest::newRow("ASCII") << QByteArray("<p>a<zz>") << qint64(5) << 1 << false << qsizetype(4);
    QTest::newRow("column 1 and 0 are the start") << QByteArray("abc") << qint64(0) << 1 << false << qsizetype(0);
    QTest::newRow("past the end is the end") << QByteArray("abc") << qint64(99) << 1 << false << qsizetype(3);
    // Five characters stand before column 6: the three of `<p>` and two letters of two bytes each.
    // That makes 3 + 4 = 7 bytes.
    QTest::newRow("two-byte letters count once")
        << QByteArray("<p>\xC3\xA9\xC3\xA9<zz>") << qint64(6) << 1 << false << qsizetype(7);
    QTest::newRow("four-byte character counts once")
        << QByteArray("\xF0\x9F\x98\x80x") << qint64(2) << 1 << false << qsizetype(4);
    // The literal is split after \xFE because a "b" directly behind it would be read as another
    // hex digit. Before column 8 stand seven one-byte units, so the offset is 7.
    QTest::newRow("invalid bytes count one each") << QByteArray("<p>a\xFF\xFE"
                                                                "b<zz>")
                                                  << qint64(8) << 1 << false << qsizetype(7);
    // The first two bytes begin a three-byte sequence that "x" breaks off. Each then counts as a
    // character, so column 3 is at offset 2.
    QTest::newRow("cut-off sequence counts by byte")
        << QByteArray("\xE2\x82x") << qint64(3) << 1 << false << qsizetype(2);
    QTest::newRow("tab is one character") << QByteArray("\t\t& x") << qint64(3) << 1 << false << qsizetype(2);
    // With stops every 8 columns, `<p>a` fills columns 1 to 4 and the tab leads to 9. The "b"
    // stands at 9, the next tab leads from 10 to 17, and `<zz>` starts there after 4 + 1 + 1 + 1 =
    // 7 bytes.
    QTest::newRow("tab stops every 8") << QByteArray("<p>a\tb\t<zz>") << qint64(17) << 8 << false << qsizetype(7);
    // The tab at column 4 leads to column 9, not 12. So "x" is column 9 and "y" column 10, which
    // is offset 5.
    QTest::newRow("tab moves to the next stop, not 8 on")
        << QByteArray("abc\txy") << qint64(10) << 8 << false << qsizetype(5);
    // On the first line the three bytes of the mark take up no column but do count in the offset:
    // column 4 is 3 + 3 = 6. On a later line the same bytes are one ordinary character.
    QTest::newRow("byte-order mark not counted")
        << QByteArray("\xEF\xBB\xBF<r>& x") << qint64(4) << 1 << true << qsizetype(6);
    QTest::newRow("mark counts on a later line")
        << QByteArray("\xEF\xBB\xBFx") << qint64(2) << 1 << false << qsizetype(3);
}

void TestValidation::columnOffset()
{
    QFETCH(QByteArray, line);
    QFETCH(qint64, column);
    QFETCH(int, tabWidth);
    QFETCH(bool, firstLine);
    // The leading `::` is needed, since inside this member the plain name would find the test slot
    // and not the function under test.
    QTEST(::columnOffset(line, column, tabWidth, firstLine), "offset");
}

void TestValidation::ordered()
{
    // Covers sorting by line and then column, trimming of messages and dropping of repeats. The
    // two equal "b" entries become one, while a different text at the same place is kept.
    const QList<Problem> reported = {
        { 9, 1, Severity::Warning, QStringLiteral("late, reported first\n") },
        { 2, 7, Severity::Error, QStringLiteral("b") },
        { 2, 3, Severity::Error, QStringLiteral("a") },
        { 2, 7, Severity::Error, QStringLiteral("b") },
        { 2, 7, Severity::Error, QStringLiteral("c, same place, other text") },
        { 0, 0, Severity::Warning, QStringLiteral(" before the first line ") },
        { 12, 0, Severity::Error, QStringLiteral("past the last line") },
    };
    const QList<Problem> expected = {
        { 1, 0, Severity::Warning, QStringLiteral("before the first line") },
        { 2, 3, Severity::Error, QStringLiteral("a") },
        { 2, 7, Severity::Error, QStringLiteral("b") },
        { 2, 7, Severity::Error, QStringLiteral("c, same place, other text") },
        { 9, 1, Severity::Warning, QStringLiteral("late, reported first") },
        { 10, 0, Severity::Error, QStringLiteral("past the last line") },
    };
    QCOMPARE(orderProblems(reported, 10), expected);
    QCOMPARE(orderProblems({ { 3, 0, Severity::Error, QStringLiteral("x") } }, 0).constFirst().line, 1);
}

void TestValidation::count()
{
    // Zero, one and many are worded differently, and large numbers have no digit grouping.
    QCOMPARE(problemCount(0), QStringLiteral("No problems found"));
    QCOMPARE(problemCount(1), QStringLiteral("1 problem"));
    QCOMPARE(problemCount(8662), QStringLiteral("8662 problems"));
}

// What the checker program writes comes back the same, messages with line ends, backslashes,
// blanks and letters of any script included.
void TestValidation::reportRoundTrip_data()
{
    QTest::addColumn<CheckerReport>("report");
    QTest::newRow("nothing found") << CheckerReport { true, 1, {} };
    QTest::newRow("each kind") << CheckerReport { false, 1,
        { { 1, 2, Severity::Info, QStringLiteral("i") }, { 3, 4, Severity::Warning, QStringLiteral("w") },
            { 5, 6, Severity::Error, QStringLiteral("e") } } };
    QTest::newRow("Tidy's columns, warnings and errors") << CheckerReport { false, 8,
        { { 8, 17, Severity::Warning, QStringLiteral("<zz> is not recognized!") },
            { 70007, 0, Severity::Error, QStringLiteral("no column") } } };
    // The message holds both a real line end and a backslash followed by "n", which must stay
    // distinct after encoding. The blank at its end must survive, and so must the empty message of
    // the last problem.
    QTest::newRow("line ends, backslashes, spaces and UTF-8 in a message") << CheckerReport { true, 1,
        { { 3, 1, Severity::Error, QStringLiteral("a\nb\\n c\r\n  d\\ ") },
            { 4, 2, Severity::Warning, QStringLiteral("été – 漢字 end") }, { 5, 0, Severity::Error, QString() } } };
}

void TestValidation::reportRoundTrip()
{
    QFETCH(CheckerReport, report);
    const QByteArray text = encodeReport(report);
    // Encoding gives one line per problem plus three: `dtd`, `tab` and `end`. A line end left
    // unescaped in a message would raise the count, so this also proves that messages stay on one
    // line.
    QCOMPARE(text.count('\n'), report.problems.size() + 3);
    const std::optional<CheckerReport> back = decodeReport(text);
    QVERIFY(back);
    QCOMPARE(*back, report);
}

// A report cut short (the checker was killed while writing) or holding something else is no report.
void TestValidation::reportNotWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    // A valid report to cut from. It ends in "end" and a line end, so chopping 4 bytes removes
    // that whole line and chopping 1 removes just the line end, which is required too.
    const QByteArray whole = encodeReport({ false, 8, { { 2, 3, Severity::Error, QStringLiteral("x") } } });
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut before the end line") << whole.chopped(4);
    QTest::newRow("cut within the end line") << whole.chopped(1);
    // The `end` line alone does not make a report whole: this problem has its line and column but
    // no kind, and one bad line rejects the entire report.
    QTest::newRow("cut within a problem, then an end") << QByteArray("dtd 0\ntab 8\nproblem 2 3\nend\n");
    QTest::newRow("a line of something else") << QByteArray("dtd 0\ntab 8\nSegmentation fault\nend\n");
    QTest::newRow("a kind that is none") << QByteArray("dtd 0\ntab 8\nproblem 2 3 fatal x\nend\n");
    QTest::newRow("a line that is no number") << QByteArray("dtd 0\ntab 8\nproblem two 3 error x\nend\n");
}

void TestValidation::reportNotWhole()
{
    QFETCH(QByteArray, text);
    QVERIFY(!decodeReport(text));
}

// The Nu Html Checker's JSON report: each message where it starts, errors, warnings (info of the
// warning kind) and plain info apart, the extract kept, a message without a place on line 1.
void TestValidation::nuReport_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<Problem>>("problems");
    QTest::newRow("no messages") << QByteArray(R"({"messages":[]})") << QList<Problem>();
    // The report gives no first line or column here, so the place is taken from `lastLine` and
    // `lastColumn`: 7 and 8.
    QTest::newRow("one line: the last line and column stand for the first")
        << QByteArray(
               R"({"messages":[{"type":"error","lastLine":7,"lastColumn":8,"message":"Style rule","extract":"p {"}]})")
        << QList<Problem> { { 7, 8, Severity::Error, QStringLiteral("Style rule"), QStringLiteral("p {") } };
    QTest::newRow("over lines: where it starts")
        << QByteArray(R"({"messages":[{"type":"info","subType":"warning","firstLine":1,"lastLine":2,)"
                      R"("firstColumn":16,"lastColumn":6,"message":"Consider \u201clang\u201d","extract":"a\nb"}]})")
        << QList<Problem> { { 1, 16, Severity::Warning, QStringLiteral("Consider “lang”"), QStringLiteral("a\nb") } };
    QTest::newRow("info, and a message about no place")
        << QByteArray(R"({"messages":[{"type":"info","lastLine":3,"firstColumn":1,"lastColumn":4,"message":"i"},)"
                      R"({"type":"non-document-error","subType":"io","message":"gone"}]})")
        << QList<Problem> { { 3, 1, Severity::Info, QStringLiteral("i") },
               { 1, 0, Severity::Error, QStringLiteral("gone") } };
}

void TestValidation::nuReport()
{
    QFETCH(QByteArray, json);
    const std::optional<QList<Problem>> problems = parseNuReport(json);
    // An empty list is a valid result that means nothing was found, so the optional is checked
    // before its content.
    QVERIFY(problems);
    QTEST(*problems, "problems");
}

void TestValidation::nuReportNotWhole()
{
    QVERIFY(!parseNuReport(QByteArray(R"({"messages":[{"type":"error")")));
    QVERIFY(!parseNuReport(QByteArray("<html>Service unavailable</html>")));
    // Well-formed JSON without a `messages` list is no report either. Taking it for an empty one
    // would show a document as free of problems when nothing was checked.
    QVERIFY(!parseNuReport(QByteArray(R"({"version":"1"})")));
}

// What php -l writes to its error output, with display_errors=stderr, into problems by line.
void TestValidation::phpLint_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QList<Problem>>("problems");
    QTest::newRow("no errors") << QByteArray("No syntax errors detected in Standard input code\n") << QList<Problem>();
    // The empty first line and the closing summary line yield no problem. The tail naming the
    // input is cut from the message and its number becomes the line; the column is 0 because the
    // output has none.
    QTest::newRow("parse error")
        << QByteArray("\nParse error: syntax error, unexpected variable \"$b\", expecting \",\" or \";\" in Standard "
                      "input code on line 3\nErrors parsing Standard input code\n")
        << QList<Problem> { { 3, 0, Severity::Error,
               QStringLiteral("Parse error: syntax error, unexpected variable \"$b\", expecting \",\" or \";\"") } };
    // The "PHP " in front is dropped and the two blanks after the colon become one, so both forms
    // of output read alike. A deprecation becomes a warning, a fatal error an error.
    QTest::newRow("logged form, fatal error and a deprecation")
        << QByteArray("PHP Fatal error:  Cannot redeclare A::f() in Standard input code on line 2\n"
                      "Deprecated: Old style in Standard input code on line 12\n")
        << QList<Problem> { { 2, 0, Severity::Error, QStringLiteral("Fatal error: Cannot redeclare A::f()") },
               { 12, 0, Severity::Warning, QStringLiteral("Deprecated: Old style") } };
}

void TestValidation::phpLint()
{
    QFETCH(QByteArray, output);
    // The result is a plain list, not an optional as from parseNuReport(), so output without a
    // recognized line simply gives an empty one.
    QTEST(parsePhpLint(output), "problems");
}

// No test here needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestValidation)
#include "tst_core_validation.moc"
