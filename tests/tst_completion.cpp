/*
 * Types text and keys into the main window's editor and checks which completion lists open and
 * what the document then holds. In the table-driven tests a new document is opened with a syntax
 * and a starting text, the caret goes to its end, and type() plays the steps one after another.
 * Choosing from a list waits until Scintilla reports it open, since lists can appear only after
 * events have run. Results are read from the document's bytes, so whatever a choice inserts around
 * the name is checked too.
 */
#include "core/completiondata.h"
#include "tests/mainwindowfixture.h"

#include <QFile>
#include <QTest>
#include <QToolTip>

using S = QsciScintillaBase;

namespace
{
// A step typed into the editor: text, or one of these keys.
const QString kEnter = QStringLiteral("<Enter>");
const QString kTab = QStringLiteral("<Tab>");
const QString kEscape = QStringLiteral("<Escape>");
const QString kAsk = QStringLiteral("<Ctrl+Space>");
const QString kDoctype = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n");
}

// Completion lists in the main window, typed into as a user types: each row's steps are typed
// (letters one key at a time), then the document's bytes are compared.
class TestCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row, not just every function, so each
    // row gets a freshly started window and no text or open list carries over.
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { QCOMPARE(m_app.stop(), QStringList()); }
    void typed_data();
    void typed();
    void listShownFollowsTyping();
    void noListInCommentsAndStrings_data();
    void noListInCommentsAndStrings();

private:
    void type(const QString &step);
    // Scintilla answers SCI_AUTOCACTIVE with non-zero while its list is on screen.
    bool listShown() const { return m_app.editor()->SendScintilla(S::SCI_AUTOCACTIVE) != 0; }
    MainWindowFixture m_app;
};

// The QTRY checks in here return from type() alone when they fail, so a caller playing several
// steps must look at currentTestFailed() itself.
void TestCompletion::type(const QString &step)
{
    DocumentEditor *editor = m_app.editor();
    if (step == kEnter || step == kTab) {
        // Without an open list Enter or Tab would go into the document as an ordinary key, so the
        // list has to be there first. The document's bytes are the failure message.
        QTRY_VERIFY2(listShown(), qPrintable(QString::fromUtf8(editor->bytes())));
        QTest::keyClick(editor, step == kEnter ? Qt::Key_Return : Qt::Key_Tab);
    } else if (step == kEscape) {
        QTRY_VERIFY(listShown());
        QTest::keyClick(editor, Qt::Key_Escape);
    } else if (step == kAsk) {
        // No wait for a list here: some callers ask precisely where none may open.
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    } else {
        for (const QChar c : step) {
            // A newline in a text step is Return pressed without waiting for a list, unlike
            // kEnter, which insists on one.
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(editor, Qt::Key_Return);
            } else {
                QTest::keyClick(editor, c.toLatin1());
            }
        }
    }
    // A list that opens after a choice opens once the event loop has run.
    QCoreApplication::processEvents();
}

void TestCompletion::typed_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("start"); // the document before typing; the caret at its end
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("element taken with Enter")
        << "html" << QString() << QStringList { "<in", kEnter } << QByteArray("<input");
    QTest::newRow("element taken with Tab")
        << "html" << QString() << QStringList { "<blockq", kTab } << QByteArray("<blockquote");
    // The steps hold no quotes: choosing the attribute supplies them with the caret between, and
    // after "checkbox" is chosen the typed ">" must land behind the closing one.
    QTest::newRow("attribute, then a value inside its quotes")
        << "html" << QString() << QStringList { "<input ty", kEnter, "chec", kEnter, ">" }
        << QByteArray("<input type=\"checkbox\">");
    QTest::newRow("value typed into quotes")
        << "html" << QString("<a ") << QStringList { "target='_b", kTab } << QByteArray("<a target='_blank");
    QTest::newRow("Escape leaves the list and the text")
        << "html" << QString() << QStringList { "<sp", kEscape, "x" } << QByteArray("<spx");
    QTest::newRow("Ctrl+Space in a start tag") << "html" << QString("<textarea ") << QStringList { kAsk, "rea", kEnter }
                                               << QByteArray("<textarea readonly=\"\"");
    QTest::newRow("HTML5 has no center") << "html" << QString() << QStringList { "<cen", kAsk, "t" }
                                         << QByteArray("<cent");
    QTest::newRow("XHTML Transitional takes its DTD's elements")
        << "html" << kDoctype << QStringList { "<cen", kEnter } << (kDoctype + "<center").toUtf8();
    // The colon and space come from choosing the property: "disp" becomes "display: ", "fle"
    // becomes "flex", and only the semicolon is typed.
    QTest::newRow("CSS property, colon, value")
        << "css" << QString("p {\n  ") << QStringList { "disp", kEnter, "fle", kEnter, ";" }
        << QByteArray("p {\n  display: flex;");
    QTest::newRow("CSS pseudo-class and at-rule")
        << "css" << QString() << QStringList { "a:foc", kEnter, " {}\n@med", kTab } << QByteArray("a:focus {}\n@media");
    QTest::newRow("style element") << "html" << QString("<style>b { ") << QStringList { "font-w", kEnter, "bo", kEnter }
                                   << QByteArray("<style>b { font-weight: bold");
    QTest::newRow("style attribute") << "html" << QString("<p style=\"") << QStringList { "te", kTab }
                                     << QByteArray("<p style=\"text-align: ");
    // The name offered is not from a fixed table: $total stands in the starting text, and "$to"
    // completes to it.
    QTest::newRow("PHP variable used before")
        << "php" << QString("<?php\n$total = 1;\n") << QStringList { "echo $to", kEnter }
        << QByteArray("<?php\n$total = 1;\necho $total");
    // Return right after "<?php" must give a new line and not choose something from a list.
    QTest::newRow("PHP block opened, then a new line")
        << "php" << QString("<p>\n") << QStringList { "<?php\n" } << QByteArray("<p>\n<?php\n");
    QTest::newRow("PHP function") << "php" << QString("<?php\n") << QStringList { "str_repl", kEnter, "(" }
                                  << QByteArray("<?php\nstr_replace(");
}

