#include "platform/documenteditor.h"
#include "tests/styledtext.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

using S = QsciScintillaBase;
using namespace StyledText;

namespace
{
#ifdef __SANITIZE_ADDRESS__
constexpr int kRounds = 40; // the sanitizers make every layout many times slower
#else
constexpr int kRounds = 400;
#endif
// However far it got, a run stops after this long.
constexpr qint64 kBudgetMs = 9000;

// Pieces of the long line: tags, attributes (PHP in one's value), tabs, characters of two, three and
// four bytes, invalid bytes, control characters, a pair some fonts join ("fi"), PHP blocks with
// strings and comments, comments (one with "<?" in it), a script, a style, CDATA, entities.
const QList<QByteArray> kPieces = {
    "<p class=\"a\">",
    "</p>",
    "<b>",
    "</b>",
    "\t",
    "\t\t",
    " ",
    "office fi ",
    "caf\xc3\xa9 ",
    "\xe6\x97\xa5\xe6\x9c\xac",
    "\xf0\x9f\x98\x80",
    "\xff",
    "\xc3",
    "\x01",
    "\x1b",
    "\xc2\x85",
    "\xe2\x80\xa8",
    "<div id='x' data-v=\"<?php echo $a; ?>\">",
    "</div>",
    "<?php $x = 'a' . \"b{$y}\"; /* c */ echo $x; # d ?>",
    "<?php\tfunction f($a) { return \"s\\\"q\"; } // e ?>",
    "<!-- c <? x ?> -- -->",
    "<!---->",
    "<script>var s = 'x'; /* c */ if (a < b) { s += \"<b>\"; }</script>",
    "<style>p { color: red; }</style>",
    "&amp; &#x41; ",
    "<![CDATA[ x < y ]]>",
    "<input value='v' disabled>",
    "<a href=\"/x?a=1&b=2\">l</a>",
    "<?= $v ?>",
    "<? echo 1 ?>",
    "text and more text ",
};

// A line of at least `bytes`, with runs of plain text and a comment and PHP longer than 4 KiB.
QByteArray longLine(QRandomGenerator &rng, qsizetype bytes)
{
    QByteArray line;
    while (line.size() < bytes) {
        const int pick = rng.bounded(100);
        if (pick == 0) {
            line += "<!-- " + QByteArray("long comment ").repeated(400) + "-->";
        } else if (pick == 1) {
            line += "<?php " + QByteArray("$a = 'b'; ").repeated(500) + "?>";
        } else if (pick < 5) {
            line += QByteArray("plain words ").repeated(rng.bounded(20, 200));
        } else {
            line += kPieces.at(rng.bounded(kPieces.size()));
        }
    }
    return line;
}

// Text typed by keys: of one, two and three bytes, with what opens and closes tags, PHP and comments
// ('/' is left out: after '<' it completes the end tag).
const QStringList kTyped = { QStringLiteral("a"), QStringLiteral("f"), QStringLiteral("i"), QStringLiteral(" "),
    QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("="),
    QStringLiteral("?"), QStringLiteral("-"), QStringLiteral("!"), QStringLiteral("$"), QStringLiteral("\u00e9"),
    QStringLiteral("\u65e5"), QStringLiteral("W") };

// Whether `now` is `text` but for blanks gone from the end of a line (the editor takes them from the
// line last edited when the caret leaves it).
bool trimmedOf(const QByteArray &now, const QByteArray &text)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (j < now.size() && text.at(i) == now.at(j)) {
            ++i;
            ++j;
            continue;
        }
        const qsizetype blanks = i;
        while (i < text.size() && (text.at(i) == ' ' || text.at(i) == '\t')) {
            ++i;
        }
        if (i == blanks || (i < text.size() && text.at(i) != '\r' && text.at(i) != '\n')) {
            return false;
        }
    }
    return j == now.size();
}

