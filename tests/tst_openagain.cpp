// Opening a file that is already open shows its tab instead of a second document of the same
// file, whatever name it is opened by and however it is opened.
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

class TestOpenAgain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openFileShowsItsTab_data();
    void openFileShowsItsTab();
    void fileChangedOnDisk_data();
    void fileChangedOnDisk();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QStringList captions() const;
    void open(const QString &path, const QString &how);
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }

    QTemporaryDir m_dir;
    MainWindowFixture m_app;
};

void TestOpenAgain::init()
{
    QVERIFY(m_dir.isValid());
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::System)) {
        QVERIFY(QFile::remove(file(name)));
    }
    writeAll(file(QStringLiteral("a.html")), "<p>a</p>\n");
    writeAll(file(QStringLiteral("b.html")), "<p>b</p>\n");
    m_app.prepare();
}

void TestOpenAgain::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

QStringList TestOpenAgain::captions() const
{
    QStringList list;
    for (int i = 0; i < m_app.tabs()->count(); ++i) {
        list << m_app.tabs()->tabText(i);
    }
    return list;
}

// Opens a file with Ctrl+O or by dropping it on the editor.
void TestOpenAgain::open(const QString &path, const QString &how)
{
    if (how == QLatin1String("open")) {
        m_app.prompts().openNames << path;
        QTest::keyClick(editor(), Qt::Key_O, Qt::ControlModifier);
        return;
    }
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QWidget *target = editor()->viewport();
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // The drop's files open once the drop is over.
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

void TestOpenAgain::openFileShowsItsTab_data()
{
    QTest::addColumn<QString>("name"); // the name a.html is opened by the second time
    QTest::addColumn<QString>("how");
    const QStringList hows = { QStringLiteral("open"), QStringLiteral("drop") };
    for (const QString &how : hows) {
        const QByteArray by = how.toUtf8();
        QTest::addRow("same name, %s", by.constData()) << QStringLiteral("a.html") << how;
        QTest::addRow("another spelling, %s", by.constData()) << QStringLiteral("./sub/../a.html") << how;
        QTest::addRow("symbolic link, %s", by.constData()) << QStringLiteral("symlink.html") << how;
        QTest::addRow("hard link, %s", by.constData()) << QStringLiteral("hardlink.html") << how;
    }
}

// a.html comes from the command line and has changes not saved; b.html is opened after it. Opening
// a.html again by any name shows its tab with the changes, and makes no tab.
void TestOpenAgain::openFileShowsItsTab()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    const QString a = file(QStringLiteral("a.html"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QFile::link(a, file(QStringLiteral("symlink.html"))));
    QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(file("hardlink.html")).constData()), 0);
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), a }));
    QTest::keyClicks(editor(), QStringLiteral("x"));
    open(file(QStringLiteral("b.html")), how);
    QCOMPARE(captions(), (QStringList { "a.html", "b.html" }));

    open(m_dir.path() + QLatin1Char('/') + name, how);
    QCOMPARE(captions(), (QStringList { "a.html", "b.html" }));
    QCOMPARE(m_app.tabs()->currentIndex(), 0);
    QCOMPARE(editor()->document()->filePath(), a);
    QCOMPARE(editor()->bytes(), QByteArray("x<p>a</p>\n"));
    QVERIFY(editor()->isModified());
    QVERIFY(editor()->hasFocus());
    QVERIFY(m_app.prompts().errors.isEmpty());
    QVERIFY(m_app.prompts().questions.isEmpty());

    // An untitled document is no file's document: Ctrl+N still makes a tab each time.
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(captions(), (QStringList { "a.html", "b.html", "Untitled-1", "Untitled-2" }));
}

void TestOpenAgain::fileChangedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("replaced under its name: its tab, which offers to reload it")
        << QStringLiteral("replaced") << QStringList { "a.html", "b.html" };
    QTest::newRow("its name gone, opened by another link: a tab of its own")
        << QStringLiteral("renamed") << QStringList { "a.html", "b.html", "c.html" };
}

// A document belongs to the file its name names now: a file put in its place by another program
// is that document's file, while a file that went to another name is not.
void TestOpenAgain::fileChangedOnDisk()
{
    QFETCH(QString, change);
    QFETCH(QStringList, tabs);
    const QString a = file(QStringLiteral("a.html"));
    const QString c = file(QStringLiteral("c.html"));
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), a }));
    open(file(QStringLiteral("b.html")), QStringLiteral("open"));
    const bool replaced = change == QLatin1String("replaced");
    if (replaced) {
        writeAll(c, "<p>new</p>\n");
        m_app.prompts().choices << QStringLiteral("Reload");
    }
    const QString from = replaced ? c : a;
    const QString to = replaced ? a : c;
    QCOMPARE(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    open(replaced ? a : c, QStringLiteral("open"));
    QCOMPARE(captions(), tabs);
    if (replaced) {
        QCOMPARE(m_app.tabs()->currentIndex(), 0);
        QTRY_COMPARE(editor()->bytes(), QByteArray("<p>new</p>\n"));
    } else {
        QCOMPARE(m_app.tabs()->currentIndex(), 2);
        QCOMPARE(editor()->bytes(), QByteArray("<p>a</p>\n"));
    }
}

QTEST_MAIN(TestOpenAgain)
#include "tst_openagain.moc"
