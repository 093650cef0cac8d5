// Validate with the checkers that run beside the editor, as a user meets them: the Nu Html Checker
// on HTML5 pages (their style blocks and attributes too) and style sheets, php -l on PHP
// documents; the panel against the checker's own command line; a missing jar; a checker that
// dies, hangs or fails to start, and the next F7 after it; and no request leaving the machine.
// One service serves the whole test, as it serves the whole program.
#include "app/validationpanel.h"
#include "platform/checkertools.h"
#include "platform/documenteditor.h"
#include "platform/nuservice.h"
#include "platform/validator.h"
#include "tests/validationfixture.h"

#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <csignal>

namespace
{
const QByteArray kHead = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>t</title>\n</head>\n<body>\n";
const QByteArray kEnd = "</body>\n</html>\n";

// "line column kind message", the way both the panel and the command line can be read.
QString row(const QString &line, const QString &column, const QString &kind, const QString &message)
{
    return line + u' ' + column + u' ' + kind + u' ' + message;
}

QStringList byPlace(QStringList rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
        const QStringList x = a.split(u' ');
        const QStringList y = b.split(u' ');
        return x.at(0).toInt() != y.at(0).toInt() ? x.at(0).toInt() < y.at(0).toInt()
                                                  : x.at(1).toInt() < y.at(1).toInt();
    });
    return rows;
}

bool groupAlive(qint64 group)
{
    return group > 0 && ::kill(-static_cast<pid_t>(group), 0) == 0;
}
} // namespace

class TestNuChecker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void findings_data();
    void findings();
    void sameAsCommandLine();
    void problemMovesCaret();
    void missingJar();
    void killedMidCheck();
    void editStopsCheck();
    void failingService_data();
    void failingService();
    void nothingLeavesTheMachine();

private:
    QStringList listed() const;
    ValidationRunner *runner() const { return m_app.panel()->findChild<ValidationRunner *>(); }

    ValidationFixture m_app;
};

void TestNuChecker::initTestCase()
{
    QVERIFY2(nuMissing().isEmpty(), qPrintable(nuMissing()));
    QVERIFY2(!findTool(QStringLiteral("php")).isEmpty(), "no php (scripts/setup.sh installs php-cli)");
}

void TestNuChecker::init()
{
    QVERIFY(m_app.start());
}

void TestNuChecker::cleanup()
{
    setToolFolders({});
    setNuJar(QString());
    QCOMPARE(m_app.stop(), QStringList());
}

QStringList TestNuChecker::listed() const
{
    QStringList rows;
    const QTreeWidget *list = m_app.panel()->Problems;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << row(item->text(0), item->text(1), item->text(2), item->text(3));
    }
    return rows;
}

// A page or style sheet, how the heading its check gives begins, and its first problem's line, kind
// and a word of its message (line 0: none listed).
void TestNuChecker::findings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("word");
    const QString nu = QStringLiteral("HTML5, checked by the Nu Html Checker.");
    QTest::newRow("HTML5, clean") << "page.html" << kHead + "<p>a</p>\n" + kEnd << nu + " No problems found." << 0
                                  << QString() << QString();
    QTest::newRow("HTML5, obsolete element")
        << "page.html" << kHead + "<p>a</p>\n<center>b</center>\n" + kEnd << nu + " 1 problem." << 9 << "Error"
        << "obsolete";
    QTest::newRow("HTML5, image without alt, CR LF lines")
        << "page.html" << QByteArray(kHead + "<p>a</p>\n\n<img src=\"a.png\">\n" + kEnd).replace("\n", "\r\n")
        << nu + " 1 problem." << 10 << "Error"
        << "alt";
    QTest::newRow("HTML5, a style attribute checked as CSS")
        << "page.html" << kHead + "<p style=\"colr: red\">a</p>\n" + kEnd << nu + " 1 problem." << 8 << "Error"
        << "colr";
    QTest::newRow("HTML5, a style block checked as CSS")
        << "page.html"
        << QByteArray(kHead).replace("</head>", "<style>\np { color: red }\nh1 { widht: 2px }\n</style>\n</head>")
            + "<p>a</p>\n" + kEnd
        << nu + " 1 problem." << 8 << "Error"
        << "widht";
    QTest::newRow("no document type") << "page.html" << QByteArray("<title>t</title>\n<p>a</p>\n")
                                      << "No document type declared: checked as HTML5 by the Nu Html Checker." << 1
                                      << "Error"
                                      << "doctype";
    QTest::newRow("HTML5 without a language: a warning")
        << "page.html" << QByteArray(kHead).replace(" lang=\"en\"", "") + "<p>a</p>\n" + kEnd << nu + " 1 problem." << 1
        << "Warning"
        << "lang";
    QTest::newRow("style sheet, clean") << "style.css" << QByteArray("p {\n  color: red;\n}\n")
                                        << "CSS, checked by the Nu Html Checker. No problems found." << 0 << QString()
                                        << QString();
    QTest::newRow("style sheet, unknown property")
        << "style.css" << QByteArray("p {\n  color: red;\n  colr: blue;\n}\n")
        << "CSS, checked by the Nu Html Checker. 1 problem." << 3 << "Error"
        << "colr";
    QTest::newRow("PHP, clean") << "page.php" << QByteArray("<?php\necho 'a';\n?>\n<p>b</p>\n")
                                << "PHP, syntax checked by php -l. No problems found." << 0 << QString() << QString();
    QTest::newRow("PHP, parse error") << "page.php" << QByteArray("<?php\n$a = 1;\necho $a\n$b = 2;\n?>\n")
                                      << "PHP, syntax checked by php -l. 1 problem." << 4 << "Error"
                                      << "syntax error";
}

