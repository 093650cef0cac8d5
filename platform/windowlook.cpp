/*
 * Gives the program's windows and bars their shared look and behaviour: pictures, font, placing,
 * closing and the colour of a rejected field. Pictures go through resourceIcon, which keeps one
 * icon per resource; its engine parses the SVG only when a size is first asked for and leaves the
 * drawn result in QPixmapCache. createPicture puts such an icon on a label, and createPictureStrip
 * builds on that. The other functions stand alone and set up the widget they are given or make a
 * new one.
 */
#include "platform/windowlook.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QToolButton>

#include <memory>

namespace
{
// A picture of the resources (an SVG drawing) that is read, parsed and drawn when it is first
// shown, not when it is made: most of the program's pictures sit in tool groups that start closed.
// Each size and mode is drawn once.
class PictureOnFirstUse : public QIconEngine
{
public:
    explicit PictureOnFirstUse(const QString &resource)
        : m_resource(resource)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, painter->device()->devicePixelRatioF()));
    }
    // Drawings scale to any size.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // With a scale of 1 the result has exactly `size` pixels.
        return scaledPixmap(size, mode, state, 1);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // The key holds all that changes the drawing; the on/off state is left out because it
        // changes nothing. Clones build the same keys and so share the drawn pictures.
        const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                                .arg(m_resource)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(int(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap)) {
            return pixmap;
        }
        // 16x16 at a scale of 2 makes 32x32 pixels. With the ratio set, the painter still works in
        // 16x16 units, so the drawing below fills the picture at either scale.
        pixmap = QPixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the style and the
            // cache.
            QPainter painter(&pixmap);
            renderer().render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            // The style derives the disabled or highlighted look from the finished normal picture,
            // so one drawing serves all modes.
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    // resourceIcon makes an engine only for a resource that exists, so this can answer without
    // parsing it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("PictureOnFirstUse"); }
    QIconEngine *clone() const override { return new PictureOnFirstUse(m_resource); }

private:
    QSvgRenderer &renderer()
    {
        // Reached only when the cache lacks a picture. The parsed drawing is kept, since other
        // sizes, or pictures the cache has dropped, will need it again.
        if (!m_renderer) {
            m_renderer = std::make_unique<QSvgRenderer>(m_resource);
        }
        return *m_renderer;
    }

    QString m_resource;
    std::unique_ptr<QSvgRenderer> m_renderer;
};
} // namespace

QIcon resourceIcon(const QString &resource)
{
    // One icon per picture, however many controls show it.
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(resource);
    if (it == icons.constEnd()) {
        // A missing resource is remembered as an empty icon, so it is not looked for again. The
        // QIcon owns its engine. The table has no lock: call this from the GUI thread only.
        it = icons.insert(resource, QFile::exists(resource) ? QIcon(new PictureOnFirstUse(resource)) : QIcon());
    }
    return it.value();
}

QLabel *createPicture(QWidget *parent, const QString &objectName, const QString &resource, QSize size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignCenter);
    // A missing resource gives an empty pixmap; the label then stays blank but keeps its fixed
    // size.
    label->setPixmap(resourceIcon(resource).pixmap(size, parent ? parent->devicePixelRatioF() : qreal(1)));
    return label;
}

QFrame *createPictureStrip(QWidget *window, const QString &pictureName)
{
    constexpr int kStripWidth = 48;
    auto *strip = new QFrame(window);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The fill uses the palette's Window colour, which is why that role is turned white below.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(palette);
    // The height is read once and no layout is involved, so the window needs its final height
    // before this call.
    strip->setGeometry(0, 0, kStripWidth, window->height());
    // The product's name set vertically; without the picture the strip simply stays white.
    QLabel *picture = createPicture(strip, pictureName, QStringLiteral(":/strip/strip.svg"), QSize(40, 145));
    // A margin of 4 on each side of the 40 wide picture makes up the strip's 48.
    picture->move(4, 4);
    return strip;
}

void centreOnScreen(QWidget *window)
{
    // The screen the user works on: that of the window active before this one opened.
    QWidget *active = QApplication::activeWindow();
    QScreen *screen = active && active != window ? active->screen() : window->screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    // A 400x300 window on a free area of 1920x1040 at the origin lands at 760,370. The frame is
    // used because move() places the frame's corner, not that of the contents.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QFont windowFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif") });
    // A size in pixels does not vary with the screen's dots per inch, as one in points would.
    font.setPixelSize(11);
    return font;
}

void ownByApplication(QWidget *window)
{
    // An open window of this kind does not keep the program running once the others are closed. It
    // is deleted as the program quits, so it must have been made with new.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
}

QToolButton *createBarCloseButton(
    QWidget *bar, QWidget *parent, const char *name, const QString &tip, const std::function<void()> &close)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    // The button shows only an icon, so screen readers need a name from here.
    button->setAccessibleName(button->toolTip());
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(button->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // With the bar as context, the connection ends with the bar, so `close` is not called after it
    // is gone.
    QObject::connect(button, &QToolButton::clicked, bar, close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), bar);
    // Escape closes the bar only while the focus is in it or its children; elsewhere the key keeps
    // its other uses.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, bar, close);
    return button;
}

void showFieldRejected(QLineEdit *field, bool rejected)
{
    // A palette with nothing set gives the field back its inherited colours, so accepting needs no
    // record of the old ones.
    QPalette palette;
    if (rejected) {
        palette = field->palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xB8, 0xB8));
    }
    field->setPalette(palette);
}
