/*
 * Checks the screen-reader interface of the editor against a small mixed document whose offsets
 * are worked out by hand. Qt Test calls init before a test function or data row and cleanup after
 * it, so a case starts with a freshly loaded, visible editor. The tests then drive the same
 * document from two sides: the accessible text interface, which counts UTF-16 units, and raw
 * Scintilla messages, which count UTF-8 bytes. Agreement between the two is what most checks
 * amount to. The event test also routes accessibility events into a global list and compares them
 * after the editor has settled.
 */
#include "platform/documenteditor.h"
#include "platform/editoraccessible.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using S = QsciScintillaBase;

namespace
{
// Line starts (UTF-16 offsets): 0, 14, 28, 41; 48 units in all. The emoji is a surrogate pair.
const QByteArray kText = "caf\xc3\xa9 au lait\r\n"
                         "smile \xf0\x9f\x98\x80 now\r\n"
                         "plain ascii\r\n"
                         "\xc3\xa9\xf0\x9f\x98\x80\xc3\xa9"
                         "end";
// The same text in UTF-16, so its indexes are the accessible offsets. It has 48 units against 55
// bytes in kText: a byte position is the offset plus 1 after the first é and plus 3 after the
// first emoji, so offset 14 is byte 15 and offset 22 is byte 25.
const QString kExpected = QString::fromUtf8(kText);

// A copy of the values a test compares, so the checks can run after the event object is gone. For
// caret and selection events offset is the caret and text stays empty; for edits offset is where
// the change starts.
struct SeenEvent {
    QAccessible::Event type;
    int offset;
    QString text;
};
// Shared by the whole program because recordEvent is a plain function with no object to store
// into. It outlives a single test, so a test that uses it has to clear it first.
QList<SeenEvent> g_events;

void recordEvent(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        // Both types may go through this cast, because Qt's selection event class derives from its
        // cursor event class.
        g_events.append({ event->type(), static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition(), {} });
        break;
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        g_events.append({ event->type(), e->changePosition(), e->textInserted() });
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        g_events.append({ event->type(), e->changePosition(), e->textRemoved() });
        break;
    }
    default:
        break;
    }
}
}

// The editor's accessible text: offsets in UTF-16 units over a document held as UTF-8 bytes.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void interfaceIsOurs();
    void indexWaitsForTheFirstQuery();
    void readsText_data();
    void readsText();
    void offsetsAndPositionsRoundTrip();
    void boundaries_data();
    void boundaries();
    void longLineComesInPieces();
    void invalidBytesKeepCountsInStep();
    void selections();
    void editing_data();
    void editing();
    void geometryRoundTrip();
    void eventsOnlyWhileActive();

private:
    // Positions in w and l are UTF-8 bytes, unlike the offsets that text() takes and returns.
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) const { return m_editor->SendScintilla(msg, w, l); }
    // Looked up anew on each call. Qt's accessibility cache owns the interface, so callers must
    // not delete it.
    QAccessibleTextInterface *text() const { return QAccessible::queryAccessibleInterface(m_editor)->textInterface(); }
    DocumentEditor *m_editor = nullptr;
};

void TestAccessibility::init()
{
    m_editor = new DocumentEditor;
    m_editor->resize(600, 300);
    m_editor->loadBytes(kText);
    m_editor->show();
    // Key clicks and character rectangles need a window that is really on screen. A failure here
    // makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
}

void TestAccessibility::cleanup()
{
    delete m_editor;
    m_editor = nullptr;
}

void TestAccessibility::interfaceIsOurs()
{
    // A bare QsciScintilla, not a DocumentEditor, must get the same interface, so the loop below
    // runs the same checks on both widgets.
    QsciScintilla plain;
    plain.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(kText.size()), kText.constData());
    plain.show();
    for (QWidget *widget : { static_cast<QWidget *>(m_editor), static_cast<QWidget *>(&plain) }) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(dynamic_cast<EditorAccessible *>(iface));
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().multiLine);
        QVERIFY(iface->state().editable);
        QVERIFY(iface->editableTextInterface());
        QCOMPARE(iface->textInterface()->characterCount(), kExpected.size());
    }
    // The value is the caret's line without its line end, never the document.
    sci(S::SCI_GOTOPOS, 20);
    QCOMPARE(QAccessible::queryAccessibleInterface(m_editor)->text(QAccessible::Value),
        QString::fromUtf8("smile \xf0\x9f\x98\x80 now"));
}

