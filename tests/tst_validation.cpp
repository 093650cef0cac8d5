// Validate (F7) as a user meets it: small documents opened from files byte for byte, checked by
// the key, the results panel read back, problems clicked and stepped through, tabs switched; then
// a new run replacing the one under way. Java and php are not found here (the folders searched for
// them are empty), so HTML5 pages go to HTML Tidy, whose findings match its command line's.
#include "app/unit1.h"
#include "app/validationpanel.h"
#include "platform/checkertools.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/validator.h"
#include "tests/validationfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using S = QsciScintillaBase;

namespace
{
const QByteArray kStrictHead = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                               "<head>\n"
                               "<title>t</title>\n"
                               "</head>\n"
                               "<body>\n";
const QByteArray kEnd = "</body>\n</html>\n";
const QByteArray kHtml5Head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                              "<title>t</title>\n</head>\n<body>\n";

// Lines 7 to 11 of a strict page: an unescaped & on line 9, an unclosed <b> on line 10.
QByteArray ampersandAndUnclosed()
{
    return kStrictHead + "<p>a &amp; b</p>\n<div>\n<p>fish & chips</p>\n<p><b>x</p>\n</div>\n" + kEnd;
}

// Takes its text by value because replace() changes the array in place; the caller's bytes keep
// their LF ends.
QByteArray withBreaks(QByteArray text, const char *lineEnd)
{
    return text.replace("\n", lineEnd);
}
} // namespace

class TestValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fixture_data();
    void fixture();
    void templates_data();
    void templates();
    void sameAsTidyCommandLine_data();
    void sameAsTidyCommandLine();
    void withoutPhpOrJava_data();
    void withoutPhpOrJava();
    void problemMovesCaret();
    void stepThroughProblems();
    void outOfDateAfterEdit();
    void escapeClosesPanel();
    void resultsFollowTheirDocument();
    void longHeadingKeepsWindowWidth();
    void onlyPlainF7();
    void newRunReplacesOld();

private:
    QList<int> problemLines() const;
    QString firstMessage() const;

    ValidationFixture m_app;
    QTemporaryDir m_noTools;
};

void TestValidation::initTestCase()
{
    QVERIFY(m_noTools.isValid());
    setToolFolders({ m_noTools.path() });
}

void TestValidation::init()
{
    QVERIFY(m_app.start());
}

void TestValidation::cleanup()
{
    // stop() hands back a list of strings, and the case passes only when that list is empty.
    QCOMPARE(m_app.stop(), QStringList());
}

QList<int> TestValidation::problemLines() const
{
    QList<int> lines;
    for (int i = 0; i < m_app.panel()->Problems->topLevelItemCount(); ++i) {
        lines << m_app.panel()->Problems->topLevelItem(i)->text(0).toInt();
    }
    return lines;
}

QString TestValidation::firstMessage() const
{
    const QTreeWidgetItem *first = m_app.panel()->Problems->topLevelItem(0);
    // An empty list gives a null string, which still contains an empty search word. That lets rows
    // without problems go through the same message check as the others.
    return first ? first->text(3) : QString();
}

