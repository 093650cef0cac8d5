// Validate's checker program as a user meets it: hostile pages that name local files, pipes and
// runaway entity expansions through F7, under the program's limits of memory and time; checkers
// that hang, spin, starve, crash or are missing; and the checker ending with its check (a close,
// an edit, a new F7, Escape). Java is not found here, so HTML5 pages go to that program too.
#include "app/validationpanel.h"
#include "platform/checkertools.h"
#include "platform/documenteditor.h"
#include "platform/validator.h"
#include "tests/validationfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(CheckerLimits)

namespace
{
constexpr qint64 kMiB = 1024 * 1024;
// Far below what the editor allows a check, far above what any page below needs.
const CheckerLimits kTightLimits { 256 * kMiB, 10, 60 };

const QByteArray kStrict = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"";
const QByteArray kBody = "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>t</title>\n</head>\n"
                         "<body>\n<p>a</p>\n</body>\n</html>\n";
// What the file of the page's entities holds: never to be seen in the results.
const QByteArray kSecret = "SECRETMARKER";

// A strict page whose internal subset is `subset`, with `paragraph` as its body's text.
QByteArray strictWith(const QByteArray &subset, const QByteArray &paragraph = "a")
{
    QByteArray body = kBody;
    return kStrict + " [\n" + subset + "\n]>\n" + body.replace("<p>a</p>", QByteArray("<p>" + paragraph + "</p>"));
}

// Ten entities each ten times the one before, the last used in an attribute value.
QByteArray laughs()
{
    QByteArray subset = "<!ENTITY a0 \"laugh\">\n";
    for (int i = 1; i <= 9; ++i) {
        subset += "<!ENTITY a" + QByteArray::number(i) + " \""
            + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    }
    QByteArray page = strictWith(subset);
    return page.replace("<p>a</p>", "<p title=\"&a9;\">a</p>");
}

// One entity of 100,000 characters used 20,000 times in an attribute value.
QByteArray quadratic()
{
    QByteArray page = strictWith("<!ENTITY a \"" + QByteArray(100000, 'x') + "\">");
    return page.replace("<p>a</p>", QByteArray("<p title=\"" + QByteArray("&a;").repeated(20000) + "\">a</p>"));
}

struct ProcessInfo {
    qint64 id = 0;
    qint64 parent = 0;
    qint64 group = 0;
};

// Every process of the system, from /proc.
QList<ProcessInfo> processes()
{
    QList<ProcessInfo> found;
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &id : ids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2) {
            found.append({ id.toLongLong(), fields.at(1).toLongLong(), fields.at(2).toLongLong() });
        }
    }
    return found;
}

// The children of this test that run the checker program.
QList<qint64> checkerChildren()
{
    QList<qint64> ids;
    for (const ProcessInfo &p : processes()) {
        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(p.id));
        if (p.parent == getpid() && program.endsWith(QLatin1String("/vellumark-check"))) {
            ids << p.id;
        }
    }
    return ids;
}

qsizetype inGroup(qint64 group)
{
    const QList<ProcessInfo> all = processes();
    return std::count_if(all.cbegin(), all.cend(), [group](const ProcessInfo &p) { return p.group == group; });
}

bool anyInGroup(qint64 group)
{
    return inGroup(group) > 0;
}
} // namespace

class TestChecker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void hostilePages_data();
    void hostilePages();
    void limitsEndRunawayChecker_data();
    void limitsEndRunawayChecker();
    void checkerEndsWithItsCheck_data();
    void checkerEndsWithItsCheck();
    void missingCheckerIsReported();

private:
    QString resultsText() const;
    QString script(const QByteArray &body) const;

    ValidationFixture m_app;
    QTemporaryDir m_noTools;
};

void TestChecker::initTestCase()
{
    QVERIFY(m_noTools.isValid());
    setToolFolders({ m_noTools.path() });
}

