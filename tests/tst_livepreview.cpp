// The live preview pane beside the tabs (F12), on a real X11 screen: what it shows for HTML, PHP
// and CSS documents and their folders, how it follows typing, the caret and a Ctrl+click, and a
// renderer that crashes.
#include "app/livepreview.h"
#include "app/previewpane/previewpane.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "tests/mainwindowfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace
{
constexpr int kWaitMs = 20000;
// A script's result can be lost while a page is being replaced: it is asked for again then.
constexpr int kScriptWaitMs = 1000;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A page of `count` paragraphs, one a line after five lines of head.
QByteArray longPage(int count)
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head><title>Long</title></head>\n<body>\n<h1>Top</h1>\n";
    for (int i = 1; i <= count; ++i) {
        page += "<p id=\"p" + QByteArray::number(i) + "\">Paragraph " + QByteArray::number(i) + "</p>\n";
    }
    return page + "</body>\n</html>\n";
}
}

class TestLivePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheActiveDocument();
    void typingChangesThePage_data();
    void typingChangesThePage();
    void typingWhileAFileIsStillLoading_data();
    void typingWhileAFileIsStillLoading();
    void typingIntoAPageOfAnotherEncoding();
    void folderFilesResolve_data();
    void folderFilesResolve();
    void phpAndCssDocuments();
    void caretScrollsThePage();
    void ctrlClickPlacesTheCaret();
    void crashedRendererIsReported();

private:
    PreviewPane *openPane();
    QVariant evaluate(const QString &script);
    bool waitFor(const QString &script, const QVariant &expected);
    DocumentEditor *editor() const { return m_app.editor(); }
    MainWindowFixture m_app;
    QTemporaryDir m_dir;
};

void TestLivePreview::initTestCase()
{
#ifdef __SANITIZE_ADDRESS__
    // The browser engine's own code fails AddressSanitizer's new/delete check as it tears a page
    // down, and the OpenGL driver it loads leaks from a module unloaded before the leak report,
    // which no suppression by library name can reach.
    QSKIP("The browser engine does not run under AddressSanitizer");
#endif
    QVERIFY(m_dir.isValid());
}

void TestLivePreview::init()
{
    QVERIFY(m_app.start());
}

void TestLivePreview::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

// F12 as a user presses it, in the editor; returns the pane once its first page is there and the
// window has the keyboard again.
PreviewPane *TestLivePreview::openPane()
{
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_F12);
    LivePreview *preview = livePreview(m_app.window());
    if (!preview || !preview->isShown()
        || !waitFor(QStringLiteral("document.readyState === 'complete' && document.URL.startsWith('vellumark')"), true)
        || !QTest::qWaitForWindowActive(m_app.window())) {
        return nullptr;
    }
    return preview->pane();
}

QVariant TestLivePreview::evaluate(const QString &script)
{
    QVariant result;
    bool done = false;
    livePreview(m_app.window())->pane()->evaluate(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < kScriptWaitMs) {
        QTest::qWait(10);
    }
    return result;
}

// Waits until the script, run in the page again and again, gives the expected value.
bool TestLivePreview::waitFor(const QString &script, const QVariant &expected)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitMs) {
        if (evaluate(script) == expected) {
            return true;
        }
        QTest::qWait(50);
    }
    qWarning() << "last value" << evaluate(script) << "expected" << expected;
    return false;
}

