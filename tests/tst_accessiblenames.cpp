// What a screen reader announces for each control: the name it reads must be the caption a
// sighted user reads beside the control (its own text, its tool tip, or the label that names it).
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
} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void toolBarButtons();
    void toolPanelControls();
    void dialogFields_data();
    void dialogFields();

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

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
