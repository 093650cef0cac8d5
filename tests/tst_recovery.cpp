#include "app/recoveryprompt.h"
#include "core/recoverynote.h"
#include "mainwindowfixture.h"
#include "platform/errors.h"
#include "platform/recoverycopies.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

// Recovery copies: a modified document is kept in the program's own folder while it is not
// saved, the copy goes with its changes, and copies left by a run that was killed are offered
// back at the next start (only those of runs that no longer live).
class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void copyFollowsTyping_data();
    void copyFollowsTyping();
    void copyGoes_data();
    void copyGoes();
    void copyOnItsWayGoes_data();
    void copyOnItsWayGoes();
    void folderMadePrivate();
    void restoreOpensModifiedDocuments();
    void ownCopyRestoredAndSaved();
    void restoredIntoTabOfOpenFile();
    void discardRemovesCopies();
    void copiesOfLiveRunNotOffered();
    void unreadableCopyReportedAndKept();
    void damagedCopyReportedAndKept_data();
    void damagedCopyReportedAndKept();
    void linkedCopyNotFollowed();

private:
    QString recoveryFolder() const { return m_dir->filePath(QStringLiteral("state/vellumark/recovery")); }
    QStringList copyFiles() const;
    void typeInto(DocumentEditor *editor, const QString &text);
    QString leaveCopy(const QString &run, const RecoveryNote &note, const QByteArray &text);
    void open(const QString &path);

    std::unique_ptr<QTemporaryDir> m_dir;
    MainWindowFixture m_app;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("state"))));
    RecoveryCopies::start();
    QVERIFY(m_app.start());
}

void TestRecovery::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
    RecoveryCopies::finish();
    qunsetenv("XDG_STATE_HOME");
    m_dir.reset();
}

QStringList TestRecovery::copyFiles() const
{
    return QDir(recoveryFolder()).entryList({ QStringLiteral("run-*.*") }, QDir::Files | QDir::Hidden);
}

void TestRecovery::typeInto(DocumentEditor *editor, const QString &text)
{
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, text);
}

void TestRecovery::open(const QString &path)
{
    QVERIFY(runCommand([&path] { NewDocument(QByteArray(), path, QStringLiteral("html")); }));
}

// A copy as a run that was killed leaves it: the run's file, unlocked, and the copy beside it.
QString TestRecovery::leaveCopy(const QString &run, const RecoveryNote &note, const QByteArray &text)
{
    QDir().mkpath(recoveryFolder());
    const QString runFile = recoveryFolder() + QLatin1Char('/') + run;
    if (!QFile::exists(runFile)) {
        writeAll(runFile, QByteArray());
    }
    const QString copy = runFile + QStringLiteral(".%1").arg(copyFiles().size() + 1);
    writeAll(copy, encodeRecoveryNote(note) + text);
    return copy;
}

void TestRecovery::copyFollowsTyping_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("caretAt");
    QTest::newRow("a small page with CR LF ends") << QByteArray("<p>\r\nb\xe9t\r\n</p>\r\n") << 3;
    // Several slices, and the editor's gap in the middle of them, where the typing puts it.
    QByteArray large;
    while (large.size() < (5 << 20) + 12345) {
        large += "<li>item " + QByteArray::number(large.size()) + "</li>\n";
    }
    QTest::newRow("a page of several megabytes, typed into in its middle") << large << int(large.size() / 2 + 7);
}