void TestLivePreview::showsTheActiveDocument()
{
    // An untitled document first: its text is shown, and the pane says it has no folder.
    editor()->insertAtCaret("<p>Untitled <b>text</b></p>");
    PreviewPane *pane = openPane();
    QVERIFY(pane);
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Untitled text")));
    auto *note = pane->widget()->findChild<QLabel *>(QStringLiteral("LivePreviewNote"));
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("no folder")));
    // Saved, it has one: a style sheet beside it applies.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("first.css")), "b { color: rgb(4, 5, 6) }"));
    editor()->insertAtCaret("<link rel=\"stylesheet\" href=\"first.css\">");
    m_app.prompts().saveNames << m_dir.filePath(QStringLiteral("first.html"));
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), kWaitMs);
    QVERIFY(
        waitFor(QStringLiteral("getComputedStyle(document.querySelector('b')).color"), QStringLiteral("rgb(4, 5, 6)")));

    // A document with a file; the start tags carry their numbers in the copy only.
    const QString path = m_dir.filePath(QStringLiteral("shown.html"));
    const QByteArray bytes = "<html><body>\n<h1>Saved page</h1>\n</body></html>\n";
    QVERIFY(writeFile(path, bytes));
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Saved page")));
    QVERIFY(!note->isVisible());
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('h1').getAttribute('data-vellumark-tag')")),
        QVariant(QStringLiteral("2")));
    QCOMPARE(editor()->bytes(), bytes);

    // Back to the first tab, then F12 hides the pane and shows it again.
    m_app.tabs()->setCurrentIndex(0);
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Untitled text")));
    QTest::keyClick(editor(), Qt::Key_F12);
    QVERIFY(!pane->widget()->isVisible());
    QCOMPARE(openPane(), pane);
}

void TestLivePreview::typingChangesThePage_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("inPlace");
    // A page without scripts is changed where it stands; one whose script changed it is loaded
    // again, so the script runs again on the new text.
    QTest::newRow("page without scripts") << QByteArray() << true;
    QTest::newRow("page changed by its script")
        << QByteArray("<body><script>document.body.appendChild(document.createElement('hr'))</script>") << false;
}

void TestLivePreview::typingChangesThePage()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, inPlace);
    editor()->insertAtCaret(script + "<p id=\"t\">ab</p>");
    QVERIFY(openPane());
    QVERIFY(waitFor(QStringLiteral("document.getElementById('t').textContent"), QStringLiteral("ab")));
    const QVariant page = evaluate(QStringLiteral("performance.timeOrigin"));
    // Into the paragraph, before "</p>", as a user types.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(editor(), Qt::Key_Left);
    }
    QTest::keyClicks(editor(), QStringLiteral("cd"));
    QCOMPARE(editor()->bytes(), script + "<p id=\"t\">abcd</p>");
    QVERIFY(waitFor(QStringLiteral("document.getElementById('t').textContent"), QStringLiteral("abcd")));
    QCOMPARE(evaluate(QStringLiteral("performance.timeOrigin")) == page, inPlace);
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('hr').length")), QVariant(script.isEmpty() ? 0 : 1));
}

void TestLivePreview::typingWhileAFileIsStillLoading_data()
{
    QTest::addColumn<QByteArray>("file");
    // A picture keeps the page from finishing; a script keeps the rest of its text from being read.
    QTest::newRow("picture") << QByteArray("<img src=\"URL\">");
    QTest::newRow("script") << QByteArray("<script src=\"URL\"></script>");
}

void TestLivePreview::typingWhileAFileIsStillLoading()
{
    QFETCH(QByteArray, file);
    // A server that takes the file's request and never answers.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            held << socket;
        }
    });
    file.replace("URL", QByteArray("http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/file"));
    const QString path = m_dir.filePath(QStringLiteral("slow.html"));
    QVERIFY(writeFile(path, "<p id=\"t\">ab</p>" + file));
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_F12);
    const QString text = QStringLiteral("document.getElementById('t') ? document.getElementById('t').textContent : ''");
    QVERIFY(waitFor(text, QStringLiteral("ab")));
    QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), kWaitMs);
    // At the start of the text, before the file.
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("<p id=\"u\">typed</p>"));
    QCOMPARE(editor()->bytes(), "<p id=\"u\">typed</p><p id=\"t\">ab</p>" + file);
    QVERIFY(waitFor(QStringLiteral("document.getElementById('u') !== null"), true));
}

