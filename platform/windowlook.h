#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

class QFrame;
class QIcon;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The title bar of the secondary windows: the system menu and the close box only.
constexpr Qt::WindowFlags CloseBoxOnly
    = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A picture from the program's resources, read when it is first drawn; an empty icon while the
// picture is missing.
QIcon resourceIcon(const QString &resource);

// A picture from the program's resources, drawn at `size`; a picture that is missing leaves the
// label empty.
QLabel *createPicture(QWidget *parent, const QString &objectName, const QString &resource, QSize size);

// The white strip along the left edge of the secondary windows (48 pixels wide, the window's full
// height, a lowered bevel), showing the product's name set vertically: `Panel1` holding the picture.
QFrame *createPictureStrip(QWidget *window, const QString &pictureName);

// Tahoma with a character height of 11 pixels, or the nearest sans-serif font present.
QFont windowFont();

// Makes a window one of the program's secondary windows: owned by the application (the end of the
// program releases it, and it does not keep the program running once the main window has closed).
void ownByApplication(QWidget *window);

// Places a window centred on the screen of the window that was active when it opened (the one the
// user works on), else on its own screen.
void centreOnScreen(QWidget *window);

// The close button of a bar or panel inside the main window, made in `parent` (the bar or one of
// its rows): a cross with the tip given, never taking the focus. The button, and Escape anywhere
// in `bar`, call `close`.
QToolButton *createBarCloseButton(
    QWidget *bar, QWidget *parent, const char *name, const QString &tip, const std::function<void()> &close);

// Shows an edit box's text as not usable (not found, not a place): a light red background.
void showFieldRejected(QLineEdit *field, bool rejected);
