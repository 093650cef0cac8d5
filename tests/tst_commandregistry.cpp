// The command registry against the window: every key the window acts on, every button, menu item
// and link runs the action of one registry row, and no key or control of the window goes around
// the registry. The rows' handlers are cut off here, so pressing everything changes nothing; what
// each command then does is the palette test's part.
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "core/commands.h"
#include "platform/clicklabel.h"
#include "platform/commandregistry.h"
#include "tests/mainwindowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

class TestCommandRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keysReachTheirRowsOnly();
    void controlsRunTheirRows();
    void rowsWithControlsAreListed();

private:
    // Every row's action, its handler replaced by a note of the row's label in m_ran.
    void muteHandlers();
    QStringList pressed(const std::function<void()> &act);

    MainWindowFixture m_app;
    QStringList m_ran;
};

void TestCommandRegistry::init()
{
    QVERIFY(m_app.start());
    QTRY_VERIFY(m_app.editor() && m_app.editor()->hasFocus());
    muteHandlers();
}

void TestCommandRegistry::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestCommandRegistry::muteHandlers()
{
    CommandRegistry *registry = CommandRegistry::of(m_app.window());
    QVERIFY(registry);
    for (const Command &c : commandRegistry()) {
        QAction *action = registry->action(c);
        QVERIFY(QObject::disconnect(action, &QAction::triggered, registry, nullptr));
        const QString label = c.label();
        connect(action, &QAction::triggered, this, [this, label] { m_ran << label; });
    }
}

QStringList TestCommandRegistry::pressed(const std::function<void()> &act)
{
    m_ran.clear();
    act();
    return m_ran;
}

// Whether the window acts on the key pressed for the row's key: a window key whenever Ctrl is
// held, a shortcut with exactly its modifiers.
static bool keyActs(const CommandKey &k, int key, Qt::KeyboardModifiers modifiers)
{
    const QKeyCombination combination = QKeySequence::fromString(k.key, QKeySequence::PortableText)[0];
    switch (k.route) {
    case KeyRoute::Editor:
        return false;
    case KeyRoute::Window:
        return combination.key() == key && (modifiers & Qt::ControlModifier);
    case KeyRoute::Shortcut:
        return combination == QKeyCombination(modifiers, Qt::Key(key));
    }
    return false;
}

// Every letter, digit, function key, Tab, Space and slash with every mix of Ctrl, Shift and Alt, pressed in the
// editor: exactly the rows with that key run, once each.
void TestCommandRegistry::keysReachTheirRowsOnly()
{
    QList<int> keys = { Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Slash };
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) {
        keys << k;
    }
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) {
        keys << k;
    }
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) {
        keys << k;
    }
    const Qt::KeyboardModifiers mixes[] = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
        Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier,
        Qt::AltModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier };
    int acted = 0;
    for (const int key : std::as_const(keys)) {
        for (const Qt::KeyboardModifiers modifiers : mixes) {
            QStringList expected;
            for (const Command &c : commandRegistry()) {
                for (const CommandKey &k : c.keys) {
                    if (keyActs(k, key, modifiers)) {
                        expected << c.label();
                    }
                }
            }
            const QString what = QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString();
            const QStringList ran = pressed([&] { QTest::keyClick(m_app.editor(), Qt::Key(key), modifiers); });
            QVERIFY2(ran == expected, qPrintable(what + u": "_s + ran.join(u", "_s)));
            acted += ran.size();
        }
    }
    // Each window key and shortcut of the registry was met (Ctrl+F4 and its like once for each mix
    // that holds Ctrl).
    int windowKeys = 0;
    for (const Command &c : commandRegistry()) {
        for (const CommandKey &k : c.keys) {
            windowKeys += k.route == KeyRoute::Window ? 4 : k.route == KeyRoute::Shortcut ? 1 : 0;
        }
    }
    QCOMPARE(acted, windowKeys);

    // No action or shortcut of the window has a key the registry does not give; the bars' own
    // Escape is theirs.
    CommandRegistry *registry = CommandRegistry::of(m_app.window());
    for (QAction *a : m_app.window()->findChildren<QAction *>()) {
        if (!a->shortcuts().isEmpty()) {
            QVERIFY2(registry->commandOf(a), qPrintable(a->shortcut().toString()));
        }
    }
    for (QShortcut *s : m_app.window()->findChildren<QShortcut *>()) {
        QCOMPARE(s->key(), QKeySequence(Qt::Key_Escape));
        QVERIFY(s->context() != Qt::ApplicationShortcut);
    }
}

