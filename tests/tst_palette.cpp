// The command palette: every command of the table, run from the palette, does what its own
// control and its keys do; Escape leaves the document and the focus as they were. A stand-in for
// the desktop's opener, early on the PATH, writes down what a preview would open.
#include "app/commandpalette.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "core/commands.h"
#include "platform/clicklabel.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{
// Twelve bytes, typed into an empty document: "one " takes positions 0 to 3, "word" 4 to 7 and "
// two" 8 to 11. The selections used in the tests, 4 to 8 and 0 to 12, are counted from this text
// and must change with it.
const QByteArray kText = "one word two";

// Names a widget by text, since its pointer would differ from one fresh window to the next and two
// snapshots could never be equal. A null pointer, when no window is active or nothing has the
// focus, becomes "nothing".
QString describe(const QWidget *w)
{
    if (!w) {
        return QStringLiteral("nothing");
    }
    return w->window()->windowTitle() + u'/' + QString::fromLatin1(w->metaObject()->className()) + u'/'
        + w->objectName();
}

// What the palette is given to type for a command: its label as plain letters.
QString typedFilter(const Command &c)
{
    QString typed = c.label();
    // The two characters taken out are signs a user would not type. A label such as "A › B…" is
    // typed as "A", three spaces and "B", so the palette's filter has to cope with runs of spaces.
    typed.replace(QChar(0x203A), u' ');
    typed.remove(QChar(0x2026));
    return typed;
}

// Takes the first combination of each sequence in the "; " separated list. Nothing is lost by
// that, because everyControlHasItsRow checks that each key of the table is a single combination. A
// command without keys gives an empty list.
QList<QKeyCombination> keysOf(const Command &c)
{
    QList<QKeyCombination> keys;
    if (!c.shortcut.isEmpty()) {
        for (const QKeySequence &k : QKeySequence::listFromString(c.shortcut, QKeySequence::PortableText)) {
            keys << k[0];
        }
    }
    return keys;
}

// The tool group a control of the panel sits in, if any.
ToolGroup *groupOf(QWidget *w)
{
    // The search begins with the widget itself. A null pointer, which pressLikeAUser passes when
    // the control is a QAction, skips the loop and gives nullptr.
    for (; w; w = w->parentWidget()) {
        if (auto *group = qobject_cast<ToolGroup *>(w)) {
            return group;
        }
    }
    return nullptr;
}
}

// Most checks compare text: effectOf starts a fresh window, performs one action and returns
// snapshot's lines, so two ways of running a command are equal when their lists are. Helpers that
// use QVERIFY only return from themselves on failure, which is why callers ask
// QTest::currentTestFailed() before they rely on the result.
class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void everyControlHasItsRow();
    void runsLikeItsControlAndKeys_data();
    void runsLikeItsControlAndKeys();
    void escapeLeavesSelectionAndFocus_data();
    void escapeLeavesSelectionAndFocus();
    void opensOnItsExactKeyOnly_data();
    void opensOnItsExactKeyOnly();
    void clickRunsTheCommand();
    void lastUsedFirst();
    void windowKeysActWhileOpen();
    void focusElsewhereCloses();

private:
    void startWithSelection();
    TForm1 *window() const { return m_app.window(); }
    CommandPalette *palette() const { return m_app.window()->commandPalette(); }
    DocumentEditor *editor() const { return m_app.editor(); }
    QString currentId() const;
    void openPalette();
    void runFromPalette(const Command &c);
    void pressLikeAUser(const QString &id);
    void pressKey(QKeyCombination key);
    QStringList effectOf(const std::function<void()> &act);
    QStringList snapshot();

    QTemporaryDir m_dir;
    QString m_log;
    // What a fresh window looks like when nothing is pressed.
    QStringList m_untouched;
    // Declared after m_dir and so destroyed before it: the directory that holds the log and the
    // temporary files is still there while the window goes.
    MainWindowFixture m_app;
};