// The colours of lexing from scratch, and the first place where lexing again from the start of a
// line (as after an edit there) gives other colours: the component as packaged does so where a
// line starts within a tag or PHP (it goes back to an earlier line and takes the colour of its first
// character for the state there), and the edits are compared with scratch only before it.
struct Scratch {
    QByteArray styles;
    long limit;
};

Scratch scratchColours(const QByteArray &text)
{
    DocumentEditor fresh;
    fresh.setSyntax(QStringLiteral("html"));
    fresh.loadBytes(text);
    sci(&fresh, S::SCI_COLOURISE, 0, -1);
    Scratch scratch { styles(&fresh), static_cast<long>(text.size()) };
    const long lines = sci(&fresh, S::SCI_GETLINECOUNT);
    for (long line = 1; line < lines; ++line) {
        const long start = sci(&fresh, S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        if (start >= scratch.limit || scratch.styles.at(start - 1) == 0) {
            continue; // from text outside any tag the lexer starts as from scratch
        }
        const long end = sci(&fresh, S::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        sci(&fresh, S::SCI_COLOURISE, static_cast<unsigned long>(start), end);
        const qsizetype differ = firstDifference(styles(&fresh).left(end), scratch.styles.left(end));
        if (differ >= 0) {
            scratch.limit = std::min(scratch.limit, static_cast<long>(differ));
        }
        sci(&fresh, S::SCI_COLOURISE, 0, end);
    }
    return scratch;
}
}

// Hundreds of random edits to a page with a line of hundreds of kilobytes, by keys and by the
// program's own messages, several between paints: after them the text is what the edits made, the
// colours are those of colouring the text from scratch, and every position in view and around the
// caret has the x that laying its line out whole gives it.
class TestRandomEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data();
    void edits();

private:
    void edit();
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeText();
    void erase(bool back);
    void newLine();
    void tab();
    void undoRedo(bool redo);
    void replaceRange();
    void replaceMany();
    void moveAround();
    void expectText();
    void check(bool whole);
    QList<long> sampled() const;

    std::unique_ptr<DocumentEditor> m_editor;
    QRandomGenerator m_rng;
    QByteArray m_model;
    QList<QByteArray> m_redo; // the texts before the undos not redone yet: a redo follows one
    QString m_done; // the edits since the last check, for the failure message
};

void TestRandomEdits::edits_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("proportional");
    QTest::newRow("fixed pitch") << 20270104u << false;
    QTest::newRow("proportional") << 4051u << true;
}

void TestRandomEdits::edits()
{
    QFETCH(quint32, seed);
    QFETCH(bool, proportional);
    m_rng.seed(seed);
    m_editor = std::make_unique<DocumentEditor>();
    m_editor->setSyntax(QStringLiteral("html"));
    if (proportional) {
        m_editor->setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    }
    m_editor->resize(900, 300);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_model = "<!DOCTYPE html>\r\n<html><head>\t<title>t</title>\r<style>p { color: red; }</style>\n<body>\n"
        + longLine(m_rng, 256 << 10) + "\r\n<p>after\tthe\tline</p>\n<?php echo 'x'; ?>\r\n</body></html>\n";
    m_editor->loadBytes(m_model);
    m_editor->setFocus();
    m_editor->placeCaret(m_model.indexOf("<body>\n") + 7 + m_rng.bounded(1000));
    m_editor->viewport()->repaint();
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (; rounds < kRounds && clock.elapsed() < kBudgetMs && !QTest::currentTestFailed(); ++rounds) {
        const int paints = m_rng.bounded(1, 4);
        for (int p = 0; p < paints && !QTest::currentTestFailed(); ++p) {
            const int edits = m_rng.bounded(1, 5);
            for (int e = 0; e < edits && !QTest::currentTestFailed(); ++e) {
                edit();
            }
            m_editor->viewport()->repaint();
            m_done += QStringLiteral(" | paint");
        }
        // Not every round: a layout then follows the edits of several rounds.
        if (!QTest::currentTestFailed() && m_rng.bounded(2) == 0) {
            check(rounds % 8 == 7);
        }
    }
    if (!QTest::currentTestFailed()) {
        check(true);
    }
    qInfo("%d rounds in %lld ms", rounds, static_cast<long long>(clock.elapsed()));
}

