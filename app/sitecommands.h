#pragma once

#include <QString>

class TForm1;

// A whole site rather than one page: the folder pane beside the tabs (Open Folder, or a folder on
// the command line) and Find in Files (Ctrl+Shift+F) and Replace in Files in a panel below the
// tabs. Adds the pane, the panel and their commands (actionOpenFolder, actionFindInFiles,
// actionReplaceInFiles) to the main window.
void installSiteCommands(TForm1 *window);

// Shows `folder` in the folder pane when it names a folder; returns whether it did.
bool openSiteFolder(const QString &folder);
