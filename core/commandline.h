#pragma once

#include <QString>
#include <QStringList>

// What the program was asked for on its command line.
struct CommandLine {
    enum class Action { Run, Version, Help };
    Action action = Action::Run;
    // The file to open in the first tab, or the folder to show in the folder pane (beside an
    // Untitled-1 document); empty for an Untitled-1 document alone.
    QString file;
};

// Reads the command line (the program's name first). Only the first parameter counts: "--version"
// or "--help" (also "-h"), or the name of a file or folder to open; after "--" the next parameter
// is a name even when it starts with "-". Further parameters are ignored.
CommandLine parseCommandLine(const QStringList &arguments);

// The text --help prints.
QString usageText();
