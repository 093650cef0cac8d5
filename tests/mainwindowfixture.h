#pragma once

#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <memory>

// The main window as a user starts it, for every GUI test: every question the program asks goes
// to the scripted prompts, so a prompt nobody expected is answered with Cancel and reported by
// stop() instead of waiting for a click that never comes.
//
//     void init() { m_app.prepare(); QVERIFY(m_app.start()); }
//     void cleanup() { QCOMPARE(m_app.stop(), QStringList()); }
class MainWindowFixture
{
public:
    // Installs fresh scripted prompts; start() does it too when a test has not.
    void prepare()
    {
        if (!m_prompts) {
            m_prompts = std::make_unique<ScriptedPrompts>();
        }
    }
    // Installs a test's own kind of scripted prompts instead.
    void prepare(std::unique_ptr<ScriptedPrompts> prompts) { m_prompts = std::move(prompts); }

    // Creates the main window with the given command line (the program's name first), shows it
    // and waits until it is the active window.
    bool start(const QStringList &arguments = QStringList { QStringLiteral("vellumark") })
    {
        prepare();
        m_window = std::make_unique<TForm1>(arguments);
        m_window->show();
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window.get());
    }

    // Closes every secondary window and the main window, runs the deferred deletions and removes
    // the scripted prompts. Returns the prompts nobody expected.
    QStringList stop()
    {
        QList<QPointer<QWidget>> secondary;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->parentWidget() && w != m_window.get() && w->windowType() != Qt::Popup
                && w->windowType() != Qt::ToolTip) {
                secondary << w;
            }
        }
        for (const QPointer<QWidget> &w : std::as_const(secondary)) {
            delete w.data();
        }
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList unexpected = m_prompts ? m_prompts->unexpected : QStringList();
        m_prompts.reset();
        return unexpected;
    }

    TForm1 *window() const { return m_window.get(); }
    ScriptedPrompts &prompts() const { return *m_prompts; }
    DocumentTabs *tabs() const { return m_window->PageControl1; }
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }

private:
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TForm1> m_window;
};