void TestAccessibility::indexWaitsForTheFirstQuery()
{
    m_editor->setFocus();
    QTest::keyClicks(m_editor, QStringLiteral("ab"));
    QTest::keyClick(m_editor, Qt::Key_Down);
    // This must come before any call through text(). Typing and moving the caret must not have
    // built the index, and the characterCount call below is what brings it into being.
    QCOMPARE(sci(S::SCI_GETLINECHARACTERINDEX), long(S::SC_LINECHARACTERINDEX_NONE));
    // The two typed letters add one unit each, giving 50.
    QCOMPARE(text()->characterCount(), kExpected.size() + 2);
    QCOMPARE(sci(S::SCI_GETLINECHARACTERINDEX), long(S::SC_LINECHARACTERINDEX_UTF16));
}

void TestAccessibility::readsText_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole text") << 0 << 48 << kExpected;
    QTest::newRow("é alone") << 3 << 4 << QStringLiteral("\u00E9");
    QTest::newRow("across CR LF") << 10 << 17 << QStringLiteral("it\r\nsmi");
    QTest::newRow("emoji pair") << 20 << 22 << QStringLiteral("\U0001F600");
    // Offset 21 is the low half of the surrogate pair at 20, so the start moves back to 20 instead
    // of returning half a character.
    QTest::newRow("from inside the pair takes the pair") << 21 << 22 << QStringLiteral("\U0001F600");
    QTest::newRow("last line") << 41 << 48 << QStringLiteral("\u00E9\U0001F600\u00E9end");
    // Only offsets 45 to 48 exist, so an end of 100 gives the three remaining letters.
    QTest::newRow("past the end is clamped") << 45 << 100 << QStringLiteral("end");
    QTest::newRow("empty") << 5 << 5 << QString();
    QTest::newRow("reversed") << 9 << 4 << QString();
}

void TestAccessibility::readsText()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QCOMPARE(text()->text(from, to), expected);
}

// Every offset on every line maps to its byte position and back, as the caret and as a text end.
void TestAccessibility::offsetsAndPositionsRoundTrip()
{
    QAccessibleTextInterface *t = text();
    QCOMPARE(t->characterCount(), kExpected.size());
    // The end offset 48 is included, since the caret may stand after the last character.
    for (int offset = 0; offset <= kExpected.size(); ++offset) {
        if (offset > 0 && kExpected.at(offset - 1).isHighSurrogate()) {
            continue;
        }
        // Checked before the CR LF test below, because a text range may end between CR and LF even
        // though the caret can't stand there.
        QCOMPARE(t->text(0, offset), kExpected.left(offset));
        if (offset > 0 && kExpected.at(offset - 1) == QLatin1Char('\r')) {
            continue; // the caret never stands between CR and LF
        }
        // The expected byte position comes from encoding the text before the offset, independently
        // of the editor's own index. For offset 22 that is 25 bytes.
        const long position = kExpected.left(offset).toUtf8().size();
        t->setCursorPosition(offset);
        QCOMPARE(sci(S::SCI_GETCURRENTPOS), position);
        sci(S::SCI_GOTOPOS, static_cast<unsigned long>(position));
        QCOMPARE(t->cursorPosition(), offset);
    }
    // The loop skipped offsets inside a pair. Here 21 falls back to the start of the emoji, which
    // happens to be byte 21 as well.
    t->setCursorPosition(21);
    QCOMPARE(sci(S::SCI_GETCURRENTPOS), 21L);
}

