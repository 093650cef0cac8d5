// Thousands of random user operations on several documents of a real main window. After every
// operation the status figures must agree with a count made afresh from the editor's bytes, and
// after every save the file and a reopened copy must hold exactly what the file format makes of
// those bytes. The run is repeatable: VELLUMARK_TORTURE_SEED picks the seed (printed with every
// failure), VELLUMARK_TORTURE_STEPS the number of operations.
#include "app/inserteditor.h"
#include "app/unit1.h"
#include "core/docfile.h"
#include "core/openchecks.h"
#include "core/snippets.h"
#include "dialogs/elements/elementframe.h"
#include "dialogs/elements/frminsertbullet_compose.h"
#include "dialogs/elements/frminsertlink_compose.h"
#include "dialogs/elements/frminserttable_compose.h"
#include "dialogs/forms/frminsertchoice_compose.h"
#include "dialogs/forms/frminsertselect_compose.h"
#include "dialogs/forms/frminserttextarea_compose.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/keymap.h"
#include "platform/prompts.h"
#include "platform/replace.h"
#include "tests/mainwindowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <random>

namespace
{
constexpr quint32 kDefaultSeed = 20240613;
constexpr int kDefaultSteps = 3000;
// Past this size a document is emptied, so a run of growing inserts stays quick.
constexpr qint64 kMaxLength = 20000;

// The bytes of a file loaded at the start: CR LF lines, Latin-1 and invalid UTF-8 bytes, a NUL.
const QByteArray kCrLfFixture
    = QByteArrayLiteral("<?php echo 'caf\xe9'; ?>\r\n\xff\xfe odd bytes\r\n\r\nnul \0 inside\r\nno end");
// LF lines with a lone CR, no final line end.
const QByteArray kLfFixture = QByteArrayLiteral("body {\n  color: red;\r}\n\xc3\xa9t\xc3\xa9");

// What a user types, one key press each; "\n" is the Enter key.
const QStringList kTypedUnits
    = { "a", "b", "x", "Z", "0", "7", " ", " ", "<", ">", "/", "\"", "=", ";", "é", "ß", "€", "漢", "😀", "\n", "\n" };

// Lines as the status bar counts them: CR LF, LF and a lone CR each end a line, and a line end
// at the very end of the text adds no line.
qint64 countLines(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        return 0;
    }
    qint64 breaks = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++breaks;
        }
    }
    const char last = bytes.back();
    return breaks + ((last == '\n' || last == '\r') ? 0 : 1);
}

// Characters as the status bar counts them: every byte but CR and LF, and CR LF after each line.
qint64 countChars(const QByteArray &bytes)
{
    return bytes.size() - bytes.count('\r') - bytes.count('\n') + 2 * countLines(bytes);
}
} // namespace

class TestTorture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomOperations();

private:
    DocumentEditor *active() const { return DocumentTabs::activeEditor(); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    QStringList randomUnits(int maxUnits, bool lineBreaks);
    QString randomText(int maxUnits, bool lineBreaks) { return randomUnits(maxUnits, lineBreaks).join(QString()); }
    static void typeUnit(QWidget *field, const QString &unit);
    QString where() const;
    void step(int kind);
    void checkStatus();

    void pressKey();
    void typeText();
    void insertSnippet();
    void insertComposed();
    void confirmDialog();
    void select();
    void replace();
    void switchTab();
    void saveAndReopen();
    void openOrClose();
    // A file that does not look like text is opened after a question: the answer is Open.
    void answerOpenQuestion(const QByteArray &bytes)
    {
        if (sniffText(bytes) != TextKind::Text) {
            m_app.prompts().choices << QStringLiteral("Open");
        }
    }
    MainWindowFixture m_app;
    std::unique_ptr<QTemporaryDir> m_files;
    std::mt19937 m_random;
    quint32 m_seed = kDefaultSeed;
    int m_step = 0;
    int m_saves = 0;
    QStringList m_recent;
};

QStringList TestTorture::randomUnits(int maxUnits, bool lineBreaks)
{
    QStringList units;
    const int n = pick(maxUnits + 1);
    for (int i = 0; i < n; ++i) {
        const QString unit = kTypedUnits.at(pick(kTypedUnits.size()));
        units << ((unit == QLatin1String("\n") && !lineBreaks) ? QStringLiteral(" ") : unit);
    }
    return units;
}