// A document, how the panel says it was checked, the lines its list starts with (all of them when
// `whole`), and a word of the first message.
void TestValidation::fixture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("firstWord");
    const QString strict = QStringLiteral("XHTML 1.0 Strict, validated against its DTD by libxml2.");
    const QString html5 = QStringLiteral("HTML5, checked by HTML Tidy (the Nu Html Checker needs Java");
    QTest::newRow("valid XHTML 1.0 Strict") << kStrictHead + "<p>a &amp; b</p>\n" + kEnd
                                            << strict + " No problems found." << QList<int>() << true << QString();
    QTest::newRow("unescaped & and unclosed element, on their lines")
        << ampersandAndUnclosed() << strict << QList<int> { 9, 10 } << false << "EntityRef";
    QTest::newRow("CR LF lines count as the editor's")
        << withBreaks(ampersandAndUnclosed(), "\r\n") << strict << QList<int> { 9, 10 } << false << "EntityRef";
    QTest::newRow("lone CR lines count as the editor's")
        << withBreaks(ampersandAndUnclosed(), "\r") << strict << QList<int> { 9, 10 } << false << "EntityRef";
    QTest::newRow("element the DTD does not allow there")
        << kStrictHead + "<p>a</p>\n<p><div>b</div></p>\n" + kEnd << strict + " 1 problem." << QList<int> { 8 } << true
        << "div";
    QTest::newRow("problem past line 70,000")
        << kStrictHead + QByteArray("<p>line</p>\n").repeated(70000) + "<p><div>b</div></p>\n" + kEnd
        << strict + " 1 problem." << QList<int> { 70007 } << true << "div";
    QTest::newRow("HTML5 image without alt")
        << kHtml5Head + "<img src=\"a.png\">\n" + kEnd << html5 << QList<int> { 8 } << true << "alt";
    QTest::newRow("empty document") << QByteArray() << "No document type declared: checked as HTML5 by HTML Tidy ("
                                    << QList<int> { 1 } << true << "title";
    QTest::newRow("HTML5 with NUL and invalid UTF-8") << kHtml5Head + QByteArray("<p>a\0b \xFF\xFE c</p>\n", 16) + kEnd
                                                      << html5 << QList<int> { 8, 8 } << true << "UTF-8";
    QTest::newRow("XHTML with NUL and invalid UTF-8")
        << kStrictHead + QByteArray("<p>a\0b</p>\n<p>\xFF\xFE</p>\n", 20) + kEnd << strict << QList<int> { 7 } << false
        << "0x0";
}

void TestValidation::fixture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, heading);
    QFETCH(QList<int>, lines);
    QFETCH(bool, whole);
    QFETCH(QString, firstWord);
    QVERIFY(m_app.open(bytes));
    QVERIFY(m_app.validate());
    // The heading is searched, not compared whole, since other text such as the file name can
    // stand around the expected part.
    QVERIFY2(m_app.panel()->Heading->text().contains(heading), qPrintable(m_app.panel()->Heading->text()));
    const QList<int> found = problemLines();
    QCOMPARE(whole ? found : found.mid(0, lines.size()), lines);
    QVERIFY2(firstMessage().contains(firstWord), qPrintable(firstMessage()));
}

// Each template as the New menu makes it: the XHTML ones report their meta line (it is not
// closed), the HTML 4.01 ones go by Tidy's rules, HTML5 has nothing to report.
void TestValidation::templates_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<QString>("firstWord");
    QTest::newRow("HTML5") << "MenuItem38"
                           << "HTML5, checked by HTML Tidy (" << 0 << QString();
    QTest::newRow("Default") << "MenuItem30"
                             << "XHTML 1.0 Transitional, validated against its DTD" << 5 << "meta";
    QTest::newRow("XHTML 1.0 Strict") << "MenuItem35"
                                      << "XHTML 1.0 Strict, validated against its DTD" << 5 << "meta";
    QTest::newRow("XHTML 1.1") << "MenuItem37"
                               << "XHTML 1.1, validated against its DTD" << 5 << "meta";
    QTest::newRow("XHTML Mobile: well-formedness only")
        << "MenuItem36"
        << "XHTML Mobile 1.0: its DTD is not available offline, so libxml2 checks well-formedness only." << 5 << "meta";
    QTest::newRow("HTML 4.01 Strict") << "MenuItem33"
                                      << "HTML 4.01, checked by HTML Tidy's own rules" << 3 << "title";
    QTest::newRow("HTML 4.01 Transitional")
        << "MenuItem32"
        << "HTML 4.01 Transitional, checked by HTML Tidy's own rules" << 3 << "title";
}

