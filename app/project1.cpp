#include "app/unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vellumark.svg")));
    TForm1 window(QApplication::arguments());
    window.showMaximized();
    return app.exec();
}