// Each button of the toolbar and the tool panel, the Close button, each link and each New menu
// item runs one row: the one that names it.
void TestCommandRegistry::controlsRunTheirRows()
{
    QList<QObject *> controls;
    for (QAbstractButton *b : m_app.window()->findChild<QToolBar *>(u"ToolBar1"_s)->findChildren<QAbstractButton *>()) {
        if (!b->objectName().startsWith(QLatin1String("qt_"))) {
            controls << b;
        }
    }
    controls << m_app.window()->findChild<QAbstractButton *>(u"SpeedButton1"_s);
    for (QAbstractButton *b : m_app.window()->ToolPanel->findChildren<QAbstractButton *>()) {
        controls << b;
    }
    for (ClickLabel *link : m_app.window()->ToolPanel->findChildren<ClickLabel *>()) {
        if (link->isLink()) {
            controls << link;
        }
    }
    for (QAction *a : m_app.window()->PopupMenu1->findChildren<QAction *>()) {
        if (!a->isSeparator() && !a->menu()) {
            controls << a;
        }
    }
    QHash<QString, QString> rowOfControl;
    for (const Command &c : commandRegistry()) {
        for (const QString &name : { c.id, c.alias }) {
            if (!name.isEmpty()) {
                QVERIFY2(!rowOfControl.contains(name), qPrintable(name));
                rowOfControl.insert(name, c.label());
            }
        }
    }
    for (QObject *control : std::as_const(controls)) {
        const QString name = control->objectName();
        const QStringList ran = pressed([control] {
            if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                button->click();
            } else if (auto *link = qobject_cast<ClickLabel *>(control)) {
                link->click();
            } else {
                qobject_cast<QAction *>(control)->trigger();
            }
        });
        QVERIFY2(rowOfControl.contains(name), qPrintable(name + u" is no row's control"_s));
        QCOMPARE(ran, QStringList { rowOfControl.value(name) });
    }
    // 13 toolbar buttons, the Close button, 41 snippet buttons, the colour button, two links and
    // 11 New menu items.
    QCOMPARE(controls.size(), 13 + 1 + 41 + 1 + 2 + 11);
}

// The palette lists every command but the keys that need more than a row can say (which tab).
void TestCommandRegistry::rowsWithControlsAreListed()
{
    QStringList keysOnly;
    for (const Command &c : commandRegistry()) {
        if (!c.listed) {
            keysOnly << c.id;
            QVERIFY2(!c.keys.isEmpty() && c.alias.isEmpty(), qPrintable(c.id));
            QVERIFY2(!m_app.window()->findChild<QAbstractButton *>(c.id), qPrintable(c.id));
        }
    }
    QCOMPARE(keysOnly,
        QStringList({ u"actionCommandPalette"_s, u"actionNextTab"_s, u"actionPreviousTab"_s, u"actionShowTab1"_s,
            u"actionShowTab2"_s, u"actionShowTab3"_s, u"actionShowTab4"_s, u"actionShowTab5"_s, u"actionShowTab6"_s,
            u"actionShowTab7"_s, u"actionShowTab8"_s, u"actionShowTab9"_s }));
    QCOMPARE(commandTable().size() + keysOnly.size(), commandRegistry().size());
}

QTEST_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"
