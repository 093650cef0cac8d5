/*
 * Runs InsertEditor and plain keystrokes in an application started by the fixture, and compares
 * the active document byte for byte with the expected text. A test loads bytes, sets the caret or
 * a selection by byte offset through sci(), makes the edit, then reads back the bytes, the caret,
 * the modified flag or the status counts. InsertEditor gets no document argument: it works on the
 * active document, the same one that editor() looks up.
 */
#include "app/inserteditor.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using S = QsciScintillaBase;

// InsertEditor and the editor's own edit bookkeeping (change event, counts, trimming).
class TestInsertion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void insertEditor_data();
    void insertEditor();
    void columnSelectionIsWrappedAsOnePiece();
    void insertedLineBreaksFollowTheDocument();
    void oneUndoTakesTheInsertionBack();
    void changeEventOnlyForEdits();
    void countsFollowEveryEdit();
    void onlyEditedLinesAreTrimmed();

private:
    // Looked up afresh at each call, so after NewDocument() the same expression gives the new
    // document. A pointer kept from before would still mean the old one.
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) const { return editor()->SendScintilla(msg, w, l); }
    MainWindowFixture m_app;
};

void TestInsertion::init()
{
    QVERIFY(m_app.start());
}

void TestInsertion::cleanup()
{
    // stop() returns a list of strings that has to be empty. As this runs after each data row, a
    // complaint is reported against the row that caused it.
    QCOMPARE(m_app.stop(), QStringList());
}

void TestInsertion::insertEditor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("startTag");
    QTest::addColumn<QByteArray>("endTag");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("expCaret");

    // Offsets are in bytes: 4 before the caret, 4 for the start tag and 5 for the end tag make 13.
    QTest::newRow("no selection: both at the caret, caret after the end tag")
        << QByteArray("say hi") << 4 << 4 << QByteArray("<em>") << QByteArray("</em>") << QByteArray("say <em></em>hi")
        << 13;
    QTest::newRow("selected word is wrapped") << QByteArray("say hi") << 4 << 6 << QByteArray("<em>")
                                              << QByteArray("</em>") << QByteArray("say <em>hi</em>") << 15;
    QTest::newRow("right-to-left selection alike") << QByteArray("say hi") << 6 << 4 << QByteArray("<em>")
                                                   << QByteArray("</em>") << QByteArray("say <em>hi</em>") << 15;
    QTest::newRow("three lines wrapped as one piece") << QByteArray("a\nb\nc\nd") << 0 << 5 << QByteArray("<p>")
                                                      << QByteArray("</p>") << QByteArray("<p>a\nb\nc</p>\nd") << 12;
    QTest::newRow("empty end tag replaces the selection")
        << QByteArray("x word y") << 2 << 6 << QByteArray("<br />") << QByteArray() << QByteArray("x <br /> y") << 8;
    // The CR LF pairs go in as single LFs, because the loaded text is not a CR LF document. The
    // rule then takes 12 bytes, which puts the caret at 1 + 12 = 13, just before the "b".
    QTest::newRow("CSS rule at the caret: caret at the start of the next line")
        << QByteArray("ab") << 1 << 1 << QByteArray("RENAME {\r\n\r\n}\r\n") << QByteArray()
        << QByteArray("aRENAME {\n\n}\nb") << 13;
    QTest::newRow("empty texts, no selection: nothing changes")
        << QByteArray("ab") << 1 << 1 << QByteArray() << QByteArray() << QByteArray("ab") << 1;
    QTest::newRow("empty texts delete the selection")
        << QByteArray("abc") << 1 << 2 << QByteArray() << QByteArray() << QByteArray("ac") << 1;
    // The explicit lengths are needed, since a QByteArray built from a bare literal would end at
    // the NUL.
    QTest::newRow("NUL and invalid bytes in the selection kept")
        << QByteArray("\xff\0\xfe", 3) << 0 << 3 << QByteArray("<b>") << QByteArray("</b>")
        << QByteArray("<b>\xff\0\xfe</b>", 10) << 10;
}

void TestInsertion::insertEditor()
{
    QFETCH(QByteArray, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QByteArray, startTag);
    QFETCH(QByteArray, endTag);
    QFETCH(QByteArray, expected);
    QFETCH(int, expCaret);
    editor()->loadBytes(text);
    // The anchor goes first and the caret second, so 6 and 4 make a selection that runs from right
    // to left.
    sci(S::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    InsertEditor(startTag, endTag);
    QCOMPARE(editor()->bytes(), expected);
    QCOMPARE(sci(S::SCI_GETCURRENTPOS), long(expCaret));
    QVERIFY(!editor()->hasSelection());
    // The row with empty texts and no selection must leave the document unmodified, so the flag is
    // expected to follow the difference in bytes.
    QCOMPARE(editor()->isModified(), expected != text);
    // Typing goes on after the inserted text.
    QTest::keyClick(editor(), Qt::Key_Z);
    QCOMPARE(editor()->bytes(), QByteArray(expected).insert(expCaret, 'z'));
}

void TestInsertion::columnSelectionIsWrappedAsOnePiece()
{
    editor()->loadBytes("abcd\nefgh\n");
    sci(S::SCI_SETRECTANGULARSELECTIONANCHOR, 1);
    sci(S::SCI_SETRECTANGULARSELECTIONCARET, 8);
    // Offsets 1 and 8 are corners: column 1 of the first line and column 3 of the second. The
    // block therefore holds "bc" and "fg", not the bytes between the two offsets.
    QCOMPARE(editor()->selectedBytes(), QByteArray("bc\nfg"));
    InsertEditor("[", "]");
    // The block is taken out of both lines, leaving "ad" and "eh", and goes back in at offset 1
    // with its line break, between the brackets. The caret ends after 1 + 1 + 5 + 1 = 8 bytes.
    QCOMPARE(editor()->bytes(), QByteArray("a[bc\nfg]d\neh\n"));
    QCOMPARE(sci(S::SCI_GETCURRENTPOS), 8L);
}

void TestInsertion::insertedLineBreaksFollowTheDocument()
{
    // The process id in the name keeps test programs running at the same time off each other's
    // file.
    const QString path
        = QDir::temp().filePath(QStringLiteral("vellumark-crlf-%1.html").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    // Opened without the Text flag, so that the bytes are written as they stand on every platform.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\r\n");
    f.close();
    NewDocument({}, path, QStringLiteral("html"));
    // The document has been read by now, so the file can go before the checks, which may leave the
    // test early.
    QFile::remove(path);
    InsertEditor("x {\r\n\r\n}\r\n", {});
    QCOMPARE(editor()->bytes(), QByteArray("x {\r\n\r\n}\r\na\r\nb\r\n"));
    // A new document without a file takes LF, so the same kind of tag text now loses its CRs.
    NewDocument({}, {}, QStringLiteral("html"));
    InsertEditor("<p>\r\n", "\r\n</p>");
    QCOMPARE(editor()->bytes(), QByteArray("<p>\n\n</p>"));
}

void TestInsertion::oneUndoTakesTheInsertionBack()
{
    editor()->loadBytes("one two");
    sci(S::SCI_SETSEL, 4, 7);
    InsertEditor("<b>", "</b>");
    QCOMPARE(editor()->bytes(), QByteArray("one <b>two</b>"));
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), QByteArray("one two"));
    // The undo has to return to the state right after loading, not just to the same bytes.
    QVERIFY(!editor()->isModified());
}