void TestNuChecker::findings()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, heading);
    QFETCH(int, line);
    QFETCH(QString, kind);
    QFETCH(QString, word);
    QVERIFY(m_app.open(bytes, name));
    QVERIFY(m_app.validate());
    QVERIFY2(m_app.panel()->Heading->text().startsWith(name + QStringLiteral(": ") + heading),
        qPrintable(m_app.panel()->Heading->text()));
    const QTreeWidget *list = m_app.panel()->Problems;
    if (line == 0) {
        QCOMPARE(list->topLevelItemCount(), 0);
        return;
    }
    QVERIFY(list->topLevelItemCount() > 0);
    const QTreeWidgetItem *first = list->topLevelItem(0);
    QCOMPARE(first->text(0).toInt(), line);
    QCOMPARE(first->text(2), kind);
    QVERIFY2(first->text(3).contains(word), qPrintable(first->text(3)));
    // The Nu Html Checker quotes the text around each problem; php -l does not.
    QCOMPARE(first->text(4).isEmpty(), name.endsWith(QLatin1String(".php")));
}

// F7 lists what `java -jar vnu.jar --format gnu` prints for the same file, message for message.
void TestNuChecker::sameAsCommandLine()
{
    const QByteArray page = QByteArray(kHead).replace(" lang=\"en\"", "")
        + "<center>a</center>\n<font color=red>b</font>\n<p>c\t<zz>d</zz> caf\xC3\xA9 <img src=\"a.png\"></p>\n"
          "<table><tr><td>e</td></tr></table><p style=\"colr: red\">f</p>\n<ul><p>g</p></ul>\n"
        + kEnd;
    QVERIFY(m_app.open(page));
    QVERIFY(m_app.validate());
    QProcess vnu;
    vnu.start(findTool(QStringLiteral("java")),
        { QStringLiteral("-jar"), nuJar(), QStringLiteral("--format"), QStringLiteral("gnu"),
            m_app.filePath(QStringLiteral("page.html")) });
    QVERIFY(vnu.waitForFinished(ValidationFixture::kCheckTimeoutMs));
    static const QRegularExpression kLine(
        QStringLiteral("^\"[^\"]*\":(\\d+)\\.(\\d+)-\\d+\\.\\d+: (error|info warning|info): (.*)$"));
    QStringList printed;
    const QStringList lines = QString::fromUtf8(vnu.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = kLine.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const QString kind = m.captured(3) == QLatin1String("error") ? QStringLiteral("Error")
            : m.captured(3) == QLatin1String("info")                 ? QStringLiteral("Info")
                                                                     : QStringLiteral("Warning");
        printed << row(m.captured(1), m.captured(2), kind, m.captured(4));
    }
    QVERIFY(printed.size() >= 6);
    QCOMPARE(listed(), byPlace(printed));
}

