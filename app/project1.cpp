#include "app/recoveryprompt.h"
#include "app/startup.h"
#include "app/unit1.h"
#include "core/commandline.h"
#include "core/filename.h"
#include "platform/recoverycopies.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A file name that is not valid UTF-8 keeps its bytes (see core/filename.h).
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << decodeFileName(argv[i]);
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
    prepareApplication();
    // Unsaved changes are kept in recovery copies from the first document on.
    RecoveryCopies::start();
    TForm1 window(QStringList { arguments.value(0), command.file });
    window.showMaximized();
    QTimer::singleShot(0, &window, offerKeptCopies);
    QTimer::singleShot(0, &window, offerRecoveryCopies);
    return app.exec();
}
