/*
 * Runs the command-line parser, the usage text and the file-name conversion against fixed inputs,
 * without a window. Slots ending in _data fill a table, and Qt Test then calls the slot of the
 * same name without that ending once per row. The two subjects meet in the last test, where a name
 * decoded from raw bytes goes through the parser and must come out unchanged.
 */
#include "core/commandline.h"
#include "core/filename.h"

#include <QFile>
#include <QTest>

// Lets an Action travel in a QVariant, which is how a table column stores it. The macro has to
// stand at global scope and ahead of the addColumn and QFETCH that use the type.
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
    void fileNameBytesComeBack_data();
    void fileNameBytesComeBack();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");

    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList { "vellumark" } << A::Run << QString();
    // An empty list must not be indexed: with not even a program name the result is still Run
    // without a file.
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
    // Options match as whole words, so a longer word that merely starts with --version is taken as
    // a file name.
    QTest::newRow("unknown option is a file") << QStringList { "vellumark", "--versions" } << A::Run << "--versions";
    QTest::newRow("double dash, then a name like an option")
        << QStringList { "vellumark", "--", "--help" } << A::Run << "--help";
    // With nothing behind the dashes the file stays empty, the same result as for no arguments.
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
    QVERIFY(usage.startsWith("Usage: vellumark [FILE | FOLDER]\n"));
    // The two blanks after the last dashes matter: a bare "--" would already be found inside
    // "--version" and prove nothing.
    for (const char *option : { "--version", "--help", "-h", "--  " }) {
        QVERIFY2(usage.contains(QLatin1String(option)), option);
    }
    QVERIFY(usage.endsWith('\n'));
}

void TestCommandLine::fileNameBytesComeBack_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << QByteArray("/tmp/page.html") << true;
    // The literal is split before the "e" because a hex escape takes every hex digit that follows;
    // "\x9fe" would be read as one number.
    QTest::newRow("UTF-8 beyond ASCII") << QByteArray("/tmp/Gr\xc3\xbc\xc3\x9f"
                                                      "e \xf0\x9f\x98\x80.php")
                                        << true;
    QTest::newRow("Latin-1") << QByteArray("/tmp/caf\xe9.html") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("/tmp/a\xc3") << false;
    // C0 AF would decode to 2F, the slash, in two bytes where one is enough. UTF-8 forbids such
    // long forms.
    QTest::newRow("overlong slash") << QByteArray("/tmp/\xc0\xaf.html") << false;
    // ED A0 80 works out to U+D800, half of a UTF-16 pair and no character of its own.
    QTest::newRow("encoded surrogate") << QByteArray("/tmp/\xed\xa0\x80x") << false;
    // F4 90 80 80 works out to U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("/tmp/\xf4\x90\x80\x80") << false;
    QTest::newRow("valid and invalid mixed") << QByteArray("\xc3\xa9\xff\xc3\xa9\xfe\x80") << false;
}

// A name that is not valid UTF-8 is opened from its own bytes; a valid one reads as Qt reads it.
void TestCommandLine::fileNameBytesComeBack()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, valid);
    const QString name = decodeFileName(raw);
    // The round trip must hold for valid and invalid bytes alike. The next two checks show the
    // difference: for invalid bytes the name is not what fromUtf8 gives, and Qt's own decodeName
    // and encodeName pair does not return the bytes.
    QCOMPARE(encodeFileName(name), raw);
    QCOMPARE(name == QString::fromUtf8(raw), valid);
    QCOMPARE(QFile::encodeName(QFile::decodeName(raw)) == raw, valid);
    QCOMPARE(parseCommandLine({ "vellumark", name }).file, name);
}

// Starts a QCoreApplication only, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_core_commandline.moc"