// The Nu Html Checker counts a tab, and a letter of several bytes, as one column: Enter on its
// problem puts the caret on the element it names.
void TestNuChecker::problemMovesCaret()
{
    const QByteArray line = "<p>\t\xE6\xBC\xA2"
                            "caf\xC3\xA9<zz>x</zz></p>\n";
    DocumentEditor *editor = m_app.open(kHead + line + kEnd);
    QVERIFY(editor);
    QVERIFY(m_app.validate());
    QTreeWidget *list = m_app.panel()->Problems;
    QTreeWidgetItem *unknown = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !unknown; ++i) {
        if (list->topLevelItem(i)->text(3).contains(QStringLiteral("“zz”"))) {
            unknown = list->topLevelItem(i);
        }
    }
    QVERIFY(unknown);
    QCOMPARE(unknown->text(0), QStringLiteral("8"));
    list->setCurrentItem(unknown);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(editor->bytesRange(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), editor->length()),
        QByteArray(line.mid(line.indexOf("<zz>")) + kEnd));
}

// Without its jar, F7 checks an HTML5 page with HTML Tidy and says why; a style sheet is not checked.
void TestNuChecker::missingJar()
{
    setNuJar(m_app.filePath(QStringLiteral("vnu.jar")));
    const QString why = QStringLiteral("the Nu Html Checker's vnu.jar is not installed beside the program; "
                                       "scripts/setup.sh fetches it for the build");
    QVERIFY(m_app.open(kHead + "<img src=\"a.png\">\n" + kEnd));
    QVERIFY(m_app.validate());
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("page.html: HTML5, checked by HTML Tidy (%1). 1 problem.").arg(why));
    QVERIFY(listed().constFirst().startsWith(QLatin1String("8 1 Warning <img> lacks \"alt\"")));
    QVERIFY(m_app.open("p { colr: red }\n", QStringLiteral("style.css")));
    QVERIFY(m_app.validate());
    QCOMPARE(m_app.panel()->Heading->text(), QStringLiteral("style.css: CSS not checked: %1.").arg(why));
}

// The service killed while it checks a large page: the panel gives the reason, and the next F7
// starts a new service that checks as before.
void TestNuChecker::killedMidCheck()
{
    QVERIFY(m_app.open(kHead + "<p>a</p>\n" + kEnd, QStringLiteral("small.html")));
    QVERIFY(m_app.validate());
    const qint64 first = NuService::instance()->processId();
    QVERIFY(first > 0);
    DocumentEditor *large
        = m_app.open(kHead + QByteArray("<p>x <b>y</b> z</p>\n").repeated(100000) + kEnd, QStringLiteral("large.html"));
    QVERIFY(large);
    QTest::keyClick(large, Qt::Key_F7);
    QVERIFY(m_app.panel()->isChecking());
    QCOMPARE(::kill(static_cast<pid_t>(first), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.panel()->isChecking(), ValidationFixture::kCheckTimeoutMs);
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("large.html: The check failed: the Nu Html Checker ended with signal 9 (Killed); the next F7 "
                       "starts it again."));
    QVERIFY(!groupAlive(first));

    QVERIFY(m_app.open(kHead + "<center>b</center>\n" + kEnd, QStringLiteral("again.html")));
    QTest::keyClick(m_app.editor(), Qt::Key_F7);
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("again.html: Starting the Nu Html Checker, which takes a few seconds…"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.panel()->isChecking(), ValidationFixture::kCheckTimeoutMs);
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("again.html: HTML5, checked by the Nu Html Checker. 1 problem."));
    QVERIFY(NuService::instance()->processId() != first);
}

// Typing into a page while the service checks it stops that check and marks the list out of date;
// the service stays, and the next F7 checks the new text.
void TestNuChecker::editStopsCheck()
{
    DocumentEditor *editor
        = m_app.open(kHead + QByteArray("<p>x <b>y</b> z</p>\n").repeated(100000) + kEnd, QStringLiteral("large.html"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_F7);
    QVERIFY(m_app.panel()->isChecking());
    const qint64 service = NuService::instance()->processId();
    QVERIFY(service > 0);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Less);
    QVERIFY(!m_app.panel()->isChecking());
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("Out of date: the document has changed since it was checked; press F7 to check it again. "
                       "large.html: The check stopped: the document changed while it ran."));
    QVERIFY(m_app.validate());
    QVERIFY2(
        m_app.panel()->Heading->text().startsWith(QLatin1String("large.html: HTML5, checked by the Nu Html Checker.")),
        qPrintable(m_app.panel()->Heading->text()));
    // What was typed, after the end of the page, is among the problems.
    const QTreeWidget *list = m_app.panel()->Problems;
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(list->topLevelItem(list->topLevelItemCount() - 1)->text(0).toLongLong(), editor->bytes().count('\n') + 1);
    QCOMPARE(NuService::instance()->processId(), service);
}