// The copy comes by itself once the typing pauses, holds the document's bytes as the editor has
// them, its file name, tab name, line end and caret, and is the user's alone.
void TestRecovery::copyFollowsTyping()
{
    QFETCH(QByteArray, content);
    QFETCH(int, caretAt);
    const QString path = m_dir->filePath(QStringLiteral("page.html"));
    writeAll(path, content);
    open(path);
    DocumentEditor *editor = m_app.editor();
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caretAt));
    typeInto(editor, QStringLiteral("abc"));
    QVERIFY(editor->isModified());
    QTRY_VERIFY_WITH_TIMEOUT(!RecoveryCopies::running()->copyName(editor).isEmpty(), 20000);
    const QByteArray copy = readAll(QFile::decodeName(RecoveryCopies::running()->copyName(editor)));
    QString why;
    const std::optional<DecodedNote> read = decodeRecoveryNote(copy, &why);
    QVERIFY2(read, qPrintable(why));
    QCOMPARE(read->note.path, QFile::encodeName(path));
    QCOMPARE(read->note.name, QStringLiteral("page.html"));
    QCOMPARE(read->note.lineEnd, hasCrLf(content) ? LineEnd::CrLf : LineEnd::Lf);
    QCOMPARE(read->note.caret, qint64(caretAt + 3));
    QCOMPARE(read->note.diskStamp.size(), 8);
    QCOMPARE(copy.mid(read->textOffset), content.left(caretAt) + "abc" + content.mid(caretAt));
    QCOMPARE(readAll(path), content);
    struct stat st {
    };
    QCOMPARE(::stat(RecoveryCopies::running()->copyName(editor).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(::stat(QFile::encodeName(recoveryFolder()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);

    // A later edit replaces the copy rather than adding one.
    typeInto(editor, QStringLiteral("d"));
    RecoveryCopies::running()->flush();
    QCOMPARE(copyFiles().size(), 1);
    QVERIFY(readAll(QFile::decodeName(RecoveryCopies::running()->copyName(editor))).endsWith(editor->bytes()));
}

void TestRecovery::copyGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("closed, the changes not saved") << "close";
    QTest::newRow("undone back to its saved state") << "undo";
    QTest::newRow("the program ends normally") << "end";
}

// With its changes gone the copy goes too; at a normal end nothing of the program is left.
void TestRecovery::copyGoes()
{
    QFETCH(QString, how);
    const QString path = m_dir->filePath(QStringLiteral("page.html"));
    writeAll(path, "<p>x</p>\n");
    open(path);
    DocumentEditor *editor = m_app.editor();
    typeInto(editor, QStringLiteral("ab"));
    RecoveryCopies::running()->flush();
    QCOMPARE(copyFiles().size(), 1);
    if (how == QLatin1String("save")) {
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readAll(path), QByteArray("ab<p>x</p>\n"));
    } else if (how == QLatin1String("close")) {
        m_app.prompts().answers << Answer::No;
        QTest::keyClick(editor, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(m_app.tabs()->count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (how == QLatin1String("undo")) {
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!editor->isModified());
    } else {
        RecoveryCopies::finish();
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("state/vellumark"))));
        return;
    }
    RecoveryCopies::running()->flush();
    QCOMPARE(copyFiles(), QStringList());
}

void TestRecovery::copyOnItsWayGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("closed, the changes not saved") << "close";
    QTest::newRow("typed into again") << "type";
}

