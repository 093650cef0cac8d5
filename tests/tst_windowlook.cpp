// One look for every secondary window: the same font, and nothing a user reads cut off or hidden
// under another control, whatever font the desktop has and at any scale (this test also runs with
// QT_SCALE_FACTOR=1.5).
#include "app/about/unit2.h"
#include "app/replace/frmreplace.h"
#include "platform/windowlook.h"
#include "tests/dialogtable.h"
#include "tests/mainwindowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <functional>
#include <memory>

using WindowFactory = std::function<QWidget *()>;
Q_DECLARE_METATYPE(WindowFactory)

namespace
{
constexpr int kEdgeMargin = 4;

QString where(const QWidget *w)
{
    return w->window()->windowTitle() + QStringLiteral(" / ") + w->objectName();
}

// The width the control needs to show all of its caption, or 0 for a control whose text is the
// user's own (an edit box, an editable combo box). A fixed list shows any of its items.
int widthForCaption(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        return label->wordWrap() || !label->pixmap().isNull() ? 0 : label->sizeHint().width();
    }
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        // The text and glyph with the style's margins; the style's least width for a push button
        // is no caption of ours.
        QStyleOptionButton option;
        option.initFrom(button);
        const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const QSize content(button->fontMetrics().horizontalAdvance(button->text()) + glyph, 16);
        return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, button).width();
    }
    if (qobject_cast<const QAbstractButton *>(w)) {
        return w->sizeHint().width();
    }
    const auto *box = qobject_cast<const QComboBox *>(w);
    return box && !box->isEditable() ? box->sizeHint().width() : 0;
}

// A picture strip or a frame drawn around other controls may hold or underlie them.
bool holdsOthers(const QWidget *w)
{
    return w->objectName() == QLatin1String("Panel1") || w->objectName() == QLatin1String("Bevel1")
        || w->objectName() == QLatin1String("Panel3");
}
} // namespace

class TestWindowLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyWindow_data();
    void everyWindow();

private:
    MainWindowFixture m_app;
};

void TestWindowLook::init()
{
    QVERIFY(m_app.start());
}

void TestWindowLook::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
}

void TestWindowLook::everyWindow_data()
{
    QTest::addColumn<WindowFactory>("factory");
    for (const DialogRow &row : DialogTable::rows()) {
        QTest::newRow(row.name) << WindowFactory(row.make);
    }
    QTest::newRow("replace") << WindowFactory([]() -> QWidget * { return new TfReplace; });
    QTest::newRow("about") << WindowFactory([]() -> QWidget * { return new TForm2; });
}

// The font of the main window (Tahoma, or its fallback, 11 pixels); every control inside the
// window, showing all of its caption, and no two controls over each other.
void TestWindowLook::everyWindow()
{
    QFETCH(WindowFactory, factory);
    std::unique_ptr<QWidget> window(factory());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QCOMPARE(window->font().families(), windowFont().families());
    QCOMPARE(window->font().pixelSize(), 11);
    QCOMPARE(window->font().families(), m_app.window()->font().families());

    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : controls) {
        if (!w->isVisible()) {
            continue;
        }
        QVERIFY2(w->font().family() == window->font().family() && w->font().pixelSize() == 11, qPrintable(where(w)));
        // A margin of a few pixels at the right and bottom edges, as the design leaves.
        QVERIFY2(holdsOthers(w) || window->rect().adjusted(0, 0, -kEdgeMargin, -kEdgeMargin).contains(w->geometry()),
            qPrintable(where(w) + QStringLiteral(" reaches the window's edge")));
        const int needed = widthForCaption(w);
        QVERIFY2(needed <= w->width(),
            qPrintable(where(w) + QStringLiteral(": needs %1, has %2").arg(needed).arg(w->width())));
        if (holdsOthers(w)) {
            continue;
        }
        for (QWidget *other : controls) {
            if (other != w && other->isVisible() && !holdsOthers(other)) {
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                    qPrintable(where(w) + QStringLiteral(" over ") + other->objectName()));
            }
        }
    }
}

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