void TestAccessibility::boundaries_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const QString at = QStringLiteral("at"), before = QStringLiteral("before"), after = QStringLiteral("after");
    const int ch = QAccessible::CharBoundary, word = QAccessible::WordBoundary, line = QAccessible::LineBoundary;
    // Rows give offsets only, and the expected text is cut from kExpected to match. A negative
    // start stands for no result: empty text with -1 for both ends.
    auto row = [](const char *name, const QString &which, int boundary, int offset, int start, int end) {
        QTest::newRow(name) << which << boundary << offset
                            << (start < 0 ? QString() : kExpected.mid(start, end - start)) << start << end;
    };
    row("char é", at, ch, 3, 3, 4);
    row("char emoji", at, ch, 20, 20, 22);
    row("char inside the pair", at, ch, 21, 20, 22);
    // CR LF counts as one character here, so offset 12 yields the range 12 to 14.
    row("char CR LF", at, ch, 12, 12, 14);
    row("char at the end", at, ch, 48, 48, 48);
    row("char before the emoji's end", before, ch, 22, 20, 22);
    row("char after é", after, ch, 3, 4, 5);
    row("char before the start", before, ch, 0, -1, -1);
    row("word café", at, word, 2, 0, 4);
    row("word blank", at, word, 4, 4, 5);
    row("word emoji", at, word, 20, 20, 22);
    row("word now", at, word, 24, 23, 26);
    row("word of one letter before an emoji", at, word, 41, 41, 42);
    row("emoji between letters", at, word, 43, 42, 44);
    row("word of letters after an emoji", at, word, 45, 44, 48);
    // A run of blanks is an item of its own, so the item before "now" (23 to 26) is the blank at
    // 22, not the emoji.
    row("word before now", before, word, 24, 22, 23);
    row("word after smile", after, word, 14, 19, 20);
    row("line first", at, line, 5, 0, 14);
    row("line with the emoji", at, line, 21, 14, 28);
    row("line last", at, line, 48, 41, 48);
    row("line at -1 is the last", at, line, -1, 41, 48);
    row("line before the second", before, line, 16, 0, 14);
    row("line before the first", before, line, 3, -1, -1);
    row("line after the second", after, line, 16, 28, 41);
    row("line after the last", after, line, 45, -1, -1);
    row("sentence is the line", at, QAccessible::SentenceBoundary, 30, 28, 41);
    row("paragraph is the line", at, QAccessible::ParagraphBoundary, 30, 28, 41);
    row("no boundary is the line", at, QAccessible::NoBoundary, 30, 28, 41);
    // 48 is still valid as the end of the text, while 49 is past it and gives no result.
    row("out of range", at, line, 49, -1, -1);
}

void TestAccessibility::boundaries()
{
    QFETCH(QString, which);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
    // Starting at 0 rather than -1 means that rows expecting -1 pass only if the call writes both
    // values.
    int gotStart = 0;
    int gotEnd = 0;
    QString got;
    if (which == QLatin1String("at")) {
        got = text()->textAtOffset(offset, type, &gotStart, &gotEnd);
    } else if (which == QLatin1String("before")) {
        got = text()->textBeforeOffset(offset, type, &gotStart, &gotEnd);
    } else {
        got = text()->textAfterOffset(offset, type, &gotStart, &gotEnd);
    }
    QCOMPARE(got, expected);
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, end);
}

// A line far longer than any answer comes in neighbouring pieces that start and end on whole
// characters, and offsets far into it still map to their characters (the line is read in pieces
// whose ends fall inside two- and four-byte characters).
void TestAccessibility::longLineComesInPieces()
{
    // One "a" followed by 40000 groups of three units or six bytes makes a line of 120001 units
    // and 240001 bytes. The single leading byte shifts the groups off even boundaries.
    const QByteArray line = "a" + QByteArray("\xc3\xa9\xf0\x9f\x98\x80").repeated(40000) + "\nnext";
    m_editor->loadBytes(line);
    const QString expected = QString::fromUtf8(line);
    QAccessibleTextInterface *t = text();
    int start = -1;
    int end = -1;
    const QString piece = t->textAtOffset(60000, QAccessible::LineBoundary, &start, &end);
    // Offset 60000 lies inside a surrogate pair, and the piece returned must still contain it.
    QVERIFY(start <= 60000 && 60000 < end);
    // The extra 4 bytes leave room for one whole UTF-8 character of the greatest length at the
    // cut.
    QVERIFY(piece.toUtf8().size() <= EditorAccessible::kMaxItemBytes + 4);
    QCOMPARE(piece, expected.mid(start, end - start));
    int nextStart = -1;
    int nextEnd = -1;
    const QString next = t->textAfterOffset(60000, QAccessible::LineBoundary, &nextStart, &nextEnd);
    QCOMPARE(next, expected.mid(nextStart, nextEnd - nextStart));
    // The next piece must begin exactly where this one ends, and the previous one must end where
    // it begins, so a reader stepping through the line neither skips nor repeats text.
    QCOMPARE(nextStart, end);
    int previousStart = -1;
    int previousEnd = -1;
    t->textBeforeOffset(60000, QAccessible::LineBoundary, &previousStart, &previousEnd);
    QCOMPARE(previousEnd, start);
    for (int offset : { 1, 2, 3, 4, 32769, 32770, 65536, 65537, 100000, 120000, 120001, 120003 }) {
        // An offset inside a pair is expected to fall back to its start. For offset 3 the unit
        // before it is a high surrogate, so whole is 2, which is byte 3.
        const int whole = expected.at(offset - 1).isHighSurrogate() ? offset - 1 : offset;
        t->setCursorPosition(offset);
        QCOMPARE(sci(S::SCI_GETCURRENTPOS), long(expected.left(whole).toUtf8().size()));
        QCOMPARE(t->cursorPosition(), whole);
    }
    // This is a byte position about halfway through the long line. The value must be a piece of
    // that line, not all of its 120001 units.
    sci(S::SCI_GOTOPOS, 120001);
    QVERIFY(QAccessible::queryAccessibleInterface(m_editor)->text(QAccessible::Value).size() < 40000);
}