void TestValidation::templates()
{
    QFETCH(QString, item);
    QFETCH(QString, heading);
    QFETCH(int, firstLine);
    QFETCH(QString, firstWord);
    // The action is looked up by object name, so each row's `item` must name an action that exists
    // in the window.
    m_app.window()->findChild<QAction *>(item)->trigger();
    QVERIFY(m_app.validate());
    QVERIFY2(m_app.panel()->Heading->text().contains(heading), qPrintable(m_app.panel()->Heading->text()));
    if (firstLine == 0) {
        QCOMPARE(problemLines(), QList<int>());
    } else {
        // Has to come before constFirst(), which must not be called on an empty list.
        QVERIFY(!problemLines().isEmpty());
        QCOMPARE(problemLines().constFirst(), firstLine);
        QVERIFY2(firstMessage().contains(firstWord), qPrintable(firstMessage()));
    }
}

// Pages with obsolete and proprietary markup, attributes HTML5 does not allow and a table in a
// paragraph: the panel lists what `tidy -errors -q` prints for the same bytes, line for line.
void TestValidation::sameAsTidyCommandLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("HTML5 with obsolete elements and attributes") << kHtml5Head
            + "<center>x</center>\n<font color=red>y</font>\n<p align=\"left\">z</p>\n<img src=\"a.png\">\n"
            + "<table summary=\"s\"><tr><td>a</td></tr></table>\n" + kEnd;
    QTest::newRow("HTML 4.01 Strict with markup it lacks")
        << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
                      "<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<center>x</center>\n"
                      "<p><font color=red>y</font><zz>q</zz></p>\n<p>a\t<b>b</p>\n</body>\n</html>\n");
    QTest::newRow("HTML 4.01 Transitional with a proprietary attribute")
        << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                      "<title>t</title>\n</head>\n<body bgproperties=\"fixed\">\n<marquee>m</marquee>\n"
                      "<font color=red>y</font><img src=\"a.png\" align=\"middle\">\n</body>\n</html>\n");
}

void TestValidation::sameAsTidyCommandLine()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(m_app.open(bytes));
    QVERIFY(m_app.validate());
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"),
        { QStringLiteral("-errors"), QStringLiteral("-q"), m_app.filePath(QStringLiteral("page.html")) });
    QVERIFY2(tidy.waitForFinished(), "tidy, the command line of HTML Tidy, did not run (scripts/setup.sh installs it)");
    static const QRegularExpression kLine(QStringLiteral("^line (\\d+) column (\\d+) - (Warning|Error): (.*)$"));
    QStringList printed;
    const QStringList lines = QString::fromUtf8(tidy.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Its closing advice ("This document has errors that must be fixed before ...") is no report.
        const QRegularExpressionMatch m = kLine.match(line);
        if (!m.hasMatch()) {
            continue;
        }
        printed << m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3) + u' ' + m.captured(4);
    }
    QStringList listed;
    QTreeWidget *list = m_app.panel()->Problems;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        listed << item->text(0) + u' ' + item->text(1) + u' ' + item->text(2) + u' ' + item->text(3);
    }
    // Tidy's command line prints its reports in the order it makes them; the panel lists them by place.
    auto byPlace = [](QStringList texts) {
        std::stable_sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
            const QStringList x = a.split(u' ');
            const QStringList y = b.split(u' ');
            return x.at(0).toInt() != y.at(0).toInt() ? x.at(0).toInt() < y.at(0).toInt()
                                                      : x.at(1).toInt() < y.at(1).toInt();
        });
        return texts;
    };
    QVERIFY(printed.size() >= 3);
    QCOMPARE(listed, byPlace(printed));
}

// Without php, or without Java for the Nu Html Checker's style sheets, the panel says what is
// missing and how to get it, and lists nothing.
void TestValidation::withoutPhpOrJava_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("heading");
    QTest::newRow("PHP") << "page.php" << QByteArray("<?php echo $a ?>\n<?php if ( ?>\n")
                         << "page.php: PHP not checked: no php program was found; apt-get install php-cli brings it.";
    QTest::newRow("CSS") << "style.css" << QByteArray("p { colr: red }\n")
                         << "style.css: CSS not checked: the Nu Html Checker needs Java, and no java program was "
                            "found; apt-get install default-jre-headless brings it.";
}

