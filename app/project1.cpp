#include "app/commandline.h"
#include "app/screenshots.h"
#include "app/unit1.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QFile::decodeName(argv[i]);
    }
    // --version and --help answer before any window system is needed.
    const CommandLine command = parseCommandLine(arguments);
    if (command.action != CommandLine::Action::Run) {
        const QString text = command.action == CommandLine::Action::Version ? PAD + QLatin1Char('\n') : usageText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Qt is shown the program's name alone, so no parameter is ever taken for one of its options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("vellumark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vellumark.svg")));
    TForm1 window(QStringList { arguments.value(0), command.file });
    window.showMaximized();
    if (const QString folder = qEnvironmentVariable("VELLUMARK_SCREENSHOTS"); !folder.isEmpty()) {
        startScreenshotTour(&window, folder);
    }
    return app.exec();
}