// A document too large to be copied between two events is saved, closed or typed into while its
// copy is being written: the writer's thread lets go of it, the file holds what was saved, and no
// copy of the old text stays behind.
void TestRecovery::copyOnItsWayGoes()
{
    QFETCH(QString, how);
    QByteArray large;
    while (large.size() < (40 << 20)) {
        large += "<li>item " + QByteArray::number(large.size()) + "</li>\n";
    }
    const QString path = m_dir->filePath(QStringLiteral("large.html"));
    writeAll(path, large);
    open(path);
    DocumentEditor *editor = m_app.editor();
    typeInto(editor, QStringLiteral("ab"));
    // Right after the copy set out (the run's file is made then): its writing takes some tens of
    // milliseconds more, which a loaded machine may have given it already; what follows holds
    // either way.
    QDeadlineTimer patience(20000);
    while (RecoveryCopies::running()->runName().isEmpty() && !patience.hasExpired()) {
        QCoreApplication::processEvents();
    }
    if (how == QLatin1String("save")) {
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readAll(path), "ab" + large);
    } else if (how == QLatin1String("close")) {
        m_app.prompts().answers << Answer::No;
        QTest::keyClick(editor, Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(readAll(path), large);
    } else {
        typeInto(editor, QStringLiteral("c"));
        RecoveryCopies::running()->flush();
        QCOMPARE(copyFiles().size(), 1);
        QCOMPARE(readAll(QFile::decodeName(RecoveryCopies::running()->copyName(editor))).right(large.size() + 3),
            "abc" + large);
        return;
    }
    RecoveryCopies::running()->flush();
    // Nothing but the run's own file (when a copy had set out): no copy, and no part of one the
    // writer had begun.
    QStringList left
        = QDir(recoveryFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeAll(QFileInfo(QFile::decodeName(RecoveryCopies::running()->runName())).fileName());
    QCOMPARE(left, QStringList());
}

// A recovery folder that was left open to others (made by hand, or by another program) is made
// the user's alone before a copy goes into it.
void TestRecovery::folderMadePrivate()
{
    QVERIFY(QDir().mkpath(recoveryFolder()));
    QVERIFY(QFile::setPermissions(recoveryFolder(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    typeInto(m_app.editor(), QStringLiteral("secret"));
    RecoveryCopies::running()->flush();
    QCOMPARE(copyFiles().size(), 1);
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(recoveryFolder()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
}

// Restore opens each copy as a modified document under its own file and tab name, with its line
// end and caret, writes nothing, removes the copies, and keeps copies of the new documents.
void TestRecovery::restoreOpensModifiedDocuments()
{
    const QString path = m_dir->filePath(QStringLiteral("kept.html"));
    writeAll(path, "<p>on disk</p>\n");
    const QByteArray text = bytes("<p>typed\0\xff</p>\r\nmore");
    RecoveryNote saved;
    saved.path = QFile::encodeName(path);
    saved.name = "kept.html";
    saved.syntax = "html";
    saved.lineEnd = LineEnd::CrLf;
    saved.caret = 5;
    saved.changedAt = 1000;
    saved.textSize = text.size();
    leaveCopy("run-dead", saved, text);
    RecoveryNote untitled;
    untitled.name = "Untitled-7";
    untitled.syntax = "css";
    untitled.changedAt = 2000;
    untitled.textSize = 6;
    leaveCopy("run-dead", untitled, "a{b:c}");
    m_app.prompts().choices << "Restore";
    offerRecoveryCopies();

    QCOMPARE(m_app.prompts().questions.size(), 1);
    QVERIFY(m_app.prompts().questions[0].contains(path));
    QVERIFY(m_app.prompts().questions[0].contains("Untitled-7"));
    // The empty document of the start made way for them.
    QCOMPARE(m_app.tabs()->count(), 2);
    DocumentEditor *first = m_app.tabs()->editorAt(0);
    QCOMPARE(m_app.tabs()->tabText(0), QStringLiteral("kept.html"));
    QCOMPARE(first->bytes(), text);
    QCOMPARE(first->document()->filePath(), path);
    QCOMPARE(first->lineEnd(), LineEnd::CrLf);
    QCOMPARE(first->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 5L);
    QVERIFY(first->isModified());
    QVERIFY(!first->SendScintilla(QsciScintillaBase::SCI_CANUNDO));
    QCOMPARE(m_app.tabs()->tabText(1), QStringLiteral("Untitled-7"));
    QCOMPARE(m_app.tabs()->editorAt(1)->bytes(), QByteArray("a{b:c}"));
    QCOMPARE(m_app.tabs()->editorAt(1)->syntax(), QStringLiteral("css"));
    QCOMPARE(readAll(path), QByteArray("<p>on disk</p>\n"));
    QCOMPARE(FCount, 8);
    QVERIFY(!QFileInfo::exists(recoveryFolder() + QStringLiteral("/run-dead")));

    // The restored documents are this run's to keep now.
    RecoveryCopies::running()->flush();
    QCOMPARE(copyFiles().size(), 2);
    QVERIFY(readAll(QFile::decodeName(RecoveryCopies::running()->copyName(first))).endsWith(text));
    m_app.tabs()->setCurrentIndex(0);
    QTest::keyClick(first, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path), bytes("<p>typed\0\xff</p>\r\nmore\r\n"));
    QVERIFY(!first->isModified());
    RecoveryCopies::running()->flush();
    QCOMPARE(copyFiles().size(), 1);
}

// A copy the program wrote itself, left as a killed run leaves it, comes back whole, and saving it
// writes the file without a question: nobody else changed it.
void TestRecovery::ownCopyRestoredAndSaved()
{
    const QString path = m_dir->filePath(QStringLiteral("page.html"));
    writeAll(path, "<p>x</p>\n");
    open(path);
    typeInto(m_app.editor(), QStringLiteral("hello"));
    RecoveryCopies::running()->flush();
    const QByteArray copy = readAll(QFile::decodeName(RecoveryCopies::running()->copyName(m_app.editor())));
    m_app.prompts().answers << Answer::No;
    QTest::keyClick(m_app.editor(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    writeAll(recoveryFolder() + QStringLiteral("/run-dead"), QByteArray());
    writeAll(recoveryFolder() + QStringLiteral("/run-dead.1"), copy);
    m_app.prompts().choices << "Restore";
    offerRecoveryCopies();
    QCOMPARE(m_app.editor()->bytes(), QByteArray("hello<p>x</p>\n"));
    QTest::keyClick(m_app.editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path), QByteArray("hello<p>x</p>\n"));
    QCOMPARE(m_app.prompts().questions.size(), 2);
    QCOMPARE(m_app.prompts().unexpected, QStringList());
}

// A start that opened the copy's file already restores into that tab: the file is not open twice.
void TestRecovery::restoredIntoTabOfOpenFile()
{
    const QString path = m_dir->filePath(QStringLiteral("page.html"));
    writeAll(path, "<p>x</p>\n");
    m_app.stop();
    QVERIFY(m_app.start({ QStringLiteral("vellumark"), path }));
    RecoveryNote note;
    note.path = QFile::encodeName(path);
    note.name = "page.html";
    note.textSize = 11;
    leaveCopy("run-dead", note, "new<p>x</p>");
    m_app.prompts().choices << "Restore";
    offerRecoveryCopies();
    QCOMPARE(m_app.tabs()->count(), 1);
    QCOMPARE(m_app.editor()->bytes(), QByteArray("new<p>x</p>"));
    QVERIFY(m_app.editor()->isModified());
    QCOMPARE(readAll(path), QByteArray("<p>x</p>\n"));
}

void TestRecovery::discardRemovesCopies()
{
    RecoveryNote note;
    note.name = "Untitled-2";
    note.textSize = 3;
    leaveCopy("run-dead", note, "abc");
    m_app.prompts().choices << "Discard";
    offerRecoveryCopies();
    QCOMPARE(m_app.prompts().questions.size(), 1);
    QCOMPARE(m_app.tabs()->count(), 1);
    QCOMPARE(m_app.editor()->length(), 0);
    QCOMPARE(QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Another program running now holds its run's file: its copies are not offered, nor touched.
void TestRecovery::copiesOfLiveRunNotOffered()
{
    RecoveryNote note;
    note.name = "Untitled-1";
    note.textSize = 4;
    const QString copy = leaveCopy("run-live", note, "mine");
    QProcess other;
    other.start(QStringLiteral("flock"),
        { recoveryFolder() + QStringLiteral("/run-live"), QStringLiteral("sleep"), QStringLiteral("60") });
    QVERIFY(other.waitForStarted());
    // flock has its lock once it runs its command.
    QTRY_COMPARE(QProcess::execute(QStringLiteral("flock"),
                     { QStringLiteral("-n"), recoveryFolder() + QStringLiteral("/run-live"), QStringLiteral("true") }),
        1);
    offerRecoveryCopies();
    other.kill();
    other.waitForFinished();
    QCOMPARE(m_app.prompts().questions, QStringList());
    QCOMPARE(m_app.tabs()->count(), 1);
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(recoveryFolder() + QStringLiteral("/run-live")));
}

// A copy cut short is named in a message and stays, with its run's file, for the next start; the
// copies that can be read are offered as ever.
void TestRecovery::unreadableCopyReportedAndKept()
{
    RecoveryNote good;
    good.name = "Untitled-3";
    good.textSize = 4;
    leaveCopy("run-dead", good, "good");
    RecoveryNote cut = good;
    cut.name = "Untitled-4";
    cut.textSize = 100;
    const QString bad = leaveCopy("run-dead", cut, "only part of it");
    m_app.prompts().choices << "Restore";
    offerRecoveryCopies();
    QCOMPARE(m_app.prompts().questions.size(), 1);
    QVERIFY(!m_app.prompts().questions[0].contains("Untitled-4"));
    QCOMPARE(m_app.editor()->bytes(), QByteArray("good"));
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY(m_app.prompts().errors[0].contains(QFileInfo(bad).fileName()));
    QVERIFY(QFileInfo::exists(bad));
    QVERIFY(QFileInfo::exists(recoveryFolder() + QStringLiteral("/run-dead")));
}

void TestRecovery::damagedCopyReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a size far beyond the file") << QByteArray("9223372036854775807") << QByteArray("abc");
    QTest::newRow("a size below zero") << QByteArray("-3") << QByteArray("abc");
    QTest::newRow("a size past the largest number") << QByteArray("99999999999999999999") << QByteArray("abc");
    QTest::newRow("a size smaller than the text") << QByteArray("1") << QByteArray("abc");
}

// A copy whose description does not match its text is named in a message and kept; nothing of it
// is opened.
void TestRecovery::damagedCopyReportedAndKept()
{
    QFETCH(QByteArray, size);
    QFETCH(QByteArray, text);
    RecoveryNote note;
    note.name = "Untitled-5";
    note.textSize = 3;
    QByteArray head = encodeRecoveryNote(note);
    head.replace(QByteArray("size=3"), QByteArray(QByteArray("size=") + size));
    QDir().mkpath(recoveryFolder());
    writeAll(recoveryFolder() + QStringLiteral("/run-dead"), QByteArray());
    const QString copy = recoveryFolder() + QStringLiteral("/run-dead.1");
    writeAll(copy, head + text);
    offerRecoveryCopies();
    QCOMPARE(m_app.prompts().questions, QStringList());
    QCOMPARE(m_app.tabs()->count(), 1);
    QCOMPARE(m_app.editor()->length(), 0);
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY(m_app.prompts().errors[0].contains(QStringLiteral("run-dead.1")));
    QVERIFY(QFileInfo::exists(copy));
}

// A copy's name that is a link to a file elsewhere is not followed, even to a good copy: the
// program trusts only files in its own folder.
void TestRecovery::linkedCopyNotFollowed()
{
    RecoveryNote note;
    note.name = "Untitled-6";
    note.textSize = 5;
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    writeAll(elsewhere, encodeRecoveryNote(note) + "taken");
    QDir().mkpath(recoveryFolder());
    writeAll(recoveryFolder() + QStringLiteral("/run-dead"), QByteArray());
    const QString link = recoveryFolder() + QStringLiteral("/run-dead.1");
    QVERIFY(QFile::link(elsewhere, link));
    offerRecoveryCopies();
    QCOMPARE(m_app.prompts().questions, QStringList());
    QCOMPARE(m_app.editor()->length(), 0);
    QCOMPARE(m_app.prompts().errors.size(), 1);
    QVERIFY(m_app.prompts().errors[0].contains(QStringLiteral("run-dead.1")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(elsewhere), encodeRecoveryNote(note) + "taken");
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
