#include "platform/documenteditor.h"
#include "tests/styledtext.h"

#include <QTest>

#include <memory>

using S = QsciScintillaBase;
using namespace StyledText;

namespace
{
// Text whose layout an edit moves along: tabs, characters of two and three bytes, an invalid byte, a
// control character, a pair some fonts join into one cell ("fi"), spaces, tags and a comment.
const QByteArray kUnit = "<p class=\"a\">\tcaf\xc3\xa9 office \xe6\x97\xa5\xe6\x9c\xac\t<b>x\xff\x01y</b>\t\t"
                         "<!-- c -->  z</p>";
const int kUnits = (1 << 20) / kUnit.size() + 1;

// Positions along the whole text, byte by byte around the caret, and the end.
QList<long> samplePositions(qsizetype length, long caret)
{
    QList<long> sampled;
    for (long pos = 0; pos < length; pos += 1009) {
        sampled << pos;
    }
    for (long pos = std::max(0L, caret - 400); pos <= std::min<long>(length, caret + 400); ++pos) {
        sampled << pos;
    }
    sampled << static_cast<long>(length);
    return sampled;
}

// The x the editor gives each of the positions.
QList<long> xOf(QsciScintillaBase *editor, const QList<long> &positions)
{
    QList<long> xs;
    for (const long pos : positions) {
        xs << sci(editor, S::SCI_POINTXFROMPOSITION, 0, pos);
    }
    return xs;
}

// The first of the positions whose x differs between two measurings; empty when none does.
QString firstMoved(const QList<long> &positions, const QList<long> &xs, const QList<long> &want)
{
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (xs.at(i) != want.at(i)) {
            return QStringLiteral("x of %1 is %2, laid out afresh %3")
                .arg(positions.at(i))
                .arg(xs.at(i))
                .arg(want.at(i));
        }
    }
    return QString();
}
}

// A line of a megabyte edited by keys: the editor component lays out again only the part of the line
// a key changed and moves the rest of the line's layout along with the text. Every character must
// still sit exactly where laying the line out afresh puts it.
class TestLongLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();

private:
    void prepare(DocumentEditor &editor) const;
    void type(const QString &typed);
    void erase(qsizetype last, int deletes);
    void undoAndRedo(const QByteArray &original);
    void sameLayout(const char *after);
    void sameAsLaidOutAfresh(const char *after);

    QString m_syntax;
    bool m_proportional = false;
    std::unique_ptr<DocumentEditor> m_editor;
    QByteArray m_expected; // the text the keys should have made
    long m_caret = 0; // and the caret
};

void TestLongLayout::prepare(DocumentEditor &editor) const
{
    editor.setSyntax(m_syntax);
    if (m_proportional) {
        editor.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    }
    editor.resize(1000, 200);
    editor.show();
}

// The editor's text and caret are what the keys made, and each sampled position has the x a fresh
// editor given the same text gives it. (The x is the position plus the margins less the scrolling,
// cut to a whole pixel: the fresh one is scrolled so that the line starts at the same x, for the same
// cut.) With a proportional font two editors can measure apart, so there only the editor's own
// layout afresh is compared (sameAsLaidOutAfresh).
void TestLongLayout::sameLayout(const char *after)
{
    DocumentEditor *editor = m_editor.get();
    QCoreApplication::processEvents(); // keys typed on a long line go in at the next turn
    editor->viewport()->repaint();
    QCOMPARE(firstDifference(editor->bytes(), m_expected), -1);
    QCOMPARE(sci(editor, S::SCI_GETCURRENTPOS), m_caret);
    if (m_proportional) {
        return;
    }
    DocumentEditor fresh;
    prepare(fresh);
    fresh.loadBytes(m_expected);
    sci(&fresh, S::SCI_COLOURISE, 0, -1);
    sci(editor, S::SCI_COLOURISE, 0, -1);
    const long x0 = sci(editor, S::SCI_POINTXFROMPOSITION, 0, 0);
    const long freshMargins = sci(&fresh, S::SCI_POINTXFROMPOSITION, 0, 0) + sci(&fresh, S::SCI_GETXOFFSET);
    sci(&fresh, S::SCI_SETXOFFSET, static_cast<unsigned long>(freshMargins - x0));
    QCOMPARE(sci(&fresh, S::SCI_POINTXFROMPOSITION, 0, 0), x0);
    const QList<long> sampled = samplePositions(m_expected.size(), m_caret);
    const QString moved = firstMoved(sampled, xOf(editor, sampled), xOf(&fresh, sampled));
    QVERIFY2(moved.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(QLatin1String(after), moved)));
}