// Invalid bytes count one unit each, a byte-order mark and the noncharacter U+FFFF one character,
// both in the offsets and in the text.
void TestAccessibility::invalidBytesKeepCountsInStep()
{
    // The literal is split after the mark because the "a" that follows would otherwise be read as
    // part of the hex escape.
    const QByteArray bytes("\xef\xbb\xbf"
                           "a b\xff\xc3(\xf0\x9f\x98\x80\n\xef\xbf\xbf\n\xed\xa0\x80z");
    m_editor->loadBytes(bytes);
    QAccessibleTextInterface *t = text();
    const int count = t->characterCount();
    // The first line has 10 units: the mark, "a b", two invalid bytes, "(", the pair and the line
    // feed. The second has 2. The third has 4, as the three bytes of an encoded surrogate are
    // invalid and count singly before "z".
    QCOMPARE(count, 16);
    QCOMPARE(t->text(0, count).size(), count);
    QCOMPARE(t->text(0, 3), QString(QChar(0xFEFF)) + QStringLiteral("a "));
    QCOMPARE(t->text(3, 7), QStringLiteral("b\uFFFD\uFFFD("));
    const QString lines[] = { QStringLiteral("\uFEFFa b\uFFFD\uFFFD(\U0001F600\n"), QStringLiteral("\uFFFF\n"),
        QStringLiteral("\uFFFD\uFFFD\uFFFDz") };
    int expectedStart = 0;
    for (const QString &line : lines) {
        int start = -1;
        int end = -1;
        QCOMPARE(t->textAtOffset(expectedStart, QAccessible::LineBoundary, &start, &end), line);
        QCOMPARE(start, expectedStart);
        QCOMPARE(end, expectedStart + line.size());
        // The end of one line is the start of the next, giving starts at 0, 10 and 12.
        expectedStart = end;
    }
}

void TestAccessibility::selections()
{
    QAccessibleTextInterface *t = text();
    QCOMPARE(t->selectionCount(), 0);
    // Index 0 is accepted although no selection exists yet.
    t->setSelection(0, 3, 21);
    QCOMPARE(sci(S::SCI_GETSELECTIONSTART), 3L);
    QCOMPARE(sci(S::SCI_GETSELECTIONEND), 21L); // 21 lies inside the pair
    t->setSelection(0, 22, 41);
    // Offsets 22 and 41 map to bytes 25 and 44, both 3 higher because of the é and the emoji
    // before them.
    QCOMPARE(sci(S::SCI_GETSELECTIONSTART), 25L);
    QCOMPARE(sci(S::SCI_GETSELECTIONEND), 44L);
    QCOMPARE(t->selectionCount(), 1);
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    QCOMPARE(start, 22);
    QCOMPARE(end, 41);
    t->addSelection(0, 4);
    QCOMPARE(t->selectionCount(), 2);
    t->removeSelection(1);
    QCOMPARE(t->selectionCount(), 1);
    t->removeSelection(0);
    // The bare caret that remains is an empty selection and is not counted.
    QCOMPARE(t->selectionCount(), 0);
    t->addSelection(44, 48);
    QCOMPARE(m_editor->selectedBytes(),
        QByteArray("\xc3\xa9"
                   "end"));
}