void TestChecker::init()
{
    QVERIFY(m_app.start());
}

void TestChecker::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

// The heading and every message listed, one a line.
QString TestChecker::resultsText() const
{
    QString text = m_app.panel()->Heading->text();
    for (int i = 0; i < m_app.panel()->Problems->topLevelItemCount(); ++i) {
        text += u'\n' + m_app.panel()->Problems->topLevelItem(i)->text(3);
    }
    return text;
}

// A checker program of the test's own: a shell script with this body.
QString TestChecker::script(const QByteArray &body) const
{
    const QString path = m_app.filePath(QStringLiteral("checker.sh"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + '\n') < 0) {
        return QString();
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Pages that try to make the check read a local file (through an external entity, a parameter
// entity or the document type's own system identifier), block on a pipe, or expand entities
// without end. Each check ends with a report (a problem holding `expected`) in which the secret
// of the file never appears, both under the editor's limits and under tight ones; the next F7
// checks a good page as usual. @DIR@ is the test's folder, holding `entity.txt` and the pipe.
void TestChecker::hostilePages_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("expected");
    const QString notRead = QStringLiteral("not read: only the DTDs of the system's XML catalog are read");
    QTest::newRow("external entity naming a local file")
        << strictWith("<!ENTITY x SYSTEM \"file://@DIR@/entity.txt\">", "&x;") << notRead;
    QTest::newRow("external entity naming a local file by its path")
        << strictWith("<!ENTITY x SYSTEM \"@DIR@/entity.txt\">", "&x;") << notRead;
    QTest::newRow("parameter entity naming a local file")
        << strictWith("<!ENTITY % x SYSTEM \"file://@DIR@/entity.txt\">\n%x;") << notRead;
    QTest::newRow("parameter entity naming a local DTD")
        << strictWith("<!ENTITY % x SYSTEM \"@DIR@/local.dtd\">\n%x;", "&secret;") << notRead;
    QTest::newRow("document type naming a local file")
        << "<!DOCTYPE html SYSTEM \"@DIR@/entity.txt\">\n" + kBody << "its DTD is not available offline";
    QTest::newRow("external entity naming a pipe")
        << strictWith("<!ENTITY x SYSTEM \"file://@DIR@/pipe\">", "&x;") << notRead;
    QTest::newRow("ten levels of entities in an attribute") << laughs() << "entity reference loop";
    QTest::newRow("a long entity repeated in an attribute") << quadratic() << "entity reference loop";
}

void TestChecker::hostilePages()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, expected);
    page.replace("@DIR@", QFile::encodeName(m_app.folder()));
    QFile secret(m_app.filePath(QStringLiteral("entity.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("<" + kSecret + "/>\n" + kSecret + " root:x:0:0\n");
    secret.close();
    QFile dtd(m_app.filePath(QStringLiteral("local.dtd")));
    QVERIFY(dtd.open(QIODevice::WriteOnly));
    dtd.write("<!ENTITY secret \"<" + kSecret + "/>\">\n");
    dtd.close();
    QCOMPARE(mkfifo(QFile::encodeName(m_app.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);

    QVERIFY(m_app.open(page, QStringLiteral("hostile.html")));
    QVERIFY(m_app.validate());
    const QString results = resultsText();
    QVERIFY2(!results.contains(QLatin1String(kSecret)), qPrintable(results));
    QVERIFY2(results.contains(expected), qPrintable(results));
    QVERIFY2(!results.contains(QLatin1String("The check")), qPrintable(results));

    ValidationRunner runner;
    runner.setChecker(checkerProgram(), kTightLimits);
    QSignalSpy reports(&runner, &ValidationRunner::finished);
    runner.start(page, planValidation(page, QStringLiteral("html")));
    QVERIFY(reports.wait(ValidationFixture::kCheckTimeoutMs));
    const auto report = reports.constFirst().constFirst().value<ValidationReport>();
    QVERIFY2(report.stopped.isEmpty(), qPrintable(report.stopped));
    QString said = checkDescription(report.plan, report.summary);
    for (const Problem &p : report.problems) {
        said += u'\n' + p.message;
    }
    QVERIFY2(!said.contains(QLatin1String(kSecret)), qPrintable(said));
    QVERIFY2(said.contains(expected), qPrintable(said));

    QVERIFY(m_app.open(strictWith(QByteArray()), QStringLiteral("good.html")));
    QVERIFY(m_app.validate());
    QCOMPARE(m_app.panel()->Heading->text(),
        QStringLiteral("good.html: XHTML 1.0 Strict, validated against its DTD by libxml2. No problems found."));
}

// A checker that outlives its limits is killed with everything it started, and the report says
// which limit it reached; one that crashes is reported with its signal.
void TestChecker::limitsEndRunawayChecker_data()
{
    QTest::addColumn<QByteArray>("body"); // of a checker script; empty: the real checker
    QTest::addColumn<CheckerLimits>("limits");
    QTest::addColumn<QString>("stopped");
    QTest::addColumn<int>("group"); // processes seen in the checker's own process group while it runs
    QTest::newRow("hangs, with a program it started")
        << QByteArray("sleep 600 & wait") << CheckerLimits { 1024 * kMiB, 600, 1 }
        << "The check stopped: no report came within 1 s." << 2;
    QTest::newRow("spins") << QByteArray("while :; do :; done") << CheckerLimits { 1024 * kMiB, 1, 600 }
                           << "The check stopped: it needed more than 1 s of processor time." << 1;
    QTest::newRow("needs more memory than allowed") << QByteArray() << CheckerLimits { 160 * kMiB, 600, 600 }
                                                    << "The check stopped: it needed more than 160 MB of memory." << 0;
    QTest::newRow("crashes") << QByteArray("cat >/dev/null; echo 'bad input' >&2; kill -SEGV $$")
                             << CheckerLimits { 1024 * kMiB, 600, 600 }
                             << "The check failed: the checker ended with signal 11 (Segmentation fault). bad input"
                             << 0;
    QTest::newRow("ends without a whole report")
        << QByteArray("cat >/dev/null; printf 'dtd 0\\ntab 8\\n'") << CheckerLimits { 1024 * kMiB, 600, 600 }
        << "The check failed: the checker's report could not be read." << 0;
}

void TestChecker::limitsEndRunawayChecker()
{
    QFETCH(QByteArray, body);
    QFETCH(CheckerLimits, limits);
    QFETCH(QString, stopped);
    QFETCH(int, group);
#ifdef __SANITIZE_ADDRESS__
    if (limits.memoryBytes < 1024 * kMiB) {
        QSKIP("A checker built with AddressSanitizer runs without a memory limit");
    }
#endif
    const QString program = body.isEmpty() ? checkerProgram() : script(body);
    QVERIFY(!program.isEmpty());
    ValidationRunner runner;
    runner.setChecker(program, limits);
    QSignalSpy reports(&runner, &ValidationRunner::finished);
    const QByteArray page = "<!DOCTYPE html>\n<title>t</title>\n" + QByteArray("<p>x</p>\n").repeated(1000000);
    runner.start(page, planValidation(page, QStringLiteral("html")));
    // The checker leads a process group of its own, which it shares with what it starts.
    const qint64 checker = runner.checkerId();
    QVERIFY(checker > 0);
    if (group > 0) {
        QTRY_VERIFY(inGroup(checker) >= group);
    }
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, ValidationFixture::kCheckTimeoutMs);
    const auto report = reports.constFirst().constFirst().value<ValidationReport>();
    QCOMPARE(report.stopped, stopped);
    QVERIFY(report.problems.isEmpty());
    QVERIFY(!runner.isRunning());
    QTRY_VERIFY(!anyInGroup(checker));
}

// The checker of a large page, still at work, is gone as soon as its check is of no use: the
// window closes, the document is edited, F7 checks another document, Escape closes the results.
void TestChecker::checkerEndsWithItsCheck_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("heading"); // how the results begin, if the panel is still there
    QTest::newRow("the window closes") << "close" << QString();
    QTest::newRow("a key types into the document")
        << "type"
        << "Out of date: the document has changed since it was checked; press F7 to check it again. "
           "large.html: The check stopped: the document changed while it ran.";
    QTest::newRow("F7 on another document") << "other"
                                            << "small.html: HTML5, checked by HTML Tidy (";
    QTest::newRow("Escape in the results") << "escape" << QString();
}

void TestChecker::checkerEndsWithItsCheck()
{
    QFETCH(QString, action);
    QFETCH(QString, heading);
    const QByteArray large
        = "<!DOCTYPE html>\n<title>t</title>\n" + QByteArray("<p>x <b>y</b> z</p>\n").repeated(1000000);
    DocumentEditor *editor = m_app.open(large, QStringLiteral("large.html"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_F7);
    QVERIFY(m_app.panel()->isChecking());
    const QList<qint64> checkers = checkerChildren();
    QCOMPARE(checkers.size(), 1);
    const qint64 checker = checkers.constFirst();

    if (action == QLatin1String("close")) {
        m_app.window()->close();
        QCOMPARE(m_app.stop(), QStringList());
    } else if (action == QLatin1String("type")) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A);
    } else if (action == QLatin1String("other")) {
        QVERIFY(m_app.open("<!DOCTYPE html>\n<title>t</title>\n<p>x</p>\n", QStringLiteral("small.html")));
        QVERIFY(m_app.validate());
    } else {
        QTest::keyClick(m_app.panel()->Problems, Qt::Key_Escape);
    }
    QTRY_VERIFY(!anyInGroup(checker));
    QVERIFY(checkerChildren().isEmpty());
    if (!heading.isEmpty()) {
        QTRY_VERIFY2(m_app.panel()->Heading->text().startsWith(heading), qPrintable(m_app.panel()->Heading->text()));
    }
    if (action == QLatin1String("other")) {
        // Back on the large page, Ctrl+Shift+Tab: its check was stopped, and the panel says so.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_app.editor(), editor);
        QCOMPARE(m_app.panel()->Heading->text(),
            QStringLiteral("large.html: Not checked: the check stopped when another document was checked; press F7 "
                           "to check it."));
    }
}

// Without its checker program, F7 says so in a message box with the system's reason and shows no
// results; with it back, F7 checks again.
void TestChecker::missingCheckerIsReported()
{
    QVERIFY(m_app.open(strictWith(QByteArray()), QStringLiteral("good.html")));
    QVERIFY(m_app.validate());
    auto *runner = m_app.panel()->findChild<ValidationRunner *>();
    QVERIFY(runner);
    const QString missing = m_app.filePath(QStringLiteral("vellumark-check"));
    runner->setChecker(missing, std::nullopt);
    QTest::keyClick(m_app.editor(), Qt::Key_F7);
    QCOMPARE(m_app.prompts().errors.size(), 1);
    const QString error = m_app.prompts().errors.constFirst();
    QVERIFY2(error.startsWith(QStringLiteral("The checker %1 could not be started: ").arg(missing))
            && error.contains(QLatin1String("No such file or directory")),
        qPrintable(error));
    QVERIFY(!m_app.panel()->isVisible());
    QVERIFY(!m_app.panel()->isChecking());

    runner->setChecker(checkerProgram(), std::nullopt);
    QVERIFY(m_app.validate());
    QVERIFY2(m_app.panel()->Heading->text().endsWith(QLatin1String("No problems found.")),
        qPrintable(m_app.panel()->Heading->text()));
}

QTEST_MAIN(TestChecker)
#include "tst_checker.moc"