// A page that says it is in another encoding than UTF-8 shows its bytes read in that encoding, as
// typed and as loaded.
void TestLivePreview::typingIntoAPageOfAnotherEncoding()
{
    const QString path = m_dir.filePath(QStringLiteral("latin.html"));
    const QByteArray page = "<meta charset=\"windows-1252\"><p id=\"t\">caf</p>";
    QVERIFY(writeFile(path, page));
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    QVERIFY(openPane());
    const QString text = QStringLiteral("document.getElementById('t').textContent");
    QVERIFY(waitFor(text, QStringLiteral("caf")));
    QCOMPARE(evaluate(QStringLiteral("document.characterSet")), QVariant(QStringLiteral("windows-1252")));
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(editor(), Qt::Key_Left);
    }
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    // The editor writes the letter in UTF-8: two bytes, each a letter of its own in windows-1252.
    QCOMPARE(editor()->bytes(), "<meta charset=\"windows-1252\"><p id=\"t\">caf\xc3\xa9</p>");
    QVERIFY(waitFor(text, QStringLiteral("caf\u00c3\u00a9")));

    // Said to be in UTF-8 now, the same bytes are one letter.
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(editor(), Qt::Key_Right);
    }
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(editor(), Qt::Key_Right, Qt::ShiftModifier);
    }
    QTest::keyClicks(editor(), QStringLiteral("utf-8"));
    QCOMPARE(editor()->bytes(), "<meta charset=\"utf-8\"><p id=\"t\">caf\xc3\xa9</p>");
    QVERIFY(waitFor(text, QStringLiteral("caf\u00e9")));
    QCOMPARE(evaluate(QStringLiteral("document.characterSet")), QVariant(QStringLiteral("UTF-8")));
}

void TestLivePreview::folderFilesResolve_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("applies");
    QTest::newRow("in a subfolder") << "css/site.css" << true;
    QTest::newRow("from the folder's root") << "/css/site.css" << true;
    QTest::newRow("a symbolic link that leads out") << "outside.css" << false;
    QTest::newRow("up and out of the folder") << "../outside/site.css" << false;
    QTest::newRow("a local file") << "file://OUTSIDE/site.css" << false;
}

void TestLivePreview::folderFilesResolve()
{
    QFETCH(QString, href);
    QFETCH(bool, applies);
    const QString folder = m_dir.filePath(QStringLiteral("site"));
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    const QByteArray sheet = "p { color: rgb(1, 2, 3) }\n";
    QVERIFY(writeFile(folder + QStringLiteral("/css/site.css"), sheet));
    QVERIFY(writeFile(outside + QStringLiteral("/site.css"), sheet));
    QFile::link(outside + QStringLiteral("/site.css"), folder + QStringLiteral("/outside.css"));
    href.replace(QStringLiteral("OUTSIDE"), outside);
    const QString path = folder + QStringLiteral("/index.html");
    QVERIFY(writeFile(path,
        "<html><head><link rel=\"stylesheet\" href=\"" + href.toUtf8()
            + "\"></head><body><p>Styled</p></body></html>"));
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    QVERIFY(openPane());
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Styled")));
    const QString color = QStringLiteral("getComputedStyle(document.querySelector('p')).color");
    if (applies) {
        QVERIFY(waitFor(color, QStringLiteral("rgb(1, 2, 3)")));
    } else {
        // Once the page has loaded, its style sheets have too.
        QVERIFY(waitFor(QStringLiteral("document.readyState"), QStringLiteral("complete")));
        QCOMPARE(evaluate(color), QVariant(QStringLiteral("rgb(0, 0, 0)")));
    }
}

void TestLivePreview::phpAndCssDocuments()
{
    const QString php = m_dir.filePath(QStringLiteral("page.php"));
    QVERIFY(writeFile(php, "<h1>Before<?php echo 'RUN'; ?></h1><?= $secret ?><p>After</p>"));
    NewDocument(QByteArray(), php, QStringLiteral("html"));
    QVERIFY(openPane());
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Before\n\nAfter")));
    QCOMPARE(evaluate(QStringLiteral("document.documentElement.outerHTML.includes('secret')")), QVariant(false));

    // A style sheet is applied to a sample page; its edits apply as they are typed.
    const QString css = m_dir.filePath(QStringLiteral("look.css"));
    QVERIFY(writeFile(css, "h1 { color: rgb(9, 8, 7) }\n"));
    NewDocument(QByteArray(), css, QStringLiteral("css"));
    const QString h1 = QStringLiteral("getComputedStyle(document.querySelector('h1')).color");
    QVERIFY(waitFor(h1, QStringLiteral("rgb(9, 8, 7)")));
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("h1 { color: rgb(1, 1, 1) }"));
    QVERIFY(waitFor(h1, QStringLiteral("rgb(1, 1, 1)")));
}