void TestPalette::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_log = m_dir.filePath(QStringLiteral("opener.log"));
    const QString opener = m_dir.filePath(QStringLiteral("xdg-open"));
    // Each call appends one line with its arguments joined by spaces, so two previews in one run
    // show as two lines in the snapshot.
    writeAll(opener, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$OPENER_LOG\"\n");
    QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + qgetenv("PATH"));
    qputenv("OPENER_LOG", QFile::encodeName(m_log));
    // Temporary files made from now on land in m_dir and are removed with it. m_dir itself was
    // created earlier, with the test object, so this does not move it.
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

void TestPalette::cleanup()
{
    // A test that never got a window has nothing to stop. Otherwise whatever stop() returns fails
    // the test, unlike in startWithSelection, which drops it.
    if (window()) {
        QCOMPARE(m_app.stop(), QStringList());
    }
}

// A fresh main window: "one word two" typed into Untitled-1 (so it is modified) with "word"
// selected, and the clipboard holding "clip".
void TestPalette::startWithSelection()
{
    // One test may come here several times, as effectOf does for each way of running a command, so
    // the window of the run before is closed first. What that run left unanswered is already in
    // its snapshot and is cleared.
    if (window()) {
        m_app.prompts().unexpected.clear();
        m_app.stop();
    }
    // Removed after the old window has stopped, so that what it opened does not count for the new
    // one.
    QFile::remove(m_log);
    QVERIFY(m_app.start());
    // There may be no editor yet, so the pointer is tested before its focus.
    QTRY_VERIFY(editor() && editor()->hasFocus());
    QTest::keyClicks(editor(), QString::fromLatin1(kText));
    // The arguments are anchor and caret: 4 and 8 select "word" with the caret at its end.
    editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 4UL, 8L);
    // The clipboard belongs to the application, not to the window: without this, a copy made in
    // one run would show up in the next.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    // The panel's start-up opening is over before anything is pressed.
    QTRY_VERIFY(!window()->ToolPanel->tmrPanel->isActive());
}

QString TestPalette::currentId() const
{
    const QListWidgetItem *item = palette()->list()->currentItem();
    // Each list item carries its command's index in the table, not its place in the list, which
    // changes with the filter and with use. With no current item the result is an empty string.
    return item ? commandTable().at(item->data(Qt::UserRole).toInt()).id : QString();
}

void TestPalette::openPalette()
{
    // The key goes to whatever has the focus, so the palette can also be opened from a field of
    // the tool panel; the editor is used only when nothing has it.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(palette()->isVisible());
    QTRY_VERIFY(palette()->filter()->hasFocus());
}

// As a user does: the key, the command's name typed, the arrow keys down to it, Enter.
void TestPalette::runFromPalette(const Command &c)
{
    openPalette();
    QTest::keyClicks(palette()->filter(), typedFilter(c));
    // At most one Down for each listed row: a command the filter has dropped ends the loop, and
    // the comparison after it fails instead of the test running forever.
    for (int i = 0; i < palette()->list()->count() && currentId() != c.id; ++i) {
        QTest::keyClick(palette()->filter(), Qt::Key_Down);
    }
    QCOMPARE(currentId(), c.id);
    QTest::keyClick(palette()->filter(), Qt::Key_Return);
}