// Each sampled position keeps its x when the editor lays the whole line out again (setting a style
// setting to what it is lays every line out afresh).
void TestLongLayout::sameAsLaidOutAfresh(const char *after)
{
    DocumentEditor *editor = m_editor.get();
    sci(editor, S::SCI_COLOURISE, 0, -1);
    const QList<long> sampled = samplePositions(m_expected.size(), m_caret);
    const QList<long> xs = xOf(editor, sampled);
    sci(editor, S::SCI_SETTABWIDTH, static_cast<unsigned long>(sci(editor, S::SCI_GETTABWIDTH)));
    const QString moved = firstMoved(sampled, xs, xOf(editor, sampled));
    QVERIFY2(moved.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(QLatin1String(after), moved)));
}

void TestLongLayout::keys_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<double>("along"); // where on the line, as a fraction of its units
    QTest::addColumn<QByteArray>("before"); // the caret goes before the first of these in the unit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("deletes");
    QTest::addColumn<QByteArray>("above"); // a short line before the long one, typed on instead
    const QString html = QStringLiteral("html");
    const QByteArray none;
    QTest::newRow("start of the line") << html << false << 0.0 << QByteArray("<p") << QStringLiteral("ab<i") << 2
                                       << none;
    QTest::newRow("before a tab") << html << false << 0.5 << QByteArray("\t<b>") << QStringLiteral("xyz") << 1 << none;
    QTest::newRow("before two tabs") << html << false << 0.5 << QByteArray("\t\t") << QStringLiteral("wide W ") << 2
                                     << none;
    QTest::newRow("after two bytes") << html << false << 0.3 << QByteArray(" office") << QStringLiteral("\u00e9\u65e5")
                                     << 1 << none;
    QTest::newRow("at an invalid byte") << html << false << 0.7 << QByteArray("\xff\x01") << QStringLiteral("q") << 2
                                        << none;
    QTest::newRow("within a pair") << html << false << 0.9 << QByteArray("ice ") << QStringLiteral("f") << 1 << none;
    QTest::newRow("opening a comment") << html << false << 0.4 << QByteArray("<b>") << QStringLiteral("<!--") << 0
                                       << none;
    QTest::newRow("end of the line") << html << false << 1.0 << QByteArray() << QStringLiteral("</p>") << 0 << none;
    QTest::newRow("proportional, before a tab")
        << QString() << true << 0.5 << QByteArray("\t<b>") << QStringLiteral("Wi\u00e9") << 1 << none;
    QTest::newRow("proportional, start") << QString() << true << 0.0 << QByteArray("<p") << QStringLiteral("AV") << 1
                                         << none;
    // Typing on another line leaves the long line's layout as it is.
    QTest::newRow("a short line above") << html << false << 0.0 << QByteArray("title") << QStringLiteral("ab") << 1
                                        << QByteArray("<h1>title</h1>");
}

