// What a screen reader announces for each control: the name it reads must be the caption a
// sighted user reads beside the control (its own text, its tool tip, or the label that names it).
#include "app/about/unit2.h"
#include "app/commandpalette.h"
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/replace/frmreplace.h"
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "platform/clicklabel.h"
#include "platform/prompts.h"
#include "tests/dialogtable.h"
#include "tests/mainwindowfixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>

using WindowFactory = std::function<QWidget *()>;
Q_DECLARE_METATYPE(WindowFactory)

namespace
{
template <typename Window> QWidget *make()
{
    return new Window;
}

QString withoutAmpersands(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The label whose buddy the control is, if any.
QLabel *captionLabel(const QWidget *control)
{
    for (QLabel *label : control->window()->findChildren<QLabel *>()) {
        if (label->buddy() == control) {
            return label;
        }
    }
    return nullptr;
}

// The caption a sighted user reads for the control, without mnemonic marks and stray blanks.
QString visibleCaption(const QWidget *control)
{
    if (const QLabel *label = captionLabel(control)) {
        return withoutAmpersands(label->text()).trimmed();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(control); button && !button->text().isEmpty()) {
        return withoutAmpersands(button->text()).trimmed();
    }
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        return label->text().trimmed();
    }
    return control->toolTip();
}

bool isInputControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QAbstractButton *>(w);
}

// Compares the accessible name with the visible caption. A combo box is the one exception the
// desktop's screen readers expect: its name is the item shown (the caption comes through the
// label relation) and only an empty box falls back to the caption.
void checkName(QWidget *control)
{
    const QString what = control->window()->windowTitle() + QStringLiteral(" / ") + control->objectName();
    const QString caption = visibleCaption(control);
    QVERIFY2(!caption.isEmpty(), qPrintable(what + QStringLiteral(": no caption, tool tip or label")));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY2(accessible, qPrintable(what));
    const QString name = accessible->text(QAccessible::Name);
    auto *box = qobject_cast<QComboBox *>(control);
    const QString expected = box && !box->currentText().isEmpty() ? box->currentText() : caption;
    QVERIFY2(name == expected,
        qPrintable(what + QStringLiteral(": name \"") + name + QStringLiteral("\", caption \"") + expected + u'"'));
    if (box && captionLabel(box)) {
        const auto labelled = accessible->relations(QAccessible::Label);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.constFirst().first->text(QAccessible::Name), captionLabel(box)->text());
    }
}
// Every control a user acts on, in the tree assistive tools walk. On this desktop a combo box's
// name is the item it shows, so it is named by its label instead.
void checkNamesInTree(QAccessibleInterface *root, const QString &path, int *checked)
{
    static const QList<QAccessible::Role> controls = { QAccessible::PushButton, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::ComboBox, QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::Slider, QAccessible::Link, QAccessible::PageTab, QAccessible::List, QAccessible::ListItem,
        QAccessible::MenuItem, QAccessible::ButtonMenu, QAccessible::ButtonDropDown };
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child || child->state().invisible) {
            continue;
        }
        const QString where = path + QStringLiteral(" / ") + QString::number(child->role(), 16) + u' '
            + (child->object() ? child->object()->objectName() : QString());
        if (controls.contains(child->role())) {
            QString name = child->text(QAccessible::Name);
            if (child->role() == QAccessible::ComboBox) {
                const auto labels = child->relations(QAccessible::Label);
                name = labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
            }
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(where + QStringLiteral(": no name")));
            ++*checked;
        }
        checkNamesInTree(child, where, checked);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}
} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void toolBarButtons();
    void toolPanelControls();
    void barsBelowTheTabs();
    void dialogFields_data();
    void dialogFields();
    void noUnnamedControl_data();
    void noUnnamedControl();

private:
    MainWindowFixture m_app;
};

void TestAccessibleNames::init()
{
    QVERIFY(m_app.start());
}

void TestAccessibleNames::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestAccessibleNames::toolBarButtons()
{
    auto *bar = m_app.window()->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    QVERIFY(bar);
    int checked = 0;
    for (QAbstractButton *button : bar->findChildren<QAbstractButton *>()) {
        if (!button->objectName().startsWith(QLatin1String("qt_"))) {
            checkName(button);
            ++checked;
        }
    }
    QCOMPARE(checked, 13);
    // The Close button beside the tabs belongs to the same row of commands.
    checkName(m_app.window()->findChild<QWidget *>(QStringLiteral("SpeedButton1")));
}