// A click on the control, where a user reaches it: a tool group opened first, a menu item in its
// open menu.
void TestPalette::pressLikeAUser(const QString &id)
{
    QObject *control = window()->findChild<QObject *>(id);
    QVERIFY2(control, qPrintable(id));
    auto *widget = qobject_cast<QWidget *>(control);
    // A Tag other than 0 is taken as a closed group. After the click the test waits both for Tag 0
    // and for the panel's timer to stop, so the button is not clicked while the panel is still
    // moving.
    if (ToolGroup *group = groupOf(widget); group && group->Tag != 0) {
        QTest::mouseClick(group->header(), Qt::LeftButton);
        QTRY_VERIFY(group->Tag == 0 && !window()->ToolPanel->tmrPanel->isActive());
    }
    if (widget) {
        QVERIFY2(widget->isVisible(), qPrintable(id));
        QTest::mouseClick(widget, Qt::LeftButton);
        return;
    }
    auto *action = qobject_cast<QAction *>(control);
    QVERIFY2(action, qPrintable(id));
    auto *menu = qobject_cast<QMenu *>(action->parent());
    // An action outside a menu has no place to click, so it is triggered directly.
    if (!menu) {
        action->trigger();
        return;
    }
    // popup() returns at once, where exec() would block until the menu closed and the click below
    // would never be sent.
    menu->popup(window()->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // A menu item is not a widget: the click goes to the menu, at the middle of the item's
    // rectangle.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // A menu still on screen would be listed as an extra window in the snapshot and make it differ
    // from the palette's.
    QTRY_VERIFY(!menu->isVisible());
}

void TestPalette::pressKey(QKeyCombination key)
{
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

// Everything a command can change, once whatever it opened has come up.
QStringList TestPalette::snapshot()
{
    QStringList s;
    DocumentTabs *tabs = m_app.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        DocumentEditor *e = tabs->editorAt(i);
        // After startWithSelection this line reads "tab Untitled-1* (active): one word two". Bytes
        // outside the listed characters are percent-encoded, so a line break shows as %0A. All
        // four values go into one arg() call, so a "%1" in the document's own text is not taken
        // for a placeholder.
        s << QStringLiteral("tab %1%2 %3: %4")
                 .arg(tabs->tabText(i), e->isModified() ? QStringLiteral("*") : QString(),
                     i == tabs->currentIndex() ? QStringLiteral("(active)") : QString(),
                     QString::fromLatin1(e->bytes().toPercentEncoding(" <>/=\"!#{}.:;,'-_[]()%")));
    }
    DocumentEditor *e = editor();
    // Anchor and caret are kept in that order, so "word" selected forwards gives 4-8 and backwards
    // 8-4, and a reversed selection counts as a difference.
    s << QStringLiteral("selection %1-%2")
             .arg(e->SendScintilla(QsciScintillaBase::SCI_GETANCHOR))
             .arg(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    s << u"clipboard: "_s + QGuiApplication::clipboard()->text();
    // The status bar's file panel, where a command with nothing to act on says so.
    s << u"status: "_s + window()->StatusPanel[2]->text();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Tooltips are left out because they come and go with time and the mouse, not with the
        // command.
        if (w != window() && w->isVisible() && w->windowType() != Qt::ToolTip) {
            s << u"window: "_s + QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
        }
    }
    s << u"active: "_s + describe(QApplication::activeWindow());
    s << u"focus: "_s + describe(QApplication::focusWidget());
    s << u"status: "_s + window()->statusBar()->currentMessage();
    s << u"palette shown: "_s + (palette()->isVisible() ? u"yes"_s : u"no"_s);
    const ScriptedPrompts &p = m_app.prompts();
    s << u"questions: "_s + p.questions.join(u" / "_s);
    // Requests to open come before requests to save, whatever order they were made in.
    for (const FileRequest &r : p.openRequests + p.saveRequests) {
        s << u"file dialog: "_s + r.title + u'|' + r.filter + u'|' + r.proposedName;
    }
    s << u"errors: "_s + p.errors.join(u" / "_s) << u"unexpected: "_s + p.unexpected.join(u" / "_s);
    s << u"opened: "_s + QString::fromUtf8(readAll(m_log));
    return s;
}

QStringList TestPalette::effectOf(const std::function<void()> &act)
{
    startWithSelection();
    // A failed start has only returned from startWithSelection; without this test the action would
    // run on a window that is not ready.
    if (QTest::currentTestFailed()) {
        return {};
    }
    // Noted before the action, so that the windows it opens can be told from those already there.
    const QWidgetList before = QApplication::topLevelWidgets();
    act();
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Only new, visible windows without a parent are waited for. The snapshot records the
        // active window and the focus, which would depend on timing if it were taken before such a
        // window became active.
        if (!before.contains(w) && w->isVisible() && !w->parentWidget()) {
            // QVERIFY returns without a value, which does not compile in a function that returns a
            // list; the lambda gives it a void function to leave. A failure is recorded and the
            // loop goes on.
            [w] { QVERIFY(QTest::qWaitForWindowActive(w)); }();
        }
    }
    // Runs the event loop a little longer, for what the action has queued or started.
    QTest::qWait(20);
    const QStringList effect = snapshot();
    // The prompts nobody answered are part of the effect, not a fault.
    m_app.prompts().unexpected.clear();
    return effect;
}

