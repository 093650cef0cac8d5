// The tool panel as assistive technology sees it, walked through QAccessible alone: the group
// header bars are buttons that say whether their group is open and can be pressed; the buttons
// of a closed group are not showing; nothing in the panel takes the keyboard focus.
#include "app/toolpanel.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "tests/mainwindowfixture.h"

#include <QAccessible>
#include <QTest>

namespace
{
// Every interface below `root`, depth first, in the order assistive tools walk them.
QList<QAccessibleInterface *> walk(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i)) {
            found << child << walk(child);
        }
    }
    return found;
}

bool isHeader(QAccessibleInterface *a)
{
    return a->role() == QAccessible::PushButton && a->state().expandable;
}

// A header's group: the buttons beside it under its parent.
QList<QAccessibleInterface *> buttonsOf(QAccessibleInterface *header)
{
    QList<QAccessibleInterface *> buttons;
    for (QAccessibleInterface *a : walk(header->parent())) {
        if (a != header && (a->role() == QAccessible::PushButton || a->role() == QAccessible::Link)) {
            buttons << a;
        }
    }
    return buttons;
}
}

class TestAccessiblePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void headersAfterStartUp();
    void pressingHeaders_data();
    void pressingHeaders();
    void linksArePressed();

private:
    QList<QAccessibleInterface *> headers() const;
    QAccessibleInterface *header(const QString &name) const;
    // Waits until no group moves any more.
    void settle() const;
    MainWindowFixture m_app;
};

void TestAccessiblePanel::init()
{
    QVERIFY(m_app.start());
    settle();
}

void TestAccessiblePanel::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestAccessiblePanel::settle() const
{
    QTRY_VERIFY(!m_app.window()->ToolPanel->tmrPanel->isActive());
    QApplication::processEvents();
}

QList<QAccessibleInterface *> TestAccessiblePanel::headers() const
{
    QList<QAccessibleInterface *> found;
    for (QAccessibleInterface *a : walk(QAccessible::queryAccessibleInterface(m_app.window()->ToolPanel))) {
        if (isHeader(a)) {
            found << a;
        }
    }
    return found;
}

QAccessibleInterface *TestAccessiblePanel::header(const QString &name) const
{
    for (QAccessibleInterface *a : headers()) {
        if (a->text(QAccessible::Name) == name) {
            return a;
        }
    }
    return nullptr;
}

void TestAccessiblePanel::headersAfterStartUp()
{
    QStringList names;
    for (QAccessibleInterface *h : headers()) {
        names << h->text(QAccessible::Name);
        const bool open = names.last() == QLatin1String("HTML");
        QCOMPARE(h->state().expanded, open);
        QCOMPARE(h->state().collapsed, !open);
        QVERIFY(!h->state().focusable);
        QVERIFY(h->childCount() == 0);
        QCOMPARE(h->actionInterface()->actionNames(),
            QStringList({ QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction() }));
        // 13, 11, 8 and 9 snippet buttons; the colour tool's button and two links.
        QCOMPARE(buttonsOf(h).size(), QList<int>({ 13, 11, 8, 9, 3 }).at(names.size() - 1));
        for (QAccessibleInterface *b : buttonsOf(h)) {
            QVERIFY2(b->state().invisible == !open, qPrintable(b->text(QAccessible::Name)));
            QVERIFY(!b->state().focusable);
        }
    }
    QCOMPARE(names, QStringList({ "HTML", "Forms", "Header", "CSS", "Color Tool" }));
}

void TestAccessiblePanel::pressingHeaders_data()
{
    QTest::addColumn<QStringList>("presses"); // "action:header"
    QTest::addColumn<QString>("open"); // the open group afterwards, empty for none
    QTest::newRow("press a closed group") << QStringList { "press:Forms" } << "Forms";
    QTest::newRow("toggle a closed group") << QStringList { "toggle:Color Tool" } << "Color Tool";
    QTest::newRow("press the open group closes it") << QStringList { "press:HTML" } << QString();
    QTest::newRow("one after another") << QStringList { "press:CSS", "toggle:Header", "press:Forms" } << "Forms";
    QTest::newRow("closed and opened again") << QStringList { "toggle:HTML", "toggle:HTML" } << "HTML";
}

void TestAccessiblePanel::pressingHeaders()
{
    QFETCH(QStringList, presses);
    QFETCH(QString, open);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(qobject_cast<DocumentEditor *>(focus));
    for (const QString &press : presses) {
        QAccessibleInterface *h = header(press.section(u':', 1));
        QVERIFY(h);
        const QString action = press.section(u':', 0, 0) == QLatin1String("press")
            ? QAccessibleActionInterface::pressAction()
            : QAccessibleActionInterface::toggleAction();
        const bool wasExpanded = h->state().expanded;
        h->actionInterface()->doAction(action);
        QTRY_VERIFY(h->state().expanded != wasExpanded);
        settle();
    }
    for (QAccessibleInterface *h : headers()) {
        const bool isOpen = h->text(QAccessible::Name) == open;
        QVERIFY2(
            h->state().expanded == isOpen && h->state().collapsed == !isOpen, qPrintable(h->text(QAccessible::Name)));
        for (QAccessibleInterface *b : buttonsOf(h)) {
            QVERIFY2(b->state().invisible == !isOpen, qPrintable(b->text(QAccessible::Name)));
        }
    }
    // Pressed without a click or a key: the focus never left the editor.
    QCOMPARE(QApplication::focusWidget(), focus);
}

// The colour tool's links are links, pressed like the headers.
void TestAccessiblePanel::linksArePressed()
{
    header(QStringLiteral("Color Tool"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    QAccessibleInterface *send = nullptr;
    for (QAccessibleInterface *b : buttonsOf(header(QStringLiteral("Color Tool")))) {
        if (b->text(QAccessible::Name) == QLatin1String("Send to editor")) {
            send = b;
        }
    }
    QVERIFY(send);
    QCOMPARE(send->role(), QAccessible::Link);
    QVERIFY(!send->state().invisible);
    send->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(m_app.editor()->bytes(), QByteArray("#FFFFFF"));
}

QTEST_MAIN(TestAccessiblePanel)
#include "tst_accessiblepanel.moc"
