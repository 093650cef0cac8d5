#pragma once

#include <QString>

class DocumentEditor;

// Documents whose files another program changes. Each document's file is watched from the
// moment it is loaded or saved; when it changes, the user is told once the main window and the
// document's tab are active, and may reload it. A document's own saves are not changes; a save
// of the same file from another tab is one.

// Watches the editor's file (again, after its file path changed); called once it has a tab.
void watchDocument(DocumentEditor *editor);
// Tells the user about a change to the active document's file, if there is one not yet told.
void checkDiskChanges();
// Before a document is written to `path`: when that is the document's own file and it changed
// or went since it was loaded or saved, asks whether to overwrite it. Raises SilentAbort when
// the user cancels the save.
void confirmOverwrite(DocumentEditor *editor, const QString &path);