// One random edit, by key or by message, or a move of the caret or the view.
void TestRandomEdits::edit()
{
    const int pick = m_rng.bounded(100);
    if (pick < 30) {
        typeText();
    } else if (pick < 40) {
        erase(pick < 35);
    } else if (pick < 43) {
        newLine();
    } else if (pick < 46) {
        tab();
    } else if (pick < 54) {
        undoRedo(pick >= 50 && !m_redo.isEmpty());
    } else if (pick < 70) {
        replaceRange();
    } else if (pick < 73) {
        replaceMany();
    } else {
        moveAround();
    }
}

// A key as the keyboard sends it; a completion list it opens is closed again.
void TestRandomEdits::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_editor.get(), key, modifiers);
    QCoreApplication::processEvents();
    if (sci(m_editor.get(), S::SCI_AUTOCACTIVE)) {
        sci(m_editor.get(), S::SCI_AUTOCCANCEL);
    }
}

// Types a few characters: at the caret, over the selection, over the next character (overtype), or
// on every line of a column selection.
void TestRandomEdits::typeText()
{
    DocumentEditor *editor = m_editor.get();
    const int count = m_rng.bounded(1, 6);
    for (int i = 0; i < count && !QTest::currentTestFailed(); ++i) {
        const QString text = kTyped.at(m_rng.bounded(kTyped.size()));
        const QByteArray bytes = text.toUtf8();
        const long caret = sci(editor, S::SCI_GETCURRENTPOS);
        const long selections = sci(editor, S::SCI_GETSELECTIONS);
        const bool column = selections > 1 || sci(editor, S::SCI_SELECTIONISRECTANGLE);
        long widths = 0;
        for (long s = 0; s < selections; ++s) {
            widths += sci(editor, S::SCI_GETSELECTIONNEND, s) - sci(editor, S::SCI_GETSELECTIONNSTART, s);
        }
        const long from = sci(editor, S::SCI_GETSELECTIONSTART);
        const long to = sci(editor, S::SCI_GETSELECTIONEND);
        const long lineEnd = sci(
            editor, S::SCI_GETLINEENDPOSITION, sci(editor, S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
        const bool over = sci(editor, S::SCI_GETOVERTYPE) && from == to && caret < lineEnd;
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, text, Qt::NoModifier);
        QCoreApplication::processEvents();
        if (sci(editor, S::SCI_AUTOCACTIVE)) {
            sci(editor, S::SCI_AUTOCCANCEL);
        }
        m_done += QStringLiteral(" | type %1 at %2").arg(text).arg(caret);
        if (column) {
            // A column selection: the text goes on each of its lines.
            QVERIFY(editor->length() <= m_model.size() + selections * bytes.size() - widths);
            m_model = editor->bytes();
        } else if (over) {
            // Over the character at the caret, of one to four bytes.
            QVERIFY(editor->length() >= m_model.size() + bytes.size() - 4);
            QVERIFY(editor->length() <= m_model.size() + bytes.size());
            m_model = editor->bytes();
        } else {
            m_model.replace(from, to - from, bytes);
        }
        m_redo.clear();
        expectText();
    }
}

// Backspace or Delete: the character before or after the caret (of the bytes the component takes
// for one), or the selection.
void TestRandomEdits::erase(bool back)
{
    DocumentEditor *editor = m_editor.get();
    const long caret = sci(editor, S::SCI_GETCURRENTPOS);
    const long from = sci(editor, S::SCI_GETSELECTIONSTART);
    const long to = sci(editor, S::SCI_GETSELECTIONEND);
    const bool column = sci(editor, S::SCI_GETSELECTIONS) > 1 || sci(editor, S::SCI_SELECTIONISRECTANGLE);
    key(back ? Qt::Key_Backspace : Qt::Key_Delete);
    m_done
        += QStringLiteral(" | %1 at %2").arg(back ? QStringLiteral("Backspace") : QStringLiteral("Delete")).arg(caret);
    const qsizetype removed = m_model.size() - editor->length();
    if (column) {
        QVERIFY(removed >= 0);
        m_model = editor->bytes();
    } else if (from != to) {
        m_model.remove(from, to - from);
    } else {
        QVERIFY(removed >= 0 && removed <= 4);
        m_model.remove(back ? caret - removed : caret, removed);
    }
    m_redo.clear();
    expectText();
}

// Return: the document's line end at the caret, or in place of the selection.
void TestRandomEdits::newLine()
{
    DocumentEditor *editor = m_editor.get();
    if (sci(editor, S::SCI_GETSELECTIONS) > 1 || sci(editor, S::SCI_SELECTIONISRECTANGLE)) {
        editor->placeCaret(sci(editor, S::SCI_GETCURRENTPOS));
    }
    const long from = sci(editor, S::SCI_GETSELECTIONSTART);
    const long to = sci(editor, S::SCI_GETSELECTIONEND);
    const long mode = sci(editor, S::SCI_GETEOLMODE);
    key(Qt::Key_Return);
    m_done += QStringLiteral(" | Return at %1").arg(from);
    m_model.replace(from, to - from, mode == S::SC_EOL_CRLF ? "\r\n" : (mode == S::SC_EOL_CR ? "\r" : "\n"));
    m_redo.clear();
    expectText();
}

// Tab: blanks up to a word start of a line above, or a tab; with a selection, as the component does.
void TestRandomEdits::tab()
{
    DocumentEditor *editor = m_editor.get();
    const long caret = sci(editor, S::SCI_GETCURRENTPOS);
    const bool empty = sci(editor, S::SCI_GETSELECTIONEMPTY);
    key(Qt::Key_Tab);
    m_done += QStringLiteral(" | Tab at %1").arg(caret);
    const QByteArray now = editor->bytes();
    if (empty && sci(editor, S::SCI_GETSELECTIONS) == 1 && !sci(editor, S::SCI_SELECTIONISRECTANGLE)) {
        const qsizetype added = now.size() - m_model.size();
        QVERIFY(added >= 1);
        QCOMPARE(firstDifference(now.left(caret) + now.mid(caret + added), m_model), -1);
        const QByteArray blanks = now.mid(caret, added);
        QVERIFY(blanks == "\t" || blanks == QByteArray(added, ' '));
    }
    m_model = now;
    m_redo.clear();
}

// Ctrl+Z, or Ctrl+Shift+Z after it.
void TestRandomEdits::undoRedo(bool redo)
{
    DocumentEditor *editor = m_editor.get();
    if (redo) {
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        m_done += QStringLiteral(" | redo");
        // The text before the undo, but where moving the caret took blanks from a line.
        m_redo.removeLast();
        m_model = editor->bytes();
        return;
    }
    if (!sci(editor, S::SCI_CANUNDO)) {
        return;
    }
    key(Qt::Key_Z, Qt::ControlModifier);
    m_done += QStringLiteral(" | undo");
    m_redo << m_model;
    m_model = editor->bytes();
}

// The program's own edits: a range near the caret or anywhere replaced by a piece, a line end put
// in, or a range across a line end taken out.
void TestRandomEdits::replaceRange()
{
    DocumentEditor *editor = m_editor.get();
    const long length = static_cast<long>(m_model.size());
    const long caret = sci(editor, S::SCI_GETCURRENTPOS);
    long from = m_rng.bounded(2) ? std::clamp<long>(caret + m_rng.bounded(-40, 40), 0, length)
                                 : static_cast<long>(m_rng.bounded(static_cast<int>(length + 1)));
    long to = std::min<long>(length, from + m_rng.bounded(12));
    QByteArray text = kPieces.at(m_rng.bounded(kPieces.size()));
    const int kind = m_rng.bounded(10);
    if (kind == 0) {
        text = m_rng.bounded(2) ? "\n" : "\r\n";
        to = from;
    } else if (kind == 1) {
        const qsizetype lineEnd = m_model.indexOf('\n', from);
        if (lineEnd >= 0) {
            from = static_cast<long>(std::max<qsizetype>(0, lineEnd - m_rng.bounded(4)));
            to = static_cast<long>(std::min<qsizetype>(length, lineEnd + 1 + m_rng.bounded(4)));
            text.clear();
        }
    } else if (kind == 2) {
        text.clear(); // at the very start or end of a line
        from = m_rng.bounded(2) ? 0 : static_cast<long>(m_model.indexOf('\n', from));
        from = std::max(0L, from);
        to = std::min<long>(length, from + m_rng.bounded(1, 3));
        if (m_rng.bounded(2)) {
            text = "<i>";
            to = from;
        }
    }
    sci(editor, S::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    editor->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    editor->settle();
    m_done += QStringLiteral(" | replace %1-%2 by %3 bytes").arg(from).arg(to).arg(text.size());
    m_model.replace(from, to - from, text);
    m_redo.clear();
    expectText();
}

// As replacing every match does: many edits along the text as one undo step, before any paint.
void TestRandomEdits::replaceMany()
{
    DocumentEditor *editor = m_editor.get();
    static const QList<QByteArray> patterns = { "a", "<b>", "\t", " ", "fi", "\xc3\xa9", "?>" };
    const QByteArray pattern = patterns.at(m_rng.bounded(patterns.size()));
    const QByteArray replacement = kPieces.at(m_rng.bounded(kPieces.size())).left(m_rng.bounded(1, 8));
    qsizetype at = m_rng.bounded(m_model.size());
    sci(editor, S::SCI_BEGINUNDOACTION);
    int count = 0;
    for (; count < 150 && (at = m_model.indexOf(pattern, at)) >= 0; ++count) {
        sci(editor, S::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), static_cast<long>(at + pattern.size()));
        editor->SendScintilla(
            S::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()), replacement.constData());
        m_model.replace(at, pattern.size(), replacement);
        at += replacement.size();
    }
    sci(editor, S::SCI_ENDUNDOACTION);
    editor->settle();
    m_done += QStringLiteral(" | %1 replaced").arg(count);
    m_redo.clear();
    expectText();
}

