#include "app/clicklabel.h"
#include "app/colortool.h"
#include "app/snippets.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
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

    void spinEditsGiveCode_data();
    void spinEditsGiveCode();
    void pickedColourSetsSpinEdits();
    void emptiedSpinEditChangesNothing();
    void copyToClipboard_data();
    void copyToClipboard();
    void sendToEditorReplacesSelection();

private:
    ToolGroup *group(const char *name) const;
    // Toggles a group and runs the timer's ticks until it stops.
    void toggleAndSettle(ToolGroup *g);
    DocumentEditor *editor() const { return DocumentTabs::current()->activeEditor(); }

    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TForm1> m_window;
    TToolPanel *m_panel = nullptr;
    TColorTool *m_colors = nullptr;
};

ToolGroup *TestToolPanel::group(const char *name) const
{
    return m_panel->findChild<ToolGroup *>(QLatin1String(name));
}

void TestToolPanel::toggleAndSettle(ToolGroup *g)
{
    m_panel->PanelToggle(g);
    for (int ticks = 0; m_panel->tmrPanel->isActive() && ticks < 100; ++ticks) {
        m_panel->tmrPanelTimer();
    }
    QVERIFY(!m_panel->tmrPanel->isActive());
}

void TestToolPanel::init()
{
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_window = std::make_unique<TForm1>(QStringList { QStringLiteral("vellumark") });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_panel = m_window->findChild<TToolPanel *>(QStringLiteral("ScrollBox1"));
    QVERIFY(m_panel);
    m_colors = m_panel->findChild<TColorTool *>(QStringLiteral("Panel4"));
    QVERIFY(m_colors);
}

void TestToolPanel::cleanup()
{
    QVERIFY2(m_prompts->unexpected.isEmpty(), qPrintable(m_prompts->unexpected.join(QLatin1Char(','))));
    m_window.reset();
    m_prompts.reset();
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
        QCOMPARE(group(closed)->height(), 22);
    }
    // Stacked in order, the closed bars directly under "HTML" and under each other.
    QApplication::processEvents();
    int y = 0;
    for (const char *name : { "tool2", "tool3", "tool1", "tool5", "tool4" }) {
        QCOMPARE(group(name)->y(), y);
        y += group(name)->height();
    }
    QToolButton *strong = m_panel->findChild<QToolButton *>(QStringLiteral("SpeedButton20"));
    QVERIFY(strong->isVisible());
    QVERIFY(strong->visibleRegion().boundingRect().height() == 23);
}

void TestToolPanel::closingAnimation()
{
    ToolGroup *colors = group("tool4");
    m_colors->setFixedHeight(320 - 22);
    toggleAndSettle(colors);
    QCOMPARE(colors->height(), 320);
    QCOMPARE(colors->Tag, 0);

    m_panel->PanelToggle(colors);
    QList<int> heights;
    while (m_panel->tmrPanel->isActive() && heights.size() < 30) {
        m_panel->tmrPanelTimer();
        heights << colors->height();
    }
    QList<int> expected;
    for (int h = 300; h >= 20; h -= 20) {
        expected << h;
    }
    expected << 22;
    QCOMPARE(heights, expected);
    QCOMPARE(heights.size(), 16);
    QCOMPARE(colors->Tag, 1);
    for (const char *name : { "tool2", "tool3", "tool1", "tool5", "tool4" }) {
        QCOMPARE(group(name)->height(), 22);
    }
}

void TestToolPanel::openingAnotherClosesTheAnimatedOne()
{
    toggleAndSettle(group("tool2"));
    toggleAndSettle(group("tool2"));
    toggleAndSettle(group("tool3"));
    m_panel->PanelToggle(group("tool3"));
    m_panel->tmrPanelTimer();
    m_panel->tmrPanelTimer();
    QCOMPARE(group("tool3")->height(), group("tool3")->fullHeight() - 40);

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
    m_panel->PanelToggle(css);
    QCOMPARE(css->height(), full);
    QCOMPARE(css->Tag, 0);
    m_panel->tmrPanelTimer();
    QCOMPARE(css->height(), full - 20);
    QVERIFY(m_panel->tmrPanel->isActive());
}

void TestToolPanel::pictureActsAsItsBar_data()
{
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
    toggleAndSettle(group("tool2"));
    QWidget *clicked = m_panel->findChild<QWidget *>(target);
    QVERIFY(clicked);
    ToolGroup *g = m_panel->findChild<ToolGroup *>(groupName);
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(m_panel->CPanel, g);
    QCOMPARE(group("tool2")->height(), 22);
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
    toggleAndSettle(g);
    QApplication::processEvents();
    QWidget *header = g->findChild<QWidget *>(headerName);
    QCOMPARE(header->height(), 20);
    QCOMPARE(header->mapTo(g, QPoint(0, 0)), QPoint(1, 1));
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
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->autoRaise());
        y += button->height();
        ++count;
    }
    QVERIFY(count > 0);
    QCOMPARE(g->height(), y + 1);
}

void TestToolPanel::fixedTextButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("selected");
    for (const Snippet &s : snippetTable()) {
        if (s.dialog) {
            continue;
        }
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
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, selected ? 3UL : 2UL, selected ? 7L : 2L);

    QTest::mouseClick(m_panel->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);

    // A new document has LF line ends: the texts' CR LF arrive as LF.
    const QByteArray start = QByteArray(snippet->StartTag).replace("\r\n", "\n");
    const QByteArray end = QByteArray(snippet->EndTag).replace("\r\n", "\n");
    const QByteArray inserted = !selected ? QByteArray(start + end)
        : end.isEmpty()                   ? start
                                          : QByteArray(start + "WORD" + end);
    const QByteArray before = selected ? "ab " : "ab";
    const QByteArray after = selected ? " cd" : " WORD cd";
    QCOMPARE(e->bytes(), QByteArray(before + inserted + after));
    QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(before.size() + inserted.size()));
    QVERIFY(!e->hasSelection());
}