// The table and the window agree: every control that runs a command is a row of the table, and
// every row's control is in the window, of a kind the palette can press.
void TestPalette::everyControlHasItsRow()
{
    startWithSelection();
    // Maps a control's name to its row, under the id and the alias alike, so either control of a
    // command finds it.
    QHash<QString, const Command *> rows;
    for (const Command &c : commandTable()) {
        for (const QString &control : { c.id, c.alias }) {
            if (control.isEmpty()) {
                continue;
            }
            rows.insert(control, &c);
            const QList<QObject *> found = window()->findChildren<QObject *>(control);
            // Exactly one, because pressLikeAUser takes the first object of that name and a second
            // would never be pressed.
            QVERIFY2(found.size() == 1, qPrintable(control + u" is not one control of the window"_s));
            QObject *o = found.constFirst();
            QVERIFY2(qobject_cast<QAbstractButton *>(o) || qobject_cast<QAction *>(o) || qobject_cast<ClickLabel *>(o),
                qPrintable(control + u" cannot be pressed"_s));
        }
        for (const QString &key : c.shortcut.split(u"; "_s, Qt::SkipEmptyParts)) {
            const QKeySequence k = QKeySequence::fromString(key, QKeySequence::PortableText);
            // The key must be one combination, as keysOf expects, and be spelled as Qt writes it:
            // "ctrl+s" would come back as "Ctrl+S" and fail.
            QVERIFY2(k.count() == 1 && k.toString() == key, qPrintable(c.label() + u": "_s + key));
        }
    }

    QStringList controls;
    for (QToolButton *b : window()->findChild<QToolBar *>(QStringLiteral("ToolBar1"))->findChildren<QToolButton *>()) {
        // Qt gives its own helper buttons, such as the toolbar's extension button, names that
        // begin with "qt_"; they run no command.
        if (!b->objectName().startsWith(QLatin1String("qt_"))) {
            controls << b->objectName();
            // A key named in the button's hint is one of the command's keys.
            const QString tip = b->toolTip();
            if (const qsizetype open = tip.indexOf(u"(CTRL + "_s); open >= 0 && rows.contains(b->objectName())) {
                // The text searched for is 8 characters long. In "Save (CTRL + S)" it starts at 5
                // and the bracket closes at 14, so mid(13, 1) gives "S" and the key is "Ctrl+S".
                const QString key = u"Ctrl+"_s + tip.mid(open + 8, tip.indexOf(u')', open) - open - 8);
                QVERIFY2(rows.value(b->objectName())->shortcut.split(u"; "_s).contains(key), qPrintable(tip));
            }
        }
    }
    controls << QStringLiteral("SpeedButton1");
    for (QAction *a : window()->PopupMenu1->findChildren<QAction *>()) {
        if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty()) {
            controls << a->objectName();
            // In a menu item's text, what follows the tab is the key hint: the caption is the part
            // before it.
            const QString caption = a->text().section(u'\t', 0, 0);
            QVERIFY2(
                rows.contains(a->objectName()) && rows.value(a->objectName())->caption == caption, qPrintable(caption));
        }
    }
    for (QAbstractButton *b : window()->ToolPanel->findChildren<QAbstractButton *>()) {
        controls << b->objectName();
        // A button without a row is still collected and fails by name in the last loop. One
        // without text has no caption to compare.
        if (rows.contains(b->objectName()) && !b->text().isEmpty()) {
            // A copy, because remove() changes the string it is called on. The table's caption may
            // end in an ellipsis that the button does not show.
            QString caption = rows.value(b->objectName())->caption;
            QCOMPARE(caption.remove(QChar(0x2026)), b->text());
            QCOMPARE(rows.value(b->objectName())->group, groupOf(b)->header()->text());
        }
    }
    for (ClickLabel *link : window()->ToolPanel->findChildren<ClickLabel *>()) {
        if (link->isLink()) {
            controls << link->objectName();
            QCOMPARE(rows.value(link->objectName(), nullptr)->caption, link->text());
        }
    }
    // 13 toolbar buttons, the Close button, 11 New menu items, 41 snippet buttons, the colour
    // button and two links.
    QCOMPARE(controls.size(), 13 + 1 + 11 + 41 + 1 + 2);
    // The other direction of the check: the first loop went from rows to controls, this one goes
    // from the collected controls to rows.
    for (const QString &control : std::as_const(controls)) {
        QVERIFY2(rows.contains(control), qPrintable(control + u" has no row in the command table"_s));
    }
}