void TestLivePreview::caretScrollsThePage()
{
    const QString path = m_dir.filePath(QStringLiteral("long.html"));
    QVERIFY(writeFile(path, longPage(300)));
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    QVERIFY(openPane());
    QVERIFY(waitFor(QStringLiteral("document.getElementById('p300') !== null"), true));
    QCOMPARE(evaluate(QStringLiteral("window.scrollY")), QVariant(0));
    // Line 5 + 250 holds paragraph 250: Ctrl+G as a user goes there.
    QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("255"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(editor()->caretRow(), 255);
    const QString inView
        = QStringLiteral("(function () { var r = document.getElementById('p250')"
                         ".getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; })()");
    QVERIFY(waitFor(inView, true));
    const double scrolled = evaluate(QStringLiteral("window.scrollY")).toDouble();
    QVERIFY(scrolled > 0);

    // Typing on that line changes the page and leaves it where it was scrolled to.
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClicks(editor(), QStringLiteral("<b id=\"typed\">x</b>"));
    QVERIFY(waitFor(QStringLiteral("document.getElementById('typed') !== null"), true));
    // (The place is kept to the pixel, rounded.)
    QVERIFY(qAbs(evaluate(QStringLiteral("window.scrollY")).toDouble() - scrolled) <= 1);
}

void TestLivePreview::ctrlClickPlacesTheCaret()
{
    const QString path = m_dir.filePath(QStringLiteral("click.html"));
    const QByteArray page = longPage(20);
    QVERIFY(writeFile(path, page));
    NewDocument(QByteArray(), path, QStringLiteral("html"));
    PreviewPane *pane = openPane();
    QVERIFY(pane);
    QVERIFY(waitFor(QStringLiteral("document.getElementById('p4') !== null"), true));
    const QVariantList box
        = evaluate(QStringLiteral("(function () { var r = document.getElementById('p4')"
                                  ".getBoundingClientRect(); return [r.left + 5, r.top + r.height / 2]; })()"))
              .toList();
    QCOMPARE(box.size(), 2);
    QWidget *view = pane->widget()->findChild<QWidget *>(QStringLiteral("LivePreviewView"));
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    const QPoint point(qRound(box.at(0).toDouble()), qRound(box.at(1).toDouble()));
    // A plain click selects nothing in the text.
    const int row = editor()->caretRow();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
    QTest::qWait(300);
    QCOMPARE(editor()->caretRow(), row);
    QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, point);
    QTRY_COMPARE_WITH_TIMEOUT(editor()->caretRow(), 5 + 4, kWaitMs);
    QCOMPARE(editor()->bytesRange(0, page.size()).indexOf("<p id=\"p4\">"),
        editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void TestLivePreview::crashedRendererIsReported()
{
    editor()->insertAtCaret("<p>Before the crash</p>");
    PreviewPane *pane = openPane();
    QVERIFY(pane);
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Before the crash")));
    const qint64 renderer = pane->rendererProcess();
    QVERIFY(renderer > 0);
    QVERIFY(renderer != getpid());
    QCOMPARE(::kill(static_cast<pid_t>(renderer), SIGSEGV), 0);
    auto *stopped = pane->widget()->findChild<QLabel *>(QStringLiteral("LivePreviewStoppedText"));
    QTRY_VERIFY_WITH_TIMEOUT(stopped->isVisible(), kWaitMs);
    QCOMPARE(stopped->text(), QStringLiteral("The preview's renderer crashed."));
    // The editor goes on as before; Reload shows the text as it is now.
    QTest::keyClicks(editor(), QStringLiteral("<p>After</p>"));
    QCOMPARE(editor()->bytes(), QByteArray("<p>Before the crash</p><p>After</p>"));
    pane->widget()->findChild<QPushButton *>(QStringLiteral("LivePreviewReload"))->click();
    QVERIFY(!stopped->isVisible());
    QVERIFY(waitFor(QStringLiteral("document.body.innerText"), QStringLiteral("Before the crash\n\nAfter")));
}

int main(int argc, char *argv[])
{
    // The renderer's sandbox refuses to start for root, as tests run in CI.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication app(argc, argv);
    TestLivePreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_livepreview.moc"