void TestCompletion::typed()
{
    QFETCH(QString, syntax);
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, expected);
    NewDocument(start.toUtf8(), QString(), syntax);
    QTRY_VERIFY(m_app.editor()->hasFocus());
    m_app.editor()->SendScintilla(S::SCI_DOCUMENTEND);
    for (const QString &step : steps) {
        type(step);
        // Stops at the first failed step, as later keys would go to an editor in an unexpected
        // state.
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QCOMPARE(m_app.editor()->bytes(), expected);
}

// The list holds only what matches the name typed so far, and goes when nothing does.
void TestCompletion::listShownFollowsTyping()
{
    DocumentEditor *editor = m_app.editor();
    type(QStringLiteral("<s"));
    QTRY_VERIFY(listShown());
    auto first = [editor] {
        // Scintilla writes the entry's text with a terminating NUL into this buffer, so entries
        // must stay under 256 bytes; constData() then cuts the copy at that NUL.
        QByteArray item(256, '\0');
        editor->SendScintilla(S::SCI_AUTOCGETCURRENTTEXT, 0UL, item.data());
        return QByteArray(item.constData());
    };
    type(QStringLiteral("tr"));
    QVERIFY(listShown());
    QCOMPARE(first(), QByteArray("strong"));
    // Beside the list, the data's description of the current name.
    QFile data(QStringLiteral(":/typing/html.txt"));
    QVERIFY(data.open(QIODevice::ReadOnly));
    QString description;
    for (const CompletionEntry &e : parseCompletionTable(data.readAll()).elements) {
        description = e.name == QLatin1String("strong") ? e.description : description;
    }
    // An empty description would equal the text of a tooltip that is not shown, and the next
    // comparison would pass without proving anything.
    QVERIFY(!description.isEmpty());
    QTRY_COMPARE(QToolTip::text(), description);
    type(QStringLiteral("z"));
    QVERIFY(!listShown());
    QCOMPARE(editor->bytes(), QByteArray("<strz"));
}

void TestCompletion::noListInCommentsAndStrings_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("start");

    // Each start leaves its string or comment open, so what is typed at the end falls inside it.
    QTest::newRow("PHP string") << "php" << QString("<?php\necho 'Your ");
    QTest::newRow("PHP comment") << "php" << QString("<?php\n// the ");
    QTest::newRow("CSS comment") << "css" << QString("p {\n  /* ");
}

// Words typed in a comment or a string are prose: no list opens, typed or asked for.
void TestCompletion::noListInCommentsAndStrings()
{
    QFETCH(QString, syntax);
    QFETCH(QString, start);
    NewDocument(start.toUtf8(), QString(), syntax);
    QTRY_VERIFY(m_app.editor()->hasFocus());
    m_app.editor()->SendScintilla(S::SCI_DOCUMENTEND);
    // In plain PHP code these letters begin function names such as str_replace, so it is the
    // surrounding string or comment that must keep the list away.
    type(QStringLiteral("str"));
    QVERIFY(!listShown());
    type(kAsk);
    QVERIFY(!listShown());
    type(QStringLiteral("\n"));
    // Only the start and the three letters are compared, leaving out whatever Return adds after
    // them: the CSS row's start has 9 characters, so 12 bytes count. This relies on the starts
    // being ASCII, one byte for each character.
    QCOMPARE(m_app.editor()->bytes().left(start.size() + 3), (start + QStringLiteral("str")).toUtf8());
}

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