void TestValidation::withoutPhpOrJava()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, heading);
    QVERIFY(m_app.open(bytes, name));
    QVERIFY(m_app.validate());
    QCOMPARE(m_app.panel()->Heading->text(), heading);
    QCOMPARE(problemLines(), QList<int>());
}

// A click on a problem, or Enter on it, puts the caret on its line and column (Tidy counts a tab
// up to the next multiple of 8) and the focus back in the document.
void TestValidation::problemMovesCaret()
{
    DocumentEditor *editor = m_app.open(kHtml5Head + "<p>a\tb\t<zz>c</zz></p>\n<img src=\"a.png\">\n" + kEnd);
    QVERIFY(editor);
    QVERIFY(m_app.validate());
    QTreeWidget *list = m_app.panel()->Problems;
    QTreeWidgetItem *unknown = nullptr;
    QTreeWidgetItem *noAlt = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        // Takes the first message about <zz> that also gives column 17, as the same element may be
        // named by other messages.
        if (!unknown && item->text(3).contains(QLatin1String("<zz>")) && item->text(1) == QLatin1String("17")) {
            unknown = item;
        }
        if (item->text(3).contains(QLatin1String("alt"))) {
            noAlt = item;
        }
    }
    QVERIFY(unknown && noAlt);
    const long line8 = editor->SendScintilla(S::SCI_POSITIONFROMLINE, 7UL);
    const long line9 = editor->SendScintilla(S::SCI_POSITIONFROMLINE, 8UL);

    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(unknown).center());
    QCOMPARE(editor->SendScintilla(S::SCI_GETCURRENTPOS), line8 + 7);
    QTRY_VERIFY(editor->hasFocus());

    list->setFocus();
    list->setCurrentItem(unknown);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentItem(), list->itemBelow(unknown));
    // Relies on the alt problem being below the <zz> one, since Down stops having an effect on the
    // last row.
    while (list->currentItem() != noAlt) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(editor->SendScintilla(S::SCI_GETCURRENTPOS), line9);
    QTRY_VERIFY(editor->hasFocus());
}

// The next and previous problem from the caret: forward through the list in its order (two on one
// line one after the other), round from the last to the first; backward from the start to the
// last; from a caret moved between problems, the ones on either side. The heading gives the
// problem's message, the list selects it, and the focus stays in the document.
void TestValidation::stepThroughProblems()
{
    const QByteArray page = kHtml5Head + "<p>a</p>\n<img src=\"a.png\">\n<p>b</p>\n"
        + "<zz>c</zz> <img src=\"b.png\">\n<p>d</p>\n<center>e</center>\n" + kEnd;
    DocumentEditor *editor = m_app.open(page);
    QVERIFY(editor);
    // Before any check F8 says there is nothing to go to.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F8);
    QCOMPARE(m_app.window()->StatusPanel[2]->text(), QStringLiteral("No problems listed: F7 validates the document"));
    QCOMPARE(editor->caretPosition(), 0);
    QVERIFY(m_app.validate());
    ValidationPanel *panel = m_app.panel();
    const QList<int> lines = problemLines();
    QVERIFY2(lines.size() >= 4 && lines.count(11) >= 2, qPrintable(QString::number(lines.size())));
    editor->setFocus();
    auto caretLine = [editor] {
        return static_cast<int>(editor->SendScintilla(
                   S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(editor->SendScintilla(S::SCI_GETCURRENTPOS))))
            + 1;
    };
    QTRY_VERIFY(editor->hasFocus());
    for (int i = 0; i <= lines.size(); ++i) {
        QTest::keyClick(editor, Qt::Key_F8);
        const int at = i % lines.size();
        QCOMPARE(caretLine(), lines.at(at));
        QCOMPARE(panel->Problems->currentItem(), panel->Problems->topLevelItem(at));
        const QString heading = panel->Heading->text();
        QVERIFY2(heading.startsWith(
                     QStringLiteral("Problem %1 of %2, line %3, ").arg(at + 1).arg(lines.size()).arg(lines.at(at)))
                && heading.contains(panel->Problems->topLevelItem(at)->text(3)),
            qPrintable(heading));
    }
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(caretLine(), lines.constLast());
    // On line 10, between the image of line 9 and the two problems of line 11.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 1; i < 10; ++i) {
        QTest::keyClick(editor, Qt::Key_Down);
    }
    QCOMPARE(caretLine(), 10);
    QTest::keyClick(editor, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(caretLine(), 9);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_F8);
    QCOMPARE(caretLine(), 11);
    QCOMPARE(panel->Problems->currentItem(), panel->Problems->topLevelItem(static_cast<int>(lines.indexOf(11))));
    QCOMPARE(editor->bytes(), page);
}