// Arrows, a selection by Shift and arrows, a column by Alt+Shift, overtype on or off, a jump along
// the long line, a horizontal scroll.
void TestRandomEdits::moveAround()
{
    DocumentEditor *editor = m_editor.get();
    const int pick = m_rng.bounded(10);
    static const Qt::Key arrows[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down };
    if (pick < 3) {
        key(arrows[m_rng.bounded(4)]);
    } else if (pick < 5) {
        const int steps = m_rng.bounded(1, 6);
        const Qt::Key arrow = arrows[m_rng.bounded(2)];
        for (int i = 0; i < steps; ++i) {
            key(arrow, Qt::ShiftModifier);
        }
    } else if (pick < 6) {
        key(m_rng.bounded(2) ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    } else if (pick < 7) {
        key(Qt::Key_Insert);
    } else if (pick < 9) {
        const long line
            = sci(editor, S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(m_model.indexOf("<body>\n") + 7));
        const long start = sci(editor, S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = sci(editor, S::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const long near = sci(editor, S::SCI_GETCURRENTPOS) + m_rng.bounded(-3000, 3000);
        const long pos = m_rng.bounded(3) ? std::clamp(near, start, end)
                                          : start + m_rng.bounded(static_cast<int>(end - start + 1));
        editor->placeCaret(pos);
    } else {
        sci(editor, S::SCI_SETXOFFSET, static_cast<unsigned long>(m_rng.bounded(200000)));
    }
    m_done += QStringLiteral(" | move to %1").arg(sci(editor, S::SCI_GETCURRENTPOS));
    expectText(); // the line left loses its trailing blanks
}

// The editor holds the text the edits made; it is the model from now on.
void TestRandomEdits::expectText()
{
    const QByteArray now = m_editor->bytes();
    const qsizetype at = firstDifference(now, m_model);
    QVERIFY2(at == -1 || trimmedOf(now, m_model),
        qPrintable(QStringLiteral("text differs at %1 after%2").arg(at).arg(m_done)));
    if (at != -1) {
        m_redo.clear(); // taking the blanks is an edit
    }
    m_model = now;
}

// Positions on the lines in view, around the caret, spread over the text, and every line's end.
QList<long> TestRandomEdits::sampled() const
{
    DocumentEditor *editor = m_editor.get();
    QList<long> positions;
    const long height = sci(editor, S::SCI_TEXTHEIGHT, 0);
    const int width = editor->viewport()->width();
    for (int y = height / 2; y < editor->viewport()->height(); y += static_cast<int>(height)) {
        const long first = sci(editor, S::SCI_POSITIONFROMPOINT, 0, y);
        const long last = sci(editor, S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(width), y);
        for (long pos = first; pos <= last && pos - first < 400; ++pos) {
            positions << pos;
        }
    }
    const long caret = sci(editor, S::SCI_GETCURRENTPOS);
    const long length = static_cast<long>(m_model.size());
    for (long pos = std::max(0L, caret - 200); pos <= std::min(length, caret + 200); ++pos) {
        positions << pos;
    }
    for (long pos = 0; pos < length; pos += 4001) {
        positions << pos;
    }
    const long lines = sci(editor, S::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        positions << sci(editor, S::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    }
    return positions;
}

// The text is the model; the colours so far are those of colouring it from scratch (`whole`: once the
// background has coloured all of it); the x of each sampled position is what laying every line out
// whole again gives it (setting the tab width to what it is lays every line out afresh).
void TestRandomEdits::check(bool whole)
{
    DocumentEditor *editor = m_editor.get();
    const QString done = std::exchange(m_done, QString());
    m_done = done;
    expectText();
    m_done.clear();
    if (QTest::currentTestFailed()) {
        return;
    }
    const QList<long> positions = sampled();
    QList<long> xs;
    for (const long pos : positions) {
        xs << sci(editor, S::SCI_POINTXFROMPOSITION, 0, pos);
    }
    sci(editor, S::SCI_SETTABWIDTH, static_cast<unsigned long>(sci(editor, S::SCI_GETTABWIDTH)));
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const long x = sci(editor, S::SCI_POINTXFROMPOSITION, 0, positions.at(i));
        QVERIFY2(x == xs.at(i),
            qPrintable(QStringLiteral("x of %1 is %2, laid out afresh %3, after%4")
                           .arg(positions.at(i))
                           .arg(xs.at(i))
                           .arg(x)
                           .arg(done)));
    }
    if (whole) {
        QTRY_COMPARE_WITH_TIMEOUT(sci(editor, S::SCI_GETENDSTYLED), editor->length(), 30'000);
    }
    const Scratch scratch = scratchColours(m_model);
    const long styled = std::min(sci(editor, S::SCI_GETENDSTYLED), scratch.limit);
    const qsizetype differ = firstDifference(styles(editor).left(styled), scratch.styles.left(styled));
    QVERIFY2(differ == -1,
        qPrintable(QStringLiteral("styles differ at %1 (styled to %2), after%3").arg(differ).arg(styled).arg(done)));
}

QTEST_MAIN(TestRandomEdits)
#include "tst_randomedits.moc"
