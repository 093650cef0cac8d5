/*
 * Turns the argument list into one CommandLine value and supplies the help text, whose option list
 * is separate from the comparisons and has to be changed along with them.
 */
#include "core/commandline.h"

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine command;
    // Without parameters this is an empty string, which falls through to the last branch and
    // leaves Run with no file.
    const QString first = arguments.value(1);
    if (first == QLatin1String("--version")) {
        command.action = CommandLine::Action::Version;
    } else if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        command.action = CommandLine::Action::Help;
    } else if (first == QLatin1String("--")) {
        // So "-- --help" names a file called "--help", and "--" alone leaves the name empty.
        command.file = arguments.value(2);
    } else {
        // An unknown option such as "--foo" also ends up here, as a file name.
        command.file = first;
    }
    return command;
}

QString usageText()
{
    return QStringLiteral("Usage: vellumark [FILE | FOLDER]\n"
                          "       vellumark --version | --help\n"
                          "\n"
                          "Opens FILE (HTML, CSS, PHP or any text) in the first tab, or an empty document\n"
                          "when no file is named. A FOLDER is shown in the folder pane beside an empty\n"
                          "document. Only the first parameter is read.\n"
                          "\n"
                          "  --version   print the program's name and version and exit\n"
                          "  --help, -h  print this text and exit\n"
                          "  --          take the next parameter as the file or folder name, even when it starts with \"-\"\n");
}
