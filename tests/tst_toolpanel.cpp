/*
 * Drives the tool panel of a real main window: its groups folding and unfolding, the layout of
 * their buttons, and what a click inserts or opens. The groups share one timer, and the tests call
 * its tick handler directly, so heights can be compared tick by tick without waiting. A group's
 * Tag is 0 when open and 1 when closed, and a closed group is 22 high. Opening a group shows it at
 * full height at once, with one tick to mark it open, while closing shrinks it by 20 per tick.
 * Button tests take their cases from snippetTable(), so a new table entry is covered without a
 * change here.
 */
#include "app/colortool.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "core/snippets.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

class TestToolPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startState();
    void closingAnimation();
    void openingAnotherClosesTheAnimatedOne();
    void secondClickRestartsClosing();
    void pictureActsAsItsBar_data();
    void pictureActsAsItsBar();
    void buttonsStackUnderTheHeader_data();
    void buttonsStackUnderTheHeader();
    void fixedTextButtons_data();
    void fixedTextButtons();
    void buttonsKeepFocusInEditor();
    void dialogButtons_data();
    void dialogButtons();

private:
    ToolGroup *group(const char *name) const;
    // Toggles a group and runs the timer's ticks until it stops.
    void toggleAndSettle(ToolGroup *g);
    DocumentEditor *editor() const { return DocumentTabs::activeEditor(); }
    MainWindowFixture m_app;
    // Not owned; init() looks it up again in the window started for each test.
    TToolPanel *m_panel = nullptr;
};

ToolGroup *TestToolPanel::group(const char *name) const
{
    // Finds by object name at any depth and gives null for an unknown name.
    return m_panel->findChild<ToolGroup *>(QLatin1String(name));
}

void TestToolPanel::toggleAndSettle(ToolGroup *g)
{
    m_panel->PanelToggle(g);
    // The limit turns an animation that never stops into a failed check instead of an endless
    // loop.
    for (int ticks = 0; m_panel->tmrPanel->isActive() && ticks < 100; ++ticks) {
        m_panel->tmrPanelTimer();
    }
    QVERIFY(!m_panel->tmrPanel->isActive());
}

void TestToolPanel::init()
{
    QVERIFY(m_app.start());
    m_panel = m_app.window()->findChild<TToolPanel *>(QStringLiteral("ScrollBox1"));
    QVERIFY(m_panel);
}

void TestToolPanel::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestToolPanel::startState()
{
    // The start-up toggle has measured "HTML"; its first tick marks it open.
    if (m_panel->tmrPanel->isActive()) {
        QCOMPARE(m_panel->CPanel, group("tool2"));
        m_panel->tmrPanelTimer();
    }
    QVERIFY(!m_panel->tmrPanel->isActive());
    QCOMPARE(m_panel->tmrPanel->interval(), 10);
    QCOMPARE(group("tool2")->Tag, 0);
    QCOMPARE(group("tool2")->height(), group("tool2")->fullHeight());
    for (const char *closed : { "tool3", "tool1", "tool5", "tool4" }) {
        QCOMPARE(group(closed)->Tag, 1);
        // Only the header is left: 20 for the bar plus a one-pixel border above and below.
        QCOMPARE(group(closed)->height(), 22);
    }
    // Stacked in order, the closed bars directly under "HTML" and under each other.
    QApplication::processEvents();
    // Each group must start where the one before it ends. With "HTML" open the second starts at
    // its full height and the following ones 22 further down each.
    int y = 0;
    for (const char *name : { "tool2", "tool3", "tool1", "tool5", "tool4" }) {
        QCOMPARE(group(name)->y(), y);
        y += group(name)->height();
    }
    QToolButton *strong = m_panel->findChild<QToolButton *>(QStringLiteral("SpeedButton20"));
    QVERIFY(strong->isVisible());
    // The visible region is measured rather than the size, so a button partly cut off by its group
    // would fail.
    QVERIFY(strong->visibleRegion().boundingRect().height() == 23);
}