void TestValidation::outOfDateAfterEdit()
{
    DocumentEditor *editor = m_app.open(ampersandAndUnclosed());
    QVERIFY(editor);
    QVERIFY(m_app.validate());
    const QString checked = m_app.panel()->Heading->text();
    QVERIFY(!checked.contains(QLatin1String("Out of date")));
    editor->setFocus();
    // Typing at the very end leaves the problem lines where they were, so the old list can still
    // be compared with 9 and 10.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_X);
    QVERIFY(m_app.panel()->Heading->text().startsWith(QLatin1String("Out of date")));
    // The old heading has to survive whole behind the warning, and the old problems stay listed
    // until the next check.
    QVERIFY(m_app.panel()->Heading->text().endsWith(checked));
    QCOMPARE(problemLines().mid(0, 2), QList<int>({ 9, 10 }));
    QVERIFY(m_app.validate());
    QCOMPARE(m_app.panel()->Heading->text(), checked);
}

void TestValidation::escapeClosesPanel()
{
    DocumentEditor *editor = m_app.open(ampersandAndUnclosed());
    QVERIFY(editor);
    QVERIFY(m_app.validate());
    // The check itself moves the focus to the results, so Escape works without a click first.
    QVERIFY(m_app.panel()->Problems->hasFocus());
    QTest::keyClick(m_app.panel()->Problems, Qt::Key_Escape);
    QVERIFY(!m_app.panel()->isVisible());
    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(editor->bytes(), ampersandAndUnclosed());
}

// Each document keeps the results of its own check: Ctrl+Tab to another tab shows that tab's
// results, or no panel when it was never checked; Escape drops the results of its document only.
void TestValidation::resultsFollowTheirDocument()
{
    DocumentEditor *a = m_app.open(ampersandAndUnclosed(), QStringLiteral("a.html"));
    QVERIFY(a);
    QVERIFY(m_app.validate());
    DocumentEditor *b = m_app.open(kHtml5Head + "<img src=\"a.png\">\n" + kEnd, QStringLiteral("b.html"));
    QVERIFY(b);
    QVERIFY(!m_app.panel()->isVisible());
    QVERIFY(m_app.validate());
    DocumentEditor *c = m_app.open(kHtml5Head + kEnd, QStringLiteral("c.html"));
    QVERIFY(c);
    QVERIFY(!m_app.panel()->isVisible());
    // Ctrl+Tab, from wherever the focus is, until `editor`'s tab is the active one.
    auto goTo = [this](DocumentEditor *editor) {
        // At most one step per tab, so a key that fails to switch ends in a false result, not in
        // an endless loop.
        for (int i = 0; i < m_app.tabs()->count() && m_app.editor() != editor; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        }
        return m_app.editor() == editor;
    };
    // Compares the whole list, which suits b.html with its single problem. For a.html only the
    // first two lines are compared instead.
    auto shows = [this](const char *name, const QList<int> &lines) {
        return m_app.panel()->isVisible() && m_app.panel()->Heading->text().startsWith(QLatin1String(name))
            && problemLines() == lines;
    };
    QVERIFY(goTo(a));
    QVERIFY2(m_app.panel()->isVisible() && m_app.panel()->Heading->text().startsWith(QLatin1String("a.html")),
        qPrintable(m_app.panel()->Heading->text()));
    QCOMPARE(problemLines().mid(0, 2), QList<int>({ 9, 10 }));
    QVERIFY(goTo(b));
    QVERIFY2(shows("b.html", { 8 }), qPrintable(m_app.panel()->Heading->text()));
    QVERIFY(goTo(c));
    QVERIFY(!m_app.panel()->isVisible());
    QVERIFY(goTo(a));
    QCOMPARE(problemLines().mid(0, 2), QList<int>({ 9, 10 }));
    m_app.panel()->Problems->setFocus();
    QTest::keyClick(m_app.panel()->Problems, Qt::Key_Escape);
    QVERIFY(!m_app.panel()->isVisible());
    // Both tabs are visited again: b.html must still have its results, while a.html, whose panel
    // was closed, must come back without one.
    QVERIFY(goTo(b));
    QVERIFY2(shows("b.html", { 8 }), qPrintable(m_app.panel()->Heading->text()));
    QVERIFY(goTo(a));
    QVERIFY(!m_app.panel()->isVisible());
}

