#pragma once

#include <QString>

// A whole site rather than one page: the folder pane beside the tabs (Open Folder, or a folder on
// the command line) and Find in Files (Ctrl+Shift+F) and Replace in Files in a panel below the
// tabs, each made the first time it is asked for.

// Open Folder: asks for a folder and shows it in the folder pane.
void OpenFolder();
// Find in Files' panel, with its replacement field when `withReplace`, searching the folder pane's
// folder or the active document's.
void openFindInFiles(bool withReplace);

// Shows `folder` in the folder pane when it names a folder; returns whether it did.
bool openSiteFolder(const QString &folder);