void TestPalette::runsLikeItsControlAndKeys_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < commandTable().size(); ++i) {
        QTest::newRow(qPrintable(commandTable().at(i).label())) << i;
    }
}

// Each path starts from the same fresh window and must leave the same bytes, tabs, clipboard,
// windows, focus, prompts and previews behind; and the command must have done something.
void TestPalette::runsLikeItsControlAndKeys()
{
    QFETCH(int, row);
    const Command &c = commandTable().at(row);
    // Made once, for the first row that runs, and kept for the rest. The empty action passes
    // through the same start, waits and snapshot as a real one, so only a command's effect can
    // make a difference.
    if (m_untouched.isEmpty()) {
        m_untouched = effectOf([] {});
    }
    // Each way of running the command gets its own window: one with an alias and two keys is run 1
    // + 1 + 1 + 2 = 5 times.
    const QStringList fromPalette = effectOf([&] { runFromPalette(c); });
    QVERIFY(!QTest::currentTestFailed());
    // Without this, a command that did nothing by any path would pass, since all its snapshots
    // would be equal.
    QVERIFY2(fromPalette != m_untouched, "the command did nothing here");
    QCOMPARE(fromPalette, effectOf([&] { pressLikeAUser(c.id); }));
    if (!c.alias.isEmpty()) {
        QCOMPARE(fromPalette, effectOf([&] { pressLikeAUser(c.alias); }));
    }
    for (const QKeyCombination key : keysOf(c)) {
        QCOMPARE(fromPalette, effectOf([&] { pressKey(key); }));
    }
}

void TestPalette::escapeLeavesSelectionAndFocus_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("focusIn");
    QTest::newRow("selection, nothing typed") << 4 << 8 << QString() << 0 << QString();
    // Anchor after caret: the selection must come back with its direction, not only its range.
    QTest::newRow("selection made backwards, filter typed") << 8 << 4 << "para" << 0 << QString();
    QTest::newRow("caret only, arrows moved") << 6 << 6 << "s" << 3 << QString();
    // With no match the list is empty, and the Down key has no row to move to.
    QTest::newRow("whole text, filter matching nothing") << 0 << 12 << "zzz" << 1 << QString();
    QTest::newRow("opened from the colour tool's field") << 4 << 8 << "copy" << 0 << "SpinEdit1";
}

void TestPalette::escapeLeavesSelectionAndFocus()
{
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, focusIn);
    startWithSelection();
    QWidget *focus = editor();
    if (!focusIn.isEmpty()) {
        // SpinEdit1 must be visible before it can take the focus, so its group is opened first.
        QTest::mouseClick(window()->ToolPanel->tool4->header(), Qt::LeftButton);
        focus = window()->findChild<QWidget *>(focusIn);
        QTRY_VERIFY(focus->isVisible());
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
    }
    editor()->SendScintilla(
        QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
    // Taken with the palette closed and the focus in place: after Escape every line must be the
    // same again.
    const QStringList before = snapshot();

    openPalette();
    QTest::keyClicks(palette()->filter(), typed);
    for (int i = 0; i < downs; ++i) {
        QTest::keyClick(palette()->filter(), Qt::Key_Down);
    }
    QTest::keyClick(palette()->filter(), Qt::Key_Escape);
    QVERIFY(!palette()->isVisible());
    // Compares the widget itself, which is stricter than the snapshot's description by title,
    // class and name.
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(snapshot(), before);
}

