// A picture tour for people who want to see what a user sees: the real main window with the file
// named by the first parameter, then, once the event loop runs, each tool group open, the command
// palette with a filter typed, the find bar, the go-to-line field, the folder pane with Find in
// Files' results, every secondary window in turn
// and the question that follows a change of the page by another program, each saved as a PNG file
// in the folder named by the second parameter and listed in its index.txt, one line per picture:
// file name, width, height and window title, separated by tabs. Exit code 1 if a window did not
// appear or a picture could not be written.
// tests/screenshots.sh runs it on a virtual screen and checks every picture.
#include "app/commandpalette.h"
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/livepreview.h"
#include "app/previewpane/previewpane.h"
#include "app/sitecommands.h"
#include "app/sitesearchpanel.h"
#include "app/startup.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "app/validationpanel.h"
#include "core/snippets.h"
#include "platform/documenttabs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace
{
constexpr int kPollMs = 20;
constexpr int kGiveUpPolls = 250;
// An XHTML page with an unescaped &, an unclosed element and an element its DTD does not have.
const QByteArray kValidationSample
    = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>Validation sample</title>\n</head>\n<body>\n"
      "<p>Fish & chips</p>\n<p><b>Unclosed bold</p>\n<center>Old markup</center>\n</body>\n</html>\n";

// Walks a list of steps; each step waits until its window is ready before the next one runs.
class Tour : public QObject
{
public:
    Tour(TForm1 *window, const QString &sample, const QString &folder, bool withPreview)
        : QObject(window)
        , m_window(window)
        , m_sample(sample)
        , m_folder(folder)
        , m_withPreview(withPreview)
    {
    }

    void run()
    {
        if (!QDir().mkpath(m_folder)) {
            fail(QStringLiteral("cannot create ") + m_folder);
            return;
        }
        plan();
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    void plan()
    {
        m_steps.append([this] { shootWhenIdle(m_window, QStringLiteral("main-start")); });
        m_steps.append([this] {
            m_window->findChild<QAction *>(QStringLiteral("MenuItem30"))->trigger();
            next();
        });
        const std::pair<ToolGroup *, const char *> groups[] = { { m_window->ToolPanel->tool2, "main-html" },
            { m_window->ToolPanel->tool3, "main-forms" }, { m_window->ToolPanel->tool1, "main-header" },
            { m_window->ToolPanel->tool5, "main-css" }, { m_window->ToolPanel->tool4, "main-colortool" } };
        for (const auto &[group, name] : groups) {
            ToolGroup *g = group;
            const QString file = QLatin1String(name);
            m_steps.append([this, g, file] {
                if (g->Tag != 0) {
                    m_window->PanelToggle(g);
                }
                shootWhenIdle(m_window, file);
            });
        }
        // The command palette, opened by its key's action, with a filter typed key by key.
        m_steps.append([this] {
            m_window->findChild<QAction *>(QStringLiteral("actionCommandPalette"))->trigger();
            for (const QChar c : QStringLiteral("sa")) {
                QKeyEvent key(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.unicode() - 'a'),
                    Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(m_window->commandPalette()->filter(), &key);
            }
            shootWhenIdle(m_window, QStringLiteral("main-palette"));
        });
        m_steps.append([this] {
            m_window->commandPalette()->dismiss();
            next();
        });
        planBars();
        for (const Snippet &snippet : snippetTable()) {
            if (snippet.opensDialog()) {
                addWindowStep(QLatin1String(snippet.button));
            }
        }
        addWindowStep(QStringLiteral("ToolButton1"));
        addWindowStep(QStringLiteral("ToolButton14"));
        m_steps.append([this] { openNewMenu(); });
        m_steps.append([this] {
            NewDocument(kValidationSample, QString(), QStringLiteral("html"));
            m_window->findChild<QAction *>(QStringLiteral("ValidateAction"))->trigger();
            shootWhenChecked();
        });
        m_steps.append([this] { changeSampleOnDisk(); });
        m_steps.append([] { QCoreApplication::exit(0); });
    }

    // The find bar open on the sample page with a match selected and the replace row showing; then
    // the go-to-line field in its place.
    void planBars()
    {
        m_steps.append([this] {
            m_window->PageControl1->setCurrentIndex(0);
            m_window->findBar()->openBar(true);
            type(m_window->findBar()->findText, QStringLiteral("world"));
            type(m_window->findBar()->replaceText, QStringLiteral("there"));
            shootWhenIdle(m_window, QStringLiteral("main-findbar"));
        });
        m_steps.append([this] {
            m_window->findBar()->closeBar();
            m_window->goToLineBar()->openBar();
            type(m_window->goToLineBar()->lineText, QStringLiteral("6:10"));
            shootWhenIdle(m_window, QStringLiteral("main-gotoline"));
        });
        m_steps.append([this] {
            m_window->goToLineBar()->cancel();
            next();
        });
        planSite();
        planPreview();
    }

    // The sample's folder in the folder pane, and Find in Files' results for a word of the sample.
    void planSite()
    {
        m_steps.append([this] {
            openSiteFolder(QFileInfo(m_sample).absolutePath());
            m_window->findChild<QAction *>(QStringLiteral("actionFindInFiles"))->trigger();
            auto *panel = m_window->findChild<SiteSearchPanel *>(QStringLiteral("SiteSearchPanel"));
            panel->FindText->clear();
            type(panel->FindText, QStringLiteral("world"));
            panel->find();
            shootWhenSearched(panel);
        });
        m_steps.append([this] {
            m_window->findChild<SiteSearchPanel *>(QStringLiteral("SiteSearchPanel"))->closePanel();
            next();
        });
    }

    // The live preview beside the sample page (F12), then hidden again.
    void planPreview()
    {
        if (!m_withPreview) {
            return;
        }
        m_steps.append([this] {
            m_window->findChild<QAction *>(QStringLiteral("actionLivePreview"))->trigger();
            shootWhenPreviewed(0);
        });
        m_steps.append([this] {
            m_window->findChild<QAction *>(QStringLiteral("actionLivePreview"))->trigger();
            next();
        });
    }

    void shootWhenSearched(SiteSearchPanel *panel, int polls = 0)
    {
        if (panel->isSearching()) {
            if (polls > kGiveUpPolls) {
                fail(QStringLiteral("Find in Files never finished"));
                return;
            }
            QTimer::singleShot(kPollMs, this, [=] { shootWhenSearched(panel, polls + 1); });
            return;
        }
        shootWhenIdle(m_window, QStringLiteral("main-findinfiles"));
    }

    // The main window once the preview pane shows the sample page's text.
    void shootWhenPreviewed(int polls)
    {
        LivePreview *preview = livePreview(m_window);
        if (!preview || !preview->pane()) {
            fail(QStringLiteral("the live preview did not open"));
            return;
        }
        preview->pane()->evaluate(QStringLiteral("document.readyState === 'complete' && document.body.innerText"),
            [this, polls](const QVariant &text) {
                if (text.toString().contains(QStringLiteral("Hello"))) {
                    // The first page is painted a moment after it is loaded.
                    QTimer::singleShot(500, this, [this] { shootWhenIdle(m_window, QStringLiteral("main-preview")); });
                } else if (polls > kGiveUpPolls) {
                    fail(QStringLiteral("the live preview never showed the page"));
                } else {
                    QTimer::singleShot(kPollMs, this, [this, polls] { shootWhenPreviewed(polls + 1); });
                }
            });
    }

    // The New menu open on its HTML group, HTML5 highlighted: a picture of the screen where the
    // main window is, since the menus are windows of their own.
    void openNewMenu()
    {
        auto *newButton = m_window->findChild<QToolButton *>(QStringLiteral("ToolButton7"));
        auto *html = m_window->findChild<QMenu *>(QStringLiteral("MenuItem28"));
        m_window->PopupMenu1->popup(newButton->mapToGlobal(QPoint(0, newButton->height())));
        m_window->PopupMenu1->setActiveAction(html->menuAction());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->PopupMenu1, &right);
        html->setActiveAction(m_window->findChild<QAction *>(QStringLiteral("MenuItem38")));
        shootScreenWhenOpen(html, QStringLiteral("main-new-menu"));
    }

    void shootScreenWhenOpen(QMenu *menu, const QString &name, int polls = 0)
    {
        if (!menu->isVisible() || !menu->windowHandle() || !menu->windowHandle()->isExposed()) {
            if (polls > kGiveUpPolls) {
                fail(name + QStringLiteral(" never appeared"));
                return;
            }
            QTimer::singleShot(kPollMs, this, [=] { shootScreenWhenOpen(menu, name, polls + 1); });
            return;
        }
        QTimer::singleShot(2 * kPollMs, this, [=] {
            const QPoint corner = m_window->mapToGlobal(QPoint(0, 0));
            save(m_window->screen()->grabWindow(0, corner.x(), corner.y(), m_window->width(), m_window->height()),
                m_window, name);
            m_window->PopupMenu1->hide();
            next();
        });
    }

    // Types into a field key by key, as the keyboard does.
    static void type(QLineEdit *field, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    // The results panel once the check of the active document is done.
    void shootWhenChecked(int polls = 0)
    {
        auto *panel = m_window->findChild<ValidationPanel *>();
        if (!panel || panel->isChecking()) {
            if (!panel || polls > kGiveUpPolls) {
                fail(QStringLiteral("the validation results never came"));
                return;
            }
            QTimer::singleShot(kPollMs, this, [=] { shootWhenChecked(polls + 1); });
            return;
        }
        shootWhenIdle(m_window, QStringLiteral("main-validation"));
    }

    // Presses a button of the main window and takes a picture of the window it opens.
    void addWindowStep(const QString &button)
    {
        m_steps.append([this, button] {
            const QWidgetList before = QApplication::topLevelWidgets();
            auto *b = m_window->findChild<QAbstractButton *>(button);
            if (!b) {
                fail(QStringLiteral("no button ") + button);
                return;
            }
            b->click();
            QWidget *opened = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && !before.contains(w)) {
                    opened = w;
                }
            }
            if (!opened) {
                fail(button + QStringLiteral(" opened no window"));
                return;
            }
            shootWhenIdle(opened, slug(opened->windowTitle()), true);
        });
    }

    // Another program appends to the sample page: the question that follows is pictured, then
    // closed (which keeps the document as it is).
    void changeSampleOnDisk()
    {
        m_window->PageControl1->setCurrentIndex(0);
        m_window->activateWindow();
        QFile sample(m_sample);
        if (!sample.open(QIODevice::Append) || sample.write("<!-- added by another program -->\n") < 0) {
            fail(QStringLiteral("cannot change ") + m_sample);
            return;
        }
        sample.close();
        waitForQuestion(0);
    }

    void waitForQuestion(int polls)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                shootWhenIdle(box, QStringLiteral("file-changed-on-disk"), true);
                return;
            }
        }
        if (polls > kGiveUpPolls) {
            fail(QStringLiteral("no question about the changed file"));
            return;
        }
        QTimer::singleShot(kPollMs, this, [this, polls] { waitForQuestion(polls + 1); });
    }

    // Waits until the window is on the screen and the tool panel stands still, then saves it.
    void shootWhenIdle(QWidget *target, const QString &name, bool closeAfter = false, int polls = 0)
    {
        QPointer<QWidget> w(target);
        const bool ready
            = w && w->windowHandle() && w->windowHandle()->isExposed() && !m_window->ToolPanel->tmrPanel->isActive();
        if (!ready) {
            if (!w || polls > kGiveUpPolls) {
                fail(name + QStringLiteral(" never appeared"));
                return;
            }
            QTimer::singleShot(kPollMs, this, [=] { shootWhenIdle(w, name, closeAfter, polls + 1); });
            return;
        }
        // One more round of events, so the last layout and paint are done.
        QTimer::singleShot(2 * kPollMs, this, [=] {
            if (!w) {
                fail(name + QStringLiteral(" went away"));
                return;
            }
            save(w, name);
            if (closeAfter) {
                w->close();
            }
            next();
        });
    }

    void save(QWidget *w, const QString &name) { save(w->grab(), w, name); }

    void save(const QPixmap &picture, QWidget *w, const QString &name)
    {
        const QString file = name + QStringLiteral(".png");
        if (!picture.save(QDir(m_folder).filePath(file), "PNG")) {
            fail(QStringLiteral("cannot write ") + file);
            return;
        }
        QFile index(QDir(m_folder).filePath(QStringLiteral("index.txt")));
        if (!index.open(QIODevice::Append | QIODevice::Text)) {
            fail(QStringLiteral("cannot write index.txt"));
            return;
        }
        // The window's own size: the picture must come out at exactly that size.
        QTextStream(&index) << file << '\t' << w->width() << '\t' << w->height() << '\t' << w->windowTitle() << '\n';
    }

    void next()
    {
        if (m_failed || m_steps.isEmpty()) {
            return;
        }
        const std::function<void()> step = m_steps.takeFirst();
        step();
    }

    void fail(const QString &why)
    {
        m_failed = true;
        QTextStream(stderr) << "screenshots: " << why << '\n';
        QCoreApplication::exit(1);
    }

    // "Insert Text Box" -> "insert-text-box"
    static QString slug(const QString &title)
    {
        QString s;
        for (const QChar c : title.toLower()) {
            s += c.isLetterOrNumber() ? c : QLatin1Char('-');
        }
        return s;
    }

    TForm1 *m_window;
    QString m_sample;
    QString m_folder;
    QList<std::function<void()>> m_steps;
    bool m_withPreview;
    bool m_failed = false;
};
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 && !(argc == 4 && qstrcmp(argv[3], "no-preview") == 0)) {
        std::fputs("usage: screenshottour FILE FOLDER [no-preview]\n", stderr);
        return 2;
    }
    // The preview's renderer sandbox refuses to start for root, as the tour runs in CI.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    prepareApplication();
    TForm1 window(QStringList { QFile::decodeName(argv[0]), QFile::decodeName(argv[1]) });
    window.showMaximized();
    (new Tour(&window, QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), argc == 3))->run();
    return app.exec();
}