void TestToolPanel::closingAnimation()
{
    ToolGroup *colors = group("tool4");
    // Gives the group a known full height, 298 for the body plus 22, so that the series of heights
    // below can be written out.
    m_panel->Panel4->setFixedHeight(320 - 22);
    toggleAndSettle(colors);
    QCOMPARE(colors->height(), 320);
    QCOMPARE(colors->Tag, 0);

    m_panel->PanelToggle(colors);
    QList<int> heights;
    // Stops after 30 ticks at the latest, so a timer that keeps running shows up as a wrong list
    // of heights.
    while (m_panel->tmrPanel->isActive() && heights.size() < 30) {
        m_panel->tmrPanelTimer();
        heights << colors->height();
    }
    QList<int> expected;
    // From 320 the ticks give 300, 280 and so on down to 20, which is 15 values. That last one is
    // already below the closed height, so a sixteenth tick sets 22 and ends the animation.
    for (int h = 300; h >= 20; h -= 20) {
        expected << h;
    }
    expected << 22;
    QCOMPARE(heights, expected);
    QCOMPARE(heights.size(), 16);
    QCOMPARE(colors->Tag, 1);
    // The group that was open before must be closed as well: opening the colors closed it, and
    // closing them opens nothing in its place.
    for (const char *name : { "tool2", "tool3", "tool1", "tool5", "tool4" }) {
        QCOMPARE(group(name)->height(), 22);
    }
}

void TestToolPanel::openingAnotherClosesTheAnimatedOne()
{
    // Whatever the start-up animation had reached, after these three calls tool3 is the open group
    // and the timer is at rest.
    toggleAndSettle(group("tool2"));
    toggleAndSettle(group("tool2"));
    toggleAndSettle(group("tool3"));
    // Starts closing tool3 and stops halfway: two ticks of 20 take off 40.
    m_panel->PanelToggle(group("tool3"));
    m_panel->tmrPanelTimer();
    m_panel->tmrPanelTimer();
    QCOMPARE(group("tool3")->height(), group("tool3")->fullHeight() - 40);

    // The timer serves one group at a time, the one in CPanel. The half-closed tool3 must
    // therefore jump to 22 and be marked closed right away, or it would be left at a height in
    // between.
    m_panel->PanelToggle(group("tool5"));
    QCOMPARE(group("tool3")->height(), 22);
    QCOMPARE(group("tool3")->Tag, 1);
    QCOMPARE(m_panel->CPanel, group("tool5"));
    QCOMPARE(group("tool5")->height(), group("tool5")->fullHeight());
    m_panel->tmrPanelTimer();
    QVERIFY(!m_panel->tmrPanel->isActive());
    QCOMPARE(group("tool5")->Tag, 0);
    QCOMPARE(group("tool3")->height(), 22);

    // The groups below the opened one move down; the order stays.
    QApplication::processEvents();
    int y = 0;
    for (const char *name : { "tool2", "tool3", "tool1", "tool5", "tool4" }) {
        QCOMPARE(group(name)->y(), y);
        y += group(name)->height();
    }
    // Three closed groups lie above tool5, so the one below it starts at 3 * 22 plus the full
    // height of tool5.
    QCOMPARE(group("tool4")->y(), 3 * 22 + group("tool5")->fullHeight());
}

void TestToolPanel::secondClickRestartsClosing()
{
    ToolGroup *css = group("tool5");
    toggleAndSettle(css);
    const int full = css->height();
    m_panel->PanelToggle(css);
    for (int i = 0; i < 5; ++i) {
        m_panel->tmrPanelTimer();
    }
    QCOMPARE(css->height(), full - 100);
    // Tag turns to 1 only when closing has finished, so the group still counts as open here. The
    // second click sets it back to full height and closing starts over, with the next tick at full
    // - 20 and not full - 120.
    m_panel->PanelToggle(css);
    QCOMPARE(css->height(), full);
    QCOMPARE(css->Tag, 0);
    m_panel->tmrPanelTimer();
    QCOMPARE(css->height(), full - 20);
    QVERIFY(m_panel->tmrPanel->isActive());
}

void TestToolPanel::pictureActsAsItsBar_data()
{
    // Object name of the widget that is clicked, either a bar or the picture on it; the other
    // column names the group that must react.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("groupName");
    QTest::newRow("Forms picture") << "Image3"
                                   << "tool3";
    QTest::newRow("Forms bar") << "pc2"
                               << "tool3";
    QTest::newRow("Header picture") << "Image1"
                                    << "tool1";
    QTest::newRow("CSS bar") << "pc4"
                             << "tool5";
    QTest::newRow("Color Tool picture") << "Image4"
                                        << "tool4";
}

