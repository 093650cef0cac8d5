#include "platform/windowlook.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

QIcon resourceIcon(const QString &resource)
{
    return QFile::exists(resource) ? QIcon(resource) : QIcon();
}

QLabel *createPicture(QWidget *parent, const QString &objectName, const QString &resource, QSize size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(resourceIcon(resource).pixmap(size, parent ? parent->devicePixelRatioF() : qreal(1)));
    return label;
}

QFrame *createPictureStrip(QWidget *window, const QString &pictureName)
{
    constexpr int kStripWidth = 48;
    auto *strip = new QFrame(window);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(palette);
    strip->setGeometry(0, 0, kStripWidth, window->height());
    // The product's name set vertically; without the picture the strip simply stays white.
    QLabel *picture = createPicture(strip, pictureName, QStringLiteral(":/strip/strip.svg"), QSize(40, 145));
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
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QFont windowFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif") });
    font.setPixelSize(11);
    return font;
}

void ownByApplication(QWidget *window)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
}