void TestToolPanel::buttonsKeepFocusInEditor()
{
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    DocumentEditor *e = editor();
    e->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), e);
    QTest::mouseClick(m_panel->findChild<QToolButton *>(QStringLiteral("SpeedButton13")), Qt::LeftButton);
    QTest::mouseClick(m_panel->findChild<QWidget *>(QStringLiteral("pc4")), Qt::LeftButton);
    QTest::mouseClick(m_panel->findChild<QToolButton *>(QStringLiteral("SpeedButton42")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), e);
    // Typing goes on behind the closing texts.
    QTest::keyClicks(e, QStringLiteral("x"));
    QCOMPARE(e->bytes(), QByteArray("<em></em>/*  */x"));
}

void TestToolPanel::spinEditsGiveCode_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("code");
    QTest::newRow("255, 0, 128") << 255 << 0 << 128 << "#FF0080";
    QTest::newRow("red 10 keeps its leading zero") << 10 << 255 << 255 << "#0AFFFF";
    QTest::newRow("black") << 0 << 0 << 0 << "#000000";
}

void TestToolPanel::spinEditsGiveCode()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, code);
    // The spin edits start in agreement with the white button and its code.
    QCOMPARE(m_colors->SpinEdit1->value(), 255);
    QCOMPARE(m_colors->SpinEdit2->value(), 255);
    QCOMPARE(m_colors->SpinEdit3->value(), 255);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#FFFFFF"));
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(Qt::white));

    m_colors->SpinEdit1->setValue(red);
    m_colors->SpinEdit2->setValue(green);
    m_colors->SpinEdit3->setValue(blue);
    QCOMPARE(m_colors->Edit1->text(), code);
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(red, green, blue));
    QCOMPARE(m_colors->ColorButton1->Tag, 0);
    // Typed in, as the user does.
    m_colors->SpinEdit1->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(m_colors->SpinEdit1, QStringLiteral("26"));
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#1A") + code.mid(3));
}

void TestToolPanel::pickedColourSetsSpinEdits()
{
    m_prompts->colors << QColor(10, 20, 30) << std::nullopt << QColor(Qt::white);
    QTest::mouseClick(m_colors->ColorButton1, Qt::LeftButton);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#0A141E"));
    QCOMPARE(m_colors->SpinEdit1->value(), 10);
    QCOMPARE(m_colors->SpinEdit2->value(), 20);
    QCOMPARE(m_colors->SpinEdit3->value(), 30);
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(10, 20, 30));
    // Cancelled: nothing changes.
    QTest::mouseClick(m_colors->ColorButton1, Qt::LeftButton);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#0A141E"));
    QTest::mouseClick(m_colors->ColorButton1, Qt::LeftButton);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#FFFFFF"));
    QCOMPARE(m_colors->SpinEdit2->value(), 255);
    QVERIFY(m_prompts->colors.isEmpty());
}

void TestToolPanel::emptiedSpinEditChangesNothing()
{
    m_colors->SpinEdit1->setValue(26);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#1AFFFF"));
    QLineEdit *green = m_colors->SpinEdit2->findChild<QLineEdit *>();
    green->selectAll();
    QTest::keyClick(green, Qt::Key_Backspace);
    QVERIFY(m_colors->SpinEdit2->text().isEmpty());
    m_colors->SpinEdit3->setValue(0);
    m_colors->SpinEdit1->setValue(0);
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#1AFFFF"));
    QCOMPARE(m_colors->ColorButton1->ButtonColor(), QColor(26, 255, 255));
    QTest::keyClicks(green, QStringLiteral("43"));
    QCOMPARE(m_colors->Edit1->text(), QStringLiteral("#002B00"));
}

void TestToolPanel::copyToClipboard_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("copied");
    QTest::newRow("nothing selected copies the whole code") << 0 << 0 << "#1A2B3C";
    QTest::newRow("the whole code selected") << 0 << 7 << "#1A2B3C";
    QTest::newRow("a part selected") << 1 << 2 << "1A";
}

void TestToolPanel::copyToClipboard()
{
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, copied);
    m_colors->SpinEdit1->setValue(26);
    m_colors->SpinEdit2->setValue(43);
    m_colors->SpinEdit3->setValue(60);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_colors->Edit1->setSelection(from, length);
    QTest::mouseClick(m_colors->Label5, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestToolPanel::sendToEditorReplacesSelection()
{
    m_colors->SpinEdit1->setValue(255);
    m_colors->SpinEdit2->setValue(0);
    m_colors->SpinEdit3->setValue(128);
    DocumentEditor *e = editor();
    e->insertAtCaret("color: red;");
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, 10UL, 7L);
    QTest::mouseClick(m_colors->Label6, Qt::LeftButton);
    QCOMPARE(e->bytes(), QByteArray("color: #FF0080;"));
    QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 14L);
    QTest::mouseClick(m_colors->Label6, Qt::LeftButton);
    QCOMPARE(e->bytes(), QByteArray("color: #FF0080#FF0080;"));
}

QTEST_MAIN(TestToolPanel)
#include "tst_toolpanel.moc"