// Every snippet and dialog button, the group header bars and the colour tool's fields and links.
void TestAccessibleNames::toolPanelControls()
{
    int checked = 0;
    for (QWidget *w : m_app.window()->ToolPanel->findChildren<QWidget *>()) {
        // A spin box's inner edit box is part of the spin box.
        if (qobject_cast<ClickLabel *>(w) || (isInputControl(w) && !isInputControl(w->parentWidget()))) {
            checkName(w);
            ++checked;
        }
    }
    // 41 buttons of the four snippet groups, 5 header bars, colour button, 3 spin edits, code, 2 links.
    QCOMPARE(checked, 41 + 5 + 7);
}

// The find bar with its replace row, and the go-to-line field.
void TestAccessibleNames::barsBelowTheTabs()
{
    const std::pair<int, QWidget *> bars[]
        = { { Qt::Key_H, m_app.window()->findBar() }, { Qt::Key_G, m_app.window()->goToLineBar() } };
    // Find and replace fields, previous, next, four options, close, Replace, Replace All; the line
    // field and close.
    const int expected[] = { 11, 2 };
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(m_app.editor(), Qt::Key(bars[i].first), Qt::ControlModifier);
        QVERIFY(bars[i].second->isVisible());
        int checked = 0;
        for (QWidget *w : bars[i].second->findChildren<QWidget *>()) {
            if (isInputControl(w)) {
                checkName(w);
                ++checked;
            }
        }
        QCOMPARE(checked, expected[i]);
    }
}

void TestAccessibleNames::dialogFields_data()
{
    QTest::addColumn<WindowFactory>("factory");
    QTest::addColumn<int>("fields");
    // Each dialog's own controls, then Class, ID, Inline Styles, OK and Cancel.
    for (const DialogRow &row : DialogTable::rows()) {
        QTest::newRow(row.name) << WindowFactory(row.make) << int(row.own.size()) + 5;
    }
    QTest::newRow("replace") << WindowFactory(&make<TfReplace>) << 8;
}

// Every control a user can type into, pick from, tick or press, in each dialog.
void TestAccessibleNames::dialogFields()
{
    QFETCH(WindowFactory, factory);
    QFETCH(int, fields);
    std::unique_ptr<QWidget> dialog(factory());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    int checked = 0;
    for (QWidget *w : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (isInputControl(w)) {
            checkName(w);
            ++checked;
        }
    }
    QCOMPARE(checked, fields);
}

void TestAccessibleNames::noUnnamedControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<WindowFactory>("factory");
    QTest::addColumn<int>("atLeast");
    // The main window: 13 toolbar buttons, the Close button, a tab, the editor, the 13 buttons of
    // the open HTML group and the five group headers; the palette adds its filter and list.
    QTest::newRow("main window") << "main" << WindowFactory() << 13 + 1 + 1 + 1 + 13 + 5;
    QTest::newRow("main window, palette open") << "palette" << WindowFactory() << 13 + 1 + 1 + 1 + 13 + 5 + 2;
    QTest::newRow("New menu") << "menu" << WindowFactory() << 4;
    QTest::newRow("About") << QString() << WindowFactory(&make<TForm2>) << 3;
    QTest::newRow("replace") << QString() << WindowFactory(&make<TfReplace>) << 8;
    for (const DialogRow &row : DialogTable::rows()) {
        QTest::newRow(row.name) << QString() << WindowFactory(row.make) << int(row.own.size()) + 5;
    }
}

void TestAccessibleNames::noUnnamedControl()
{
    QFETCH(QString, window);
    QFETCH(WindowFactory, factory);
    QFETCH(int, atLeast);
    std::unique_ptr<QWidget> own;
    QWidget *shown = m_app.window();
    if (factory) {
        own.reset(factory());
        shown = own.get();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    } else if (window == QLatin1String("palette")) {
        m_app.window()->commandPalette()->open();
    } else if (window == QLatin1String("menu")) {
        shown = m_app.window()->PopupMenu1;
        m_app.window()->PopupMenu1->popup(m_app.window()->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }
    int checked = 0;
    checkNamesInTree(QAccessible::queryAccessibleInterface(shown), shown->objectName(), &checked);
    QVERIFY2(checked >= atLeast, qPrintable(QString::number(checked)));
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