// A heading longer than the window is cut, not made room for.
void TestValidation::longHeadingKeepsWindowWidth()
{
    const int before = m_app.window()->minimumSizeHint().width();
    QVERIFY(m_app.open(ampersandAndUnclosed(), QString(200, u'n') + QStringLiteral(".html")));
    QVERIFY(m_app.validate());
    // Makes sure the heading really is wider than the window; otherwise the unchanged minimum
    // width below would prove nothing. text() still returns the full heading, so the cut affects
    // only what is drawn.
    QVERIFY(m_app.panel()->Heading->fontMetrics().horizontalAdvance(m_app.panel()->Heading->text())
        > m_app.window()->width());
    QCOMPARE(m_app.window()->minimumSizeHint().width(), before);
}

// F7 alone is Validate; with Ctrl or Shift it is not, and it never reaches the text.
void TestValidation::onlyPlainF7()
{
    DocumentEditor *editor = m_app.open(ampersandAndUnclosed());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_F7, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_F7, Qt::ShiftModifier);
    // Allows for a null panel, as no check has run yet in this case.
    QVERIFY(!m_app.panel() || !m_app.panel()->isVisible());
    QVERIFY(m_app.validate());
    QCOMPARE(editor->bytes(), ampersandAndUnclosed());
}

// A second run started while the first is under way replaces it: only the second's report comes.
void TestValidation::newRunReplacesOld()
{
    ValidationRunner runner;
    QSignalSpy reports(&runner, &ValidationRunner::finished);
    // Half a million paragraphs, about 4.5 MB, give the first run enough work to be still under
    // way when the second starts.
    const QByteArray large = kHtml5Head + QByteArray("<p>x</p>\n").repeated(500000) + kEnd;
    const QByteArray small = kHtml5Head + "<img src=\"a.png\">\n" + kEnd;
    runner.start(large, planValidation(large, QStringLiteral("html")));
    const qint64 first = runner.checkerId();
    QVERIFY(first > 0);
    runner.start(small, planValidation(small, QStringLiteral("html")));
    // Checked with no wait, so start() must have ended the old process before returning. It must
    // also have been reaped, because a zombie keeps its /proc entry.
    QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(first)));
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, ValidationFixture::kCheckTimeoutMs);
    QVERIFY(!runner.isRunning());
    // Counted again once the runner is idle, so that a late report from the first run would show.
    QCOMPARE(reports.size(), 1);
    const auto report = reports.constFirst().constFirst().value<ValidationReport>();
    QCOMPARE(report.problems.size(), 1);
    QCOMPARE(report.problems.constFirst().line, 8);
}

QTEST_MAIN(TestValidation)
#include "tst_validation.moc"