void TestInsertion::changeEventOnlyForEdits()
{
    // The spy is connected before loading, so that a signal sent by loadBytes() would be counted.
    QSignalSpy changes(editor(), &DocumentEditor::edited);
    editor()->loadBytes("loaded\n");
    QCOMPARE(changes.count(), 0);
    QTest::keyClick(editor(), Qt::Key_A);
    QCOMPARE(changes.count(), 1);
    InsertEditor("<i>", "</i>");
    // Two tags are inserted, yet they have to be reported as a single change.
    QCOMPARE(changes.count(), 2);
    QTest::keyClick(editor(), Qt::Key_Right); // a caret move is no edit
    QCOMPARE(changes.count(), 2);
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(changes.count(), 3);

    NewDocument("<p>\r\n", {}, QStringLiteral("html"));
    QVERIFY(!editor()->isModified());
}

void TestInsertion::countsFollowEveryEdit()
{
    editor()->loadBytes("a\r\nb\rc\n");
    QCOMPARE(editor()->statusLines(), 3);
    // The three letters count one each and the three line breaks two each, whether stored as CR
    // LF, CR or LF.
    QCOMPARE(editor()->statusChars(), 3 + 6);
    sci(S::SCI_GOTOPOS, 1);
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(editor()->statusLines(), 4);
    QCOMPARE(editor()->statusChars(), 3 + 8);
    // Enter added a one-byte break, so "a", two breaks, "b" and its CR fill bytes 0 to 5, and
    // deleting up to 6 leaves "c" and its LF.
    sci(S::SCI_SETSEL, 0, 6);
    QTest::keyClick(editor(), Qt::Key_Delete);
    QCOMPARE(editor()->bytes(), QByteArray("c\n"));
    QCOMPARE(editor()->statusChars(), 3);
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    // The first undo brings back the deleted bytes and the second takes out the break, so the
    // counts are also checked when they run backwards.
    QCOMPARE(editor()->statusLines(), 4);
    QCOMPARE(editor()->statusChars(), 3 + 8);
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->bytes(), QByteArray("a\r\nb\rc\n"));
    QCOMPARE(editor()->statusChars(), 3 + 6);
}

void TestInsertion::onlyEditedLinesAreTrimmed()
{
    editor()->loadBytes("keep  \nedit\nalso kept \t\n");
    // Offset 11 is the end of "edit": the first line takes 7 bytes with its break, and the word 4
    // more.
    sci(S::SCI_GOTOPOS, 11);
    QTest::keyClicks(editor(), "  ");
    QCOMPARE(editor()->bytes(), QByteArray("keep  \nedit  \nalso kept \t\n"));
    // The typed blanks stay while the caret is on the line and go when it leaves. The lines above
    // and below keep theirs, because merely passing through them is no edit.
    QTest::keyClick(editor(), Qt::Key_Down);
    QCOMPARE(editor()->bytes(), QByteArray("keep  \nedit\nalso kept \t\n"));
    QTest::keyClick(editor(), Qt::Key_Up);
    QTest::keyClick(editor(), Qt::Key_Up);
    QCOMPARE(editor()->bytes(), QByteArray("keep  \nedit\nalso kept \t\n"));
    // Saving trims the line still being edited.
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClick(editor(), Qt::Key_X);
    QTest::keyClick(editor(), Qt::Key_Space);
    const QString path
        = QDir::temp().filePath(QStringLiteral("vellumark-trim-%1.txt").arg(QCoreApplication::applicationPid()));
    // The document has no file yet, so the name that saving will ask for is queued beforehand.
    m_app.prompts().saveNames << path;
    QVERIFY(SaveDocument(-1, false));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep  x\nedit\nalso kept \t\n"));
    // The trimming has to show in the editor as well as in the file. Of "keep  x " only the last
    // blank goes; the two before the "x" are now inside the line.
    QCOMPARE(editor()->bytes(), QByteArray("keep  x\nedit\nalso kept \t\n"));
    f.remove();
}

QTEST_MAIN(TestInsertion)
#include "tst_insertion.moc"