void TestToolPanel::pictureActsAsItsBar()
{
    QFETCH(QString, target);
    QFETCH(QString, groupName);
    // Also runs off a start-up animation that may still be pending, so the click meets a timer at
    // rest.
    toggleAndSettle(group("tool2"));
    QWidget *clicked = m_panel->findChild<QWidget *>(target);
    QVERIFY(clicked);
    ToolGroup *g = m_panel->findChild<ToolGroup *>(groupName);
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(m_panel->CPanel, g);
    QCOMPARE(group("tool2")->height(), 22);
    // Full height is reached by the click itself; the tick that follows only marks the group open.
    QCOMPARE(g->height(), g->fullHeight());
    m_panel->tmrPanelTimer();
    QCOMPARE(g->Tag, 0);
    // A second click starts closing it.
    QTest::mouseClick(clicked, Qt::LeftButton);
    m_panel->tmrPanelTimer();
    QCOMPARE(g->height(), g->fullHeight() - 20);
}

void TestToolPanel::buttonsStackUnderTheHeader_data()
{
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("headerName");
    QTest::newRow("HTML") << "tool2"
                          << "pc1";
    QTest::newRow("Forms") << "tool3"
                           << "pc2";
    QTest::newRow("Header") << "tool1"
                            << "pc3";
    QTest::newRow("CSS") << "tool5"
                         << "pc4";
}

void TestToolPanel::buttonsStackUnderTheHeader()
{
    QFETCH(QString, groupName);
    QFETCH(QString, headerName);
    ToolGroup *g = m_panel->findChild<ToolGroup *>(groupName);
    // The start-up opening of "HTML" may or may not have run by now (a slow build is further on).
    while (m_panel->tmrPanel->isActive()) {
        m_panel->tmrPanelTimer();
    }
    // Toggles closed groups only, because the same call would close one that is already open.
    if (g->Tag != 0) {
        toggleAndSettle(g);
    }
    QApplication::processEvents();
    QWidget *header = g->findChild<QWidget *>(headerName);
    QCOMPARE(header->height(), 20);
    // mapTo() gives the position within the group even if the header sits in a nested widget. The
    // offset of 1 is the group's border.
    QCOMPARE(header->mapTo(g, QPoint(0, 0)), QPoint(1, 1));
    // Running top edge of the next button, starting below the border and the header at 21. Buttons
    // must follow in table order: after one of height 23 the next begins at 44.
    int y = 1 + 20;
    int count = 0;
    for (const Snippet &s : snippetTable()) {
        if (QLatin1String(s.panel) != groupName) {
            continue;
        }
        auto *button = g->findChild<QToolButton *>(QLatin1String(s.button));
        QVERIFY2(button, s.button);
        QCOMPARE(button->text(), QString::fromUtf8(s.caption));
        QCOMPARE(button->mapTo(g, QPoint(0, 0)), QPoint(1, y));
        QCOMPARE(button->width(), 107);
        QCOMPARE(button->height(), qstrcmp(s.button, "SpeedButton38") == 0 ? 19 : 23);
        // Without a focus policy a click leaves the caret in the editor, which
        // buttonsKeepFocusInEditor() relies on.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->autoRaise());
        y += button->height();
        ++count;
    }
    // Guards against a group name that matches no table entry, for which the loop would have
    // checked nothing.
    QVERIFY(count > 0);
    // y is now the bottom edge of the last button; one more pixel is the lower border.
    QCOMPARE(g->height(), y + 1);
}

void TestToolPanel::fixedTextButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("selected");
    for (const Snippet &s : snippetTable()) {
        if (s.opensDialog()) {
            continue;
        }
        // Two rows for each snippet, since a selection is treated differently from a bare caret.
        for (const bool selected : { false, true }) {
            QTest::addRow("%s %s %s", s.panel, s.caption, selected ? "on a selection" : "at the caret")
                << QByteArray(s.button) << selected;
        }
    }
}