// A Java that never opens the service, that ends at once or that cannot be started: the check is
// stopped after its time, or reported with what the program or the system said, the program is
// gone, and with the real Java back the next F7 checks.
void TestNuChecker::failingService_data()
{
    QTest::addColumn<QByteArray>("java");
    QTest::addColumn<QString>("heading");
    QTest::newRow("hangs") << QByteArray("#!/bin/sh\nexec sleep 600")
                           << "page.html: The check stopped: no report came within 2 s. The Nu Html Checker was "
                              "stopped; the next F7 starts it again.";
    QTest::newRow("ends at once") << QByteArray(
        "#!/bin/sh\necho 'Error: Could not find or load main class' >&2; exit 1")
                                  << "page.html: The check failed: the Nu Html Checker ended with exit code 1 (Error: "
                                     "Could not find or load main class); the next F7 starts it again.";
    QTest::newRow("cannot be started") << QByteArray("#!/nonexistent/interpreter")
                                       << "page.html: The check failed: Java could not be started for the Nu Html "
                                          "Checker: execvp: No such file or directory";
}

void TestNuChecker::failingService()
{
    QFETCH(QByteArray, java);
    QFETCH(QString, heading);
    QTemporaryDir tools;
    QFile script(tools.filePath(QStringLiteral("java")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(java + '\n');
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(m_app.open(kHead + "<p>a</p>\n" + kEnd));
    QVERIFY(m_app.validate());
    NuService::instance()->stop(QStringLiteral("stopped by the test"));
    setToolFolders({ tools.path(), QStringLiteral("/usr/bin"), QStringLiteral("/bin") });
    runner()->setChecker(checkerProgram(), CheckerLimits { 1024LL * 1024 * 1024, 600, 1 });
    QTest::keyClick(m_app.editor(), Qt::Key_F7);
    const qint64 fake = NuService::instance()->processId();
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.panel()->isChecking(), ValidationFixture::kCheckTimeoutMs);
    QCOMPARE(m_app.panel()->Heading->text(), heading);
    QTRY_VERIFY(!groupAlive(fake));

    setToolFolders({});
    runner()->setChecker(checkerProgram(), std::nullopt);
    QVERIFY(m_app.validate());
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("page.html: HTML5, checked by the Nu Html Checker. No problems found."));
}

// A page whose style sheets, scripts, images, frames and imports name a server of the test: the
// check asks it for nothing. Nor does the service fetch a page when asked to: Java refuses it
// even the look-up of the name.
void TestNuChecker::nothingLeavesTheMachine()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray at = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    const QByteArray links = "<link rel=\"stylesheet\" href=\"" + at + "/a.css\">\n<script src=\"" + at
        + "/a.js\"></script>\n<style>@import url(" + at + "/b.css);</style>\n</head>";
    const QByteArray page = QByteArray(kHead).replace("</head>", links) + "<img src=\"" + at
        + "/a.png\" alt=\"a\">\n<iframe src=\"" + at + "/f.html\"></iframe>\n<object data=\"" + at
        + "/o.svg\"></object>\n<p style=\"background: url(" + at + "/c.png)\">a</p>\n" + kEnd;
    QVERIFY(m_app.open(page));
    QVERIFY(m_app.validate());
    QVERIFY2(
        m_app.panel()->Heading->text().startsWith(QLatin1String("page.html: HTML5, checked by the Nu Html Checker.")),
        qPrintable(m_app.panel()->Heading->text()));

    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    const QUrl ask(QStringLiteral("http://127.0.0.1:%1/?out=json&doc=http%3A%2F%2Fchecker-fetch-test.invalid%2F")
                       .arg(NuService::instance()->port()));
    QNetworkReply *reply = network.get(QNetworkRequest(ask));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), ValidationFixture::kCheckTimeoutMs);
    const QByteArray answer = reply->readAll();
    delete reply;
    QVERIFY2(answer.contains("access denied") && answer.contains("SocketPermission"), answer.constData());
    QTest::qWait(500);
    QVERIFY(!server.hasPendingConnections());
}

QTEST_MAIN(TestNuChecker)
#include "tst_nuchecker.moc"