// One key press: Enter, an ASCII key, or a key whose text lies beyond ASCII (as a keyboard layout
// or an input method delivers it, a character outside the BMP in one event).
void TestTorture::typeUnit(QWidget *field, const QString &unit)
{
    if (unit == QLatin1String("\n")) {
        QTest::keyClick(field, Qt::Key_Return);
    } else if (unit.size() == 1 && unit.at(0).unicode() < 0x80) {
        QTest::keyClick(field, unit.at(0).toLatin1());
    } else {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, unit, Qt::NoModifier);
    }
}

QString TestTorture::where() const
{
    return QStringLiteral("seed %1 (VELLUMARK_TORTURE_SEED), step %2; last steps: %3")
        .arg(m_seed)
        .arg(m_step)
        .arg(m_recent.join(QStringLiteral(" | ")));
}

void TestTorture::randomOperations()
{
    m_seed = qEnvironmentVariableIsSet("VELLUMARK_TORTURE_SEED")
        ? static_cast<quint32>(qEnvironmentVariableIntValue("VELLUMARK_TORTURE_SEED"))
        : kDefaultSeed;
    const int steps = qEnvironmentVariableIsSet("VELLUMARK_TORTURE_STEPS")
        ? qEnvironmentVariableIntValue("VELLUMARK_TORTURE_STEPS")
        : kDefaultSteps;
    m_random.seed(m_seed);
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    QVERIFY(m_app.start());
    const std::pair<const char *, QByteArray> fixtures[]
        = { { "fixture.php", kCrLfFixture }, { "fixture.css", kLfFixture } };
    for (const auto &[name, bytes] : fixtures) {
        QFile file(m_files->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        answerOpenQuestion(bytes);
        NewDocument(QByteArray(), file.fileName(), QStringLiteral("html"));
    }
    NewDocument(QByteArray(), QString(), QStringLiteral("css"));

    // How often each kind of operation comes, out of 100.
    const int weights[] = { 30, 20, 7, 7, 1, 8, 6, 6, 5, 4, 2, 4 };
    std::discrete_distribution<int> kinds(std::begin(weights), std::end(weights));
    for (m_step = 1; m_step <= steps; ++m_step) {
        step(kinds(m_random));
        if (QTest::currentTestFailed()) {
            return;
        }
        checkStatus();
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QVERIFY2(m_app.prompts().errors.isEmpty(), qPrintable(m_app.prompts().errors.join(u'\n') + where()));
    QVERIFY2(m_saves > 0, "no document was saved");
    const QStringList unexpected = m_app.stop();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n') + where()));
}

void TestTorture::step(int kind)
{
    if (active()->length() > kMaxLength) {
        QTest::keyClick(active(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(active(), Qt::Key_Delete);
    }
    switch (kind) {
    case 0:
        return pressKey();
    case 1:
        return typeText();
    case 2:
        return insertSnippet();
    case 3:
        return insertComposed();
    case 4:
        return confirmDialog();
    case 5:
        m_recent << QStringLiteral("undo/redo");
        QTest::keyClick(active(), Qt::Key_Z, pick(3) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        return;
    case 6:
        return select();
    case 7:
        return replace();
    case 8:
        return switchTab();
    case 9:
        return saveAndReopen();
    case 10:
        return openOrClose();
    default:
        m_recent << QStringLiteral("caret to line end");
        QTest::keyClick(active(), Qt::Key_End);
        return;
    }
}

// A binding of the keystroke table, pressed on the active editor. Ctrl+Shift+N is left out: the
// main window takes every Ctrl+N for a new document.
void TestTorture::pressKey()
{
    const QList<KeyBinding> &table = keystrokeTable();
    const KeyBinding &binding = table.at(pick(table.size()));
    if (binding.key == Qt::Key_N) {
        return;
    }
    m_recent << QStringLiteral("key %1+%2").arg(binding.modifiers.toInt(), 0, 16).arg(binding.key, 0, 16);
    QTest::keyClick(active(), static_cast<Qt::Key>(binding.key), binding.modifiers);
}

void TestTorture::typeText()
{
    const QStringList units = randomUnits(12, true);
    m_recent << QStringLiteral("type \"%1\"").arg(units.join(QString()));
    for (const QString &unit : units) {
        typeUnit(active(), unit);
    }
}

void TestTorture::insertSnippet()
{
    const QList<Snippet> &table = snippetTable();
    const Snippet &snippet = table.at(pick(table.size()));
    m_recent << QStringLiteral("snippet ") + QLatin1String(snippet.button);
    InsertEditor(snippet.tags());
}

// What a dialog's OK inserts, from random field texts.
void TestTorture::insertComposed()
{
    const CommonFields common { randomText(3, false), randomText(3, false), randomText(3, false) };
    TagPair tags;
    switch (pick(6)) {
    case 0:
        tags = composeLink({ randomText(5, false), randomText(5, false), randomText(2, false), common });
        break;
    case 1: {
        TableFields table;
        table.rows = 1 + pick(4);
        table.columns = 1 + pick(4);
        table.common = common;
        tags = composeTable(table);
        break;
    }
    case 2:
        tags = composeList({ pick(2) == 1, randomText(12, true), common });
        break;
    case 3:
        tags = composeTextarea({ randomText(3, false), pick(2) == 1, randomText(4, false), QString(), QString(),
            { static_cast<LabelStyle>(pick(3)), randomText(3, false) }, common });
        break;
    case 4:
        tags = composeSelect(
            { randomText(3, false), pick(2) == 1, { static_cast<LabelStyle>(pick(3)), randomText(3, false) }, common });
        break;
    default:
        tags = composeChoice("radio",
            { randomText(3, false), false, randomText(3, false), pick(2) == 1,
                { static_cast<LabelStyle>(pick(3)), randomText(3, false) }, common });
        break;
    }
    m_recent << QStringLiteral("insert \"%1\" \"%2\"")
                    .arg(QString::fromUtf8(tags.StartTag).left(40), QString::fromUtf8(tags.EndTag).left(20));
    InsertEditor(tags);
}

// A dialog of the tool panel, opened by its button, a class typed and Enter pressed.
void TestTorture::confirmDialog()
{
    QStringList buttons;
    for (const Snippet &snippet : snippetTable()) {
        if (snippet.opensDialog()) {
            buttons << QLatin1String(snippet.button);
        }
    }
    const QString name = buttons.at(pick(buttons.size()));
    const QStringList typed = randomUnits(4, false);
    m_recent << QStringLiteral("dialog %1 class \"%2\"").arg(name, typed.join(QString()));
    const QWidgetList before = QApplication::topLevelWidgets();
    m_app.window()->findChild<QAbstractButton *>(name)->click();
    TfElementFrame *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<TfElementFrame *>(w); frame && !before.contains(w)) {
            dialog = frame;
        }
    }
    QVERIFY2(dialog, qPrintable(where()));
    for (const QString &unit : typed) {
        typeUnit(dialog->tclass, unit);
    }
    QTest::keyClick(dialog->tclass, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!QApplication::topLevelWidgets().contains(dialog), qPrintable(where()));
    m_app.window()->activateWindow();
    active()->setFocus();
}

// A selection as a mouse drag makes it: both ends on character boundaries.
void TestTorture::select()
{
    DocumentEditor *e = active();
    const auto snap = [e](qint64 pos) {
        const long after = e->SendScintilla(QsciScintilla::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
        return e->SendScintilla(QsciScintilla::SCI_POSITIONBEFORE, static_cast<unsigned long>(after));
    };
    const long anchor = snap(pick(static_cast<int>(e->length()) + 1));
    const long caret = snap(pick(static_cast<int>(e->length()) + 1));
    m_recent << QStringLiteral("select %1..%2").arg(anchor).arg(caret);
    e->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

// Replace All with a search taken from the text (or made up) and a replacement that may hold
// line breaks, which become the document's own kind as the replace dialog makes them.
void TestTorture::replace()
{
    DocumentEditor *e = active();
    const QByteArray text = e->bytes();
    QByteArray search;
    if (!text.isEmpty() && pick(4) != 0) {
        search = text.mid(pick(static_cast<int>(text.size())), 1 + pick(4));
    } else {
        search = randomText(2, false).toUtf8();
    }
    const QByteArray replacement = withLineEnds(randomText(4, true).toUtf8(), e->lineEnd());
    ReplaceOptions options;
    options.setFlag(ReplaceOption::MatchCase, pick(2) == 1);
    options.setFlag(ReplaceOption::SelectedOnly, pick(3) == 0);
    options.setFlag(ReplaceOption::Backwards, pick(3) == 0);
    m_recent << QStringLiteral("replace %1 by %2, options %3")
                    .arg(QString::fromLatin1(search.toHex()), QString::fromLatin1(replacement.toHex()))
                    .arg(options.toInt());
    replaceAll(e, search, replacement, options);
}

void TestTorture::switchTab()
{
    QTabBar *bar = m_app.window()->PageControl1->tabBar();
    const int index = pick(bar->count());
    m_recent << QStringLiteral("tab %1").arg(index);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QCOMPARE(m_app.window()->PageControl1->currentIndex(), index);
}

// Save As under a new name: the file holds exactly what writing the editor's bytes gives. Opening
// that file shows its tab; once the tab is closed, the file opens in a tab of its own, as a user
// checks a saved file.
void TestTorture::saveAndReopen()
{
    DocumentEditor *saved = active();
    const char *extensions[] = { ".html", ".css", ".php", ".txt" };
    const QString path
        = m_files->filePath(QStringLiteral("saved%1").arg(++m_saves) + QLatin1String(extensions[pick(4)]));
    m_recent << QStringLiteral("save as ") + path;
    m_app.prompts().saveNames << path;
    QVERIFY2(SaveDocument(-1, true) && !saved->isModified(), qPrintable(where()));
    const QByteArray expected = toFileBytes(saved->bytes(), saved->lineEnd());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly) && file.readAll() == expected, qPrintable(where()));
    const int tabs = m_app.window()->PageControl1->count();
    m_app.prompts().openNames << path;
    OpenDocument();
    QVERIFY2(active() == saved && m_app.window()->PageControl1->count() == tabs, qPrintable(where()));
    CloseDocument(m_app.window()->PageControl1->indexOfEditor(saved), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.prompts().openNames << path;
    answerOpenQuestion(expected);
    OpenDocument();
    DocumentEditor *reopened = active();
    QVERIFY2(reopened->document()->filePath() == path && reopened->bytes() == expected && !reopened->isModified(),
        qPrintable(where()));
    QVERIFY2(reopened->lineEnd() == (hasCrLf(expected) ? LineEnd::CrLf : LineEnd::Lf), qPrintable(where()));
}

// A new empty document while there are few, otherwise the active one closed (its changes
// dropped when the close prompt asks).
void TestTorture::openOrClose()
{
    if (m_app.window()->PageControl1->count() < 6 && pick(2) == 0) {
        m_recent << QStringLiteral("new document");
        NewDocument(QByteArray(), QString(), pick(2) ? QStringLiteral("html") : QStringLiteral("php"));
        return;
    }
    m_recent << QStringLiteral("close");
    if (active()->isModified()) {
        m_app.prompts().answers << Answer::No;
    }
    CloseDocument(-1, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(m_app.prompts().answers.isEmpty(), qPrintable(where()));
}

void TestTorture::checkStatus()
{
    while (m_recent.size() > 8) {
        m_recent.removeFirst();
    }
    // Now and then the pending events run first (a trim of trailing blanks, the status bar's
    // refresh, a repaint) and the status bar is checked too; painting is what takes the time here.
    const bool withStatusBar = m_step % 16 == 0;
    if (withStatusBar) {
        QCoreApplication::processEvents();
    }
    const DocumentEditor *e = active();
    const QByteArray bytes = e->bytes();
    const qint64 chars = countChars(bytes), lines = countLines(bytes);
    const QString figures = QStringLiteral("Chars: %1   Lines: %2");
    const QString shown = figures.arg(chars).arg(lines);
    QVERIFY2(e->statusChars() == chars && e->statusLines() == lines,
        qPrintable(figures.arg(e->statusChars()).arg(e->statusLines()) + QStringLiteral(" from the editor, ") + shown
            + QStringLiteral(" counted; ") + where()));
    QVERIFY2(!withStatusBar || m_app.window()->StatusPanel[1]->text() == shown,
        qPrintable(m_app.window()->StatusPanel[1]->text() + QStringLiteral(" shown, ") + shown
            + QStringLiteral(" counted; ") + where()));
}

QTEST_MAIN(TestTorture)
#include "tst_torture.moc"
