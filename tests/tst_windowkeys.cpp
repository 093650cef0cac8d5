// Every window key runs its command once, wherever the focus is in the main window: each key is
// pressed on the focused control (the editor, the find bar's fields and buttons, the go-to-line
// field, the validation results), and every question is a real modal window the user closes with
// Escape before the scripted answer is taken; then the test counts how often the command ran.
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/replace/frmreplace.h"
#include "app/unit1.h"
#include "app/validationpanel.h"
#include "platform/documenteditor.h"
#include "tests/mainwindowfixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace
{
// The scripted answers, each given after a real modal window has been up and closed by Escape,
// as a file dialog or a message box takes the focus and gives it back.
class ModalPrompts : public ScriptedPrompts
{
public:
    Answer askYesNoCancel(const QString &caption, const QString &text) override
    {
        showModal();
        return ScriptedPrompts::askYesNoCancel(caption, text);
    }
    QString openFileName(QWidget *parent, const FileRequest &request) override
    {
        showModal();
        return ScriptedPrompts::openFileName(parent, request);
    }
    QString saveFileName(QWidget *parent, const FileRequest &request) override
    {
        showModal();
        return ScriptedPrompts::saveFileName(parent, request);
    }
    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton,
        int escapeButton) override
    {
        showModal();
        return ScriptedPrompts::choose(caption, text, buttons, defaultButton, escapeButton);
    }

private:
    static void showModal()
    {
        QDialog dialog(QApplication::activeWindow());
        auto *field = new QLineEdit(&dialog);
        field->setFocus();
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (QTest::qWaitForWindowActive(&dialog)) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            dialog.reject();
        });
        dialog.exec();
    }
};

using Count = std::function<int(MainWindowFixture &)>;

int replaceWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        n += qobject_cast<TfReplace *>(w) && w->isVisible() ? 1 : 0;
    }
    return n;
}
}

Q_DECLARE_METATYPE(Count)

class TestWindowKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void runsOnceWherever_data();
    void runsOnceWherever();

private:
    QWidget *focusOn(const QString &place);
    MainWindowFixture m_app;
};

void TestWindowKeys::init()
{
    m_app.prepare(std::make_unique<ModalPrompts>());
    QVERIFY(m_app.start());
}

void TestWindowKeys::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

// Puts the focus where a user would, by keys from the editor.
QWidget *TestWindowKeys::focusOn(const QString &place)
{
    TForm1 *window = m_app.window();
    DocumentEditor *editor = m_app.editor();
    editor->setFocus();
    QWidget *target = editor;
    if (place == QLatin1String("find field")) {
        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
        target = window->findBar()->findText;
    } else if (place == QLatin1String("replacement field") || place == QLatin1String("Replace All button")) {
        QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
        const int tabs = place == QLatin1String("replacement field") ? 1 : 3;
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        target = place == QLatin1String("replacement field") ? static_cast<QWidget *>(window->findBar()->replaceText)
                                                             : window->findBar()->replaceAll;
    } else if (place == QLatin1String("go-to-line field")) {
        QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
        target = window->goToLineBar()->lineText;
    } else if (place == QLatin1String("validation results")) {
        QTest::keyClick(editor, Qt::Key_F7);
        auto *panel = window->findChild<ValidationPanel *>();
        target = panel ? panel->Problems : nullptr;
    }
    return target && QTest::qWaitFor([target] { return target->hasFocus(); }) ? target : nullptr;
}

void TestWindowKeys::runsOnceWherever_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Count>("count");
    const int ctrl = Qt::ControlModifier;
    const struct {
        const char *name;
        int key;
        int modifiers;
        Count count;
    } keys[] = {
        { "Ctrl+N", Qt::Key_N, ctrl, [](MainWindowFixture &app) { return int(app.tabs()->count()) - 3; } },
        { "Ctrl+O", Qt::Key_O, ctrl, [](MainWindowFixture &app) { return int(app.prompts().openRequests.size()); } },
        { "Ctrl+Alt+O", Qt::Key_O, ctrl | Qt::AltModifier,
            [](MainWindowFixture &app) { return int(app.prompts().openRequests.size()); } },
        { "Ctrl+S", Qt::Key_S, ctrl, [](MainWindowFixture &app) { return int(app.prompts().saveRequests.size()); } },
        { "Ctrl+R", Qt::Key_R, ctrl, [](MainWindowFixture &) { return replaceWindows(); } },
        // Closing a changed document asks first; each close asks once.
        { "Ctrl+0", Qt::Key_0, ctrl, [](MainWindowFixture &app) { return int(app.prompts().questions.size()); } },
        { "Ctrl+F4", Qt::Key_F4, ctrl, [](MainWindowFixture &app) { return int(app.prompts().questions.size()); } },
        { "Ctrl+W", Qt::Key_W, ctrl, [](MainWindowFixture &app) { return int(app.prompts().questions.size()); } },
        { "Ctrl+Tab", Qt::Key_Tab, ctrl, [](MainWindowFixture &app) { return app.tabs()->currentIndex(); } },
        { "Ctrl+Shift+Tab", Qt::Key_Backtab, ctrl | Qt::ShiftModifier,
            [](MainWindowFixture &app) { return (3 - app.tabs()->currentIndex()) % 3; } },
    };
    const char *places[] = { "editor", "find field", "replacement field", "Replace All button", "go-to-line field",
        "validation results" };
    for (const char *place : places) {
        for (const auto &k : keys) {
            QTest::addRow("%s in the %s", k.name, place)
                << QString::fromLatin1(place) << k.key << k.modifiers << k.count;
        }
    }
}

// Three changed untitled documents, the first one active; the question about closing one is
// answered No, the file dialogs are cancelled.
void TestWindowKeys::runsOnceWherever()
{
    QFETCH(QString, place);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Count, count);
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    NewDocument(QByteArray(), QString(), QStringLiteral("html"));
    for (int i = 2; i >= 0; --i) {
        m_app.tabs()->setCurrentIndex(i);
        QTest::keyClick(m_app.editor(), Qt::Key_X);
        QVERIFY(m_app.editor()->isModified());
    }
    QWidget *focus = focusOn(place);
    QVERIFY2(focus, qPrintable(place));
    ScriptedPrompts &prompts = m_app.prompts();
    prompts.openNames << QString();
    prompts.saveNames << QString();
    prompts.answers << Answer::No;

    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::qWait(50);
    QCOMPARE(count(m_app), 1);
    prompts.openNames.clear();
    prompts.saveNames.clear();
    prompts.answers.clear();
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
