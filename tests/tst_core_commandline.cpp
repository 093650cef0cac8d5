#include "core/commandline.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Action)

// The first parameter decides; options only count in first place, and "--" lets a file name
// that starts with "-" through.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void usageNamesEveryOption();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");

    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList { "vellumark" } << A::Run << QString();
    QTest::newRow("no program name either") << QStringList() << A::Run << QString();
    QTest::newRow("file") << QStringList { "vellumark", "page.html" } << A::Run << "page.html";
    QTest::newRow("further names ignored") << QStringList { "vellumark", "a.css", "b.css" } << A::Run << "a.css";
    QTest::newRow("blanks and letters beyond ASCII")
        << QStringList { "vellumark", "/tmp/my pages/Grüße.php" } << A::Run << "/tmp/my pages/Grüße.php";
    QTest::newRow("version") << QStringList { "vellumark", "--version" } << A::Version << QString();
    QTest::newRow("help") << QStringList { "vellumark", "--help" } << A::Help << QString();
    QTest::newRow("short help") << QStringList { "vellumark", "-h" } << A::Help << QString();
    QTest::newRow("option after the file is a further name")
        << QStringList { "vellumark", "page.html", "--version" } << A::Run << "page.html";
    QTest::newRow("a name like a toolkit option is a file")
        << QStringList { "vellumark", "-reverse" } << A::Run << "-reverse";
    QTest::newRow("unknown option is a file") << QStringList { "vellumark", "--versions" } << A::Run << "--versions";
    QTest::newRow("double dash, then a name like an option")
        << QStringList { "vellumark", "--", "--help" } << A::Run << "--help";
    QTest::newRow("double dash alone") << QStringList { "vellumark", "--" } << A::Run << QString();
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    const CommandLine command = parseCommandLine(arguments);
    QCOMPARE(command.action, action);
    QCOMPARE(command.file, file);
}

void TestCommandLine::usageNamesEveryOption()
{
    const QString usage = usageText();
    QVERIFY(usage.startsWith("Usage: vellumark [FILE]\n"));
    for (const char *option : { "--version", "--help", "-h", "--  " }) {
        QVERIFY2(usage.contains(QLatin1String(option)), option);
    }
    QVERIFY(usage.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_core_commandline.moc"