// Keys typed at a place on a line of a megabyte (characters, Backspace, Delete, then undo and redo
// of all of them): after each, the text, the caret and the x of every sampled position are those of
// the same text laid out afresh.
void TestLongLayout::keys()
{
    QFETCH(QString, syntax);
    QFETCH(bool, proportional);
    QFETCH(double, along);
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    QFETCH(int, deletes);
    QFETCH(QByteArray, above);
    m_syntax = syntax;
    m_proportional = proportional;
    const QByteArray original = (above.isEmpty() ? QByteArray() : above + '\n') + kUnit.repeated(kUnits);
    m_editor = std::make_unique<DocumentEditor>();
    prepare(*m_editor);
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_editor->loadBytes(original);
    m_editor->setFocus();
    m_editor->viewport()->repaint();
    const qsizetype unit = std::min<qsizetype>(static_cast<qsizetype>(along * kUnits), kUnits - 1);
    qsizetype place = before.isEmpty() ? original.size() : unit * kUnit.size() + kUnit.indexOf(before);
    if (!above.isEmpty()) {
        place = above.indexOf(before);
    }
    sci(m_editor.get(), S::SCI_GOTOPOS, static_cast<unsigned long>(place));
    m_expected = original;
    m_caret = static_cast<long>(place);
    sameLayout("loading");
    if (QTest::currentTestFailed()) {
        return;
    }
    type(typed);
    if (QTest::currentTestFailed()) {
        return;
    }
    erase(typed.right(1).toUtf8().size(), deletes);
    if (QTest::currentTestFailed()) {
        return;
    }
    undoAndRedo(original);
}

// Types the characters one by one, as a keyboard delivers them (keyClicks takes Latin-1 only).
void TestLongLayout::type(const QString &typed)
{
    for (qsizetype i = 0; i < typed.size() && !QTest::currentTestFailed(); ++i) {
        QTest::sendKeyEvent(QTest::Click, m_editor.get(), Qt::Key_unknown, typed.mid(i, 1), Qt::NoModifier);
        const QByteArray bytes = typed.mid(i, 1).toUtf8();
        m_expected.insert(m_caret, bytes);
        m_caret += bytes.size();
        sameLayout("typing");
    }
    if (!QTest::currentTestFailed()) {
        sameAsLaidOutAfresh("typing");
    }
}

// Backspace over the last character typed (of `last` bytes), then Delete `deletes` times.
void TestLongLayout::erase(qsizetype last, int deletes)
{
    QTest::keyClick(m_editor.get(), Qt::Key_Backspace);
    m_expected.remove(m_caret - last, last);
    m_caret -= last;
    sameLayout("Backspace");
    for (int i = 0; i < deletes && !QTest::currentTestFailed(); ++i) {
        // The character after the caret: one byte, or a valid sequence of two or three.
        const auto lead = static_cast<unsigned char>(m_expected.at(m_caret));
        QTest::keyClick(m_editor.get(), Qt::Key_Delete);
        m_expected.remove(m_caret, lead >= 0xe0 && lead < 0xf0 ? 3 : (lead >= 0xc2 && lead < 0xe0 ? 2 : 1));
        sameLayout("Delete");
    }
}

// Undoes every edit back to the text as loaded, then redoes them all, the layout checked after each.
void TestLongLayout::undoAndRedo(const QByteArray &original)
{
    DocumentEditor *editor = m_editor.get();
    const QByteArray edited = m_expected;
    const long caretEdited = m_caret;
    auto step = [&](Qt::KeyboardModifiers modifiers, const char *what) {
        QTest::keyClick(editor, Qt::Key_Z, modifiers);
        m_expected = editor->bytes();
        m_caret = sci(editor, S::SCI_GETCURRENTPOS);
        sameLayout(what);
    };
    while (sci(editor, S::SCI_CANUNDO) && !QTest::currentTestFailed()) {
        step(Qt::ControlModifier, "undo");
    }
    QCOMPARE(firstDifference(editor->bytes(), original), -1);
    while (sci(editor, S::SCI_CANREDO) && !QTest::currentTestFailed()) {
        step(Qt::ControlModifier | Qt::ShiftModifier, "redo");
    }
    QCOMPARE(firstDifference(editor->bytes(), edited), -1);
    QCOMPARE(sci(editor, S::SCI_GETCURRENTPOS), caretEdited);
    sameAsLaidOutAfresh("undo and redo");
}

QTEST_MAIN(TestLongLayout)
#include "tst_longlayout.moc"