void TestPalette::opensOnItsExactKeyOnly_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("Ctrl+Shift+P") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << kText;
    QTest::newRow("Ctrl+P") << int(Qt::ControlModifier) << false << kText;
    QTest::newRow("Ctrl+Alt+Shift+P") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << false
                                      << kText;
    // The selection is still there, so the letter replaces "word". In the other rows the text must
    // stay as it was, whether or not the palette opens.
    QTest::newRow("P alone types") << int(Qt::NoModifier) << false << QByteArray("one p two");
}

void TestPalette::opensOnItsExactKeyOnly()
{
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    QFETCH(QByteArray, text);
    startWithSelection();
    QTest::keyClick(editor(), Qt::Key_P, Qt::KeyboardModifiers(modifiers));
    // Checked without waiting: the key has to act before keyClick returns.
    QCOMPARE(palette()->isVisible(), opens);
    QCOMPARE(editor()->bytes(), text);
    if (opens) {
        // Over the editor area, inside the window.
        const QRect area(m_app.tabs()->mapTo(window(), QPoint(0, 0)), m_app.tabs()->size());
        QVERIFY(area.contains(palette()->geometry()));
        QCOMPARE(palette()->list()->count(), commandTable().size());
    }
}

void TestPalette::clickRunsTheCommand()
{
    startWithSelection();
    openPalette();
    QTest::keyClicks(palette()->filter(), QStringLiteral("strong"));
    QCOMPARE(palette()->list()->count(), 1);
    QListWidget *list = palette()->list();
    // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to
    // the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(!palette()->isVisible());
    QCOMPARE(editor()->bytes(), QByteArray("one <strong>word</strong> two"));
    QTRY_VERIFY(editor()->hasFocus());
}

void TestPalette::lastUsedFirst()
{
    startWithSelection();
    // The ids in table order, which is how a palette with no command run in this window is
    // expected to list them.
    const QStringList order = [this] {
        QStringList ids;
        for (const Command &c : commandTable()) {
            ids << c.id;
        }
        return ids;
    }();
    auto shown = [this] {
        QStringList ids;
        for (int i = 0; i < palette()->list()->count(); ++i) {
            ids << commandTable().at(palette()->list()->item(i)->data(Qt::UserRole).toInt()).id;
        }
        return ids;
    };
    openPalette();
    QCOMPARE(shown(), order);
    QTest::keyClick(palette()->filter(), Qt::Key_Escape);

    for (const Command *c : { &commandTable().at(order.indexOf(u"SpeedButton20"_s)),
             &commandTable().at(order.indexOf(u"ToolButton17"_s)) }) {
        runFromPalette(*c);
        // openPalette sends its key to the focused widget, so the editor must have the focus back
        // before the next round.
        QTRY_VERIFY(editor()->hasFocus());
    }
    openPalette();
    QStringList expected = order;
    // The two commands move to the front, the later one first, and the rest keep their order: from
    // A B C D, running B and then D gives D B A C.
    expected.removeOne(u"ToolButton17"_s);
    expected.removeOne(u"SpeedButton20"_s);
    QCOMPARE(shown(), QStringList({ u"ToolButton17"_s, u"SpeedButton20"_s }) + expected);
    // The filter ranks by the match alone.
    QTest::keyClicks(palette()->filter(), QStringLiteral("copy"));
    QCOMPARE(currentId(), u"ToolButton17"_s);
    QTest::keyClick(palette()->filter(), Qt::Key_Escape);
}

// The palette is part of the window: the window's keys still act while it is open.
void TestPalette::windowKeysActWhileOpen()
{
    startWithSelection();
    openPalette();
    QTest::keyClick(palette()->filter(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_app.tabs()->count(), 2);
    // An empty filter shows that the key acted as a command and typed nothing.
    QCOMPARE(palette()->filter()->text(), QString());
}

void TestPalette::focusElsewhereCloses()
{
    startWithSelection();
    openPalette();
    QTest::keyClicks(palette()->filter(), QStringLiteral("para"));
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!palette()->isVisible());
    QVERIFY(editor()->hasFocus());
    // "para" went into the filter alone, and the click that closed the palette changed no text.
    QCOMPARE(editor()->bytes(), kText);
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