void TestToolPanel::fixedTextButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, selected);
    const Snippet *snippet = nullptr;
    for (const Snippet &s : snippetTable()) {
        if (button == s.button) {
            snippet = &s;
        }
    }
    QVERIFY(snippet);
    toggleAndSettle(group(snippet->panel));
    DocumentEditor *e = editor();
    e->insertAtCaret("ab WORD cd");
    // In "ab WORD cd" positions 3 to 7 enclose WORD. Without a selection both ends are 2, which
    // puts the caret right behind "ab".
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, selected ? 3UL : 2UL, selected ? 7L : 2L);

    QTest::mouseClick(m_panel->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);

    // A new document has LF line ends: the texts' CR LF arrive as LF.
    const QByteArray start = QByteArray(snippet->StartTag).replace("\r\n", "\n");
    const QByteArray end = QByteArray(snippet->EndTag).replace("\r\n", "\n");
    // At a caret both texts go in side by side. With a selection they enclose it, so <em> and
    // </em> give "ab <em>WORD</em> cd". A snippet without an end text replaces the selection
    // instead.
    const QByteArray inserted = !selected ? QByteArray(start + end)
        : end.isEmpty()                   ? start
                                          : QByteArray(start + "WORD" + end);
    const QByteArray before = selected ? "ab " : "ab";
    const QByteArray after = selected ? " cd" : " WORD cd";
    QCOMPARE(e->bytes(), QByteArray(before + inserted + after));
    // The caret ends up behind everything inserted, not between the tags: <em></em> put in at
    // position 2 leaves it at 11. The cast matches the return type, as QCOMPARE wants equal types.
    QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(before.size() + inserted.size()));
    QVERIFY(!e->hasSelection());
}

void TestToolPanel::buttonsKeepFocusInEditor()
{
    // focusWidget() is only meaningful in an active window, so activation and focus are both
    // awaited before the first click.
    QApplication::setActiveWindow(m_app.window());
    QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
    DocumentEditor *e = editor();
    e->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), e);
    QTest::mouseClick(m_panel->findChild<QToolButton *>(QStringLiteral("SpeedButton13")), Qt::LeftButton);
    QTest::mouseClick(m_panel->findChild<QWidget *>(QStringLiteral("pc4")), Qt::LeftButton);
    QTest::mouseClick(m_panel->findChild<QToolButton *>(QStringLiteral("SpeedButton42")), Qt::LeftButton);
    QTest::mouseClick(m_panel->findChild<QWidget *>(QStringLiteral("pc5")), Qt::LeftButton);
    QTest::mouseClick(m_panel->findChild<QWidget *>(QStringLiteral("Label6")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), e);
    // Typing goes on behind the inserted texts.
    QTest::keyClicks(e, QStringLiteral("x"));
    // The inserted pieces follow the order of the clicks, and the typed "x" comes last because the
    // caret stayed behind each of them. The bars clicked in between add no text.
    QCOMPARE(e->bytes(), QByteArray("<em></em>/*  */#FFFFFFx"));
}

void TestToolPanel::dialogButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("dialog");
    for (const Snippet &s : snippetTable()) {
        if (s.opensDialog()) {
            QTest::addRow("%s %s", s.caption, s.handler) << QByteArray(s.button) << QByteArray(dialogClassName(s.dialog));
        }
    }
}

// Every click opens a further modeless dialog of the button's class; the main window stays usable.
void TestToolPanel::dialogButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, dialog);
    // Visible top-level windows whose actual class carries the expected name. It is evaluated anew
    // at each call, so it serves both as the check before the clicks and as the count after them.
    auto opened = [&dialog] {
        QList<QWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && dialog == w->metaObject()->className()) {
                found << w;
            }
        }
        return found;
    };
    QVERIFY(opened().isEmpty());
    auto *b = m_panel->findChild<QToolButton *>(QLatin1String(button));
    // The second click is only reached if the first returns, which a dialog running its own modal
    // loop would prevent. It must open another dialog and not raise the first one.
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    const QList<QWidget *> dialogs = opened();
    QCOMPARE(dialogs.size(), 2);
    for (QWidget *d : dialogs) {
        QVERIFY(!d->isModal());
        // With no parent to delete it, the dialog depends on WA_DeleteOnClose to be freed.
        QVERIFY(!d->parentWidget());
        QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));
        // Becomes null by itself when the dialog is destroyed, so it can be tested after d is no
        // longer valid.
        QPointer<QWidget> guard(d);
        d->close();
        // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
        // pending deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }
}

QTEST_MAIN(TestToolPanel)
#include "tst_toolpanel.moc"