void TestAccessibility::editing_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QByteArray>("expected");
    // Offsets 3 to 4 are the two bytes of é, so the expected bytes resume at 5.
    QTest::newRow("replace é by ü") << "replace" << 3 << 4 << QString::fromUtf8("\xc3\xbc")
                                    << kText.left(3) + "\xc3\xbc" + kText.mid(5);
    QTest::newRow("delete the emoji") << "delete" << 20 << 22 << QString() << kText.left(21) + kText.mid(25);
    QTest::newRow("insert after the emoji")
        << "insert" << 22 << 22 << QStringLiteral("!") << kText.left(25) + "!" + kText.mid(25);
    QTest::newRow("delete across lines") << "delete" << 12 << 28 << QString() << kText.left(13) + kText.mid(31);
}

void TestAccessibility::editing()
{
    QFETCH(QString, op);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, insert);
    QFETCH(QByteArray, expected);
    auto *edit = QAccessible::queryAccessibleInterface(m_editor)->editableTextInterface();
    QSignalSpy edited(m_editor, &DocumentEditor::edited);
    if (op == QLatin1String("replace")) {
        edit->replaceText(from, to, insert);
    } else if (op == QLatin1String("delete")) {
        edit->deleteText(from, to);
    } else {
        edit->insertText(from, insert);
    }
    QCOMPARE(m_editor->bytes(), expected);
    // A replacement must also be reported as a single edit, not as a deletion and an insertion.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(text()->characterCount(), QString::fromUtf8(expected).size());
    // The interface obtained earlier must respect the switch to read-only, so this deletion leaves
    // the bytes as they were.
    m_editor->setReadOnly(true);
    edit->deleteText(0, 5);
    QCOMPARE(m_editor->bytes(), expected);
}

// A character's box lies on its line, left to right, and the point in its middle finds it again.
void TestAccessibility::geometryRoundTrip()
{
    QAccessibleTextInterface *t = text();
    sci(S::SCI_SETZOOM, 12); // offscreen, the text is otherwise a few pixels high
    QRect previous;
    for (int offset : { 0, 3, 4, 14, 20, 22, 23 }) {
        const QRect box = t->characterRect(offset);
        QVERIFY2(box.width() > 0 && box.height() > 0, qPrintable(QString::number(offset)));
        QCOMPARE(t->offsetAtPoint(box.center()), offset);
        if (offset == 14) {
            QVERIFY(box.top() >= previous.bottom());
        } else if (offset > 0) {
            QVERIFY(box.left() > previous.left());
        }
        previous = box;
    }
    // A screen point near the bottom right corner of the 600 by 300 editor, away from the text,
    // belongs to no character.
    QCOMPARE(t->offsetAtPoint(m_editor->mapToGlobal(QPoint(590, 290))), -1);
}

// Caret moves and edits are passed on while an assistive tool listens, and not at all otherwise.
void TestAccessibility::eventsOnlyWhileActive()
{
    g_events.clear();
    EditorAccessible::redirectEvents(recordEvent);
    text()->setCursorPosition(22);
    QTest::keyClick(m_editor, 'x');
    // The two bytes are one unit in front of the caret, so the removal is reported at 3 and the
    // caret moves from 23 back to 22.
    sci(S::SCI_DELETERANGE, 3, 2); // é
    // Lets the editor finish its work before recording stops, so the events of these steps are in
    // the list.
    m_editor->settle();
    EditorAccessible::redirectEvents(nullptr);
    const int seen = static_cast<int>(g_events.size());
    QTest::keyClick(m_editor, 'y');
    m_editor->settle();
    // Taken after the second settle, so an event caused by "y" would be included and make the size
    // differ from seen.
    const QList<SeenEvent> events = g_events;

    QCOMPARE(events.size(), seen);
    QCOMPARE(events.size(), 5);
    QCOMPARE(events[0].type, QAccessible::TextCaretMoved);
    QCOMPARE(events[0].offset, 22);
    QCOMPARE(events[1].type, QAccessible::TextInserted);
    QCOMPARE(events[1].offset, 22);
    QCOMPARE(events[1].text, QStringLiteral("x"));
    QCOMPARE(events[2].type, QAccessible::TextCaretMoved);
    QCOMPARE(events[2].offset, 23);
    QCOMPARE(events[3].type, QAccessible::TextRemoved);
    QCOMPARE(events[3].offset, 3);
    QCOMPARE(events[3].text, QString::fromUtf8("\xc3\xa9"));
    QCOMPARE(events[4].offset, 22);
}

// Supplies main with an application object. The moc output is included below because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
