#pragma once

#include <QString>

#include <memory>

class DocumentEditor;
class SourceFile;

// Opens a document's file for reading, after what the editor checks first: a file that is not
// a regular file, that is too large for the editor or for the free memory is refused (OsError);
// a large file is opened only when the user says so (SilentAbort otherwise). A file that does
// not look like text is asked about while it is read, and read only when the user says so.
std::unique_ptr<SourceFile> openDocumentFile(const QString &path);

// Reads an opened file into an editor, a new document's (`reload` false) or the document's own
// again (`reload` true: its text stays when the reading fails). A large file shows a progress
// window; returns false when the user cancelled there or declined to open a file that is not text.
bool readDocumentFile(DocumentEditor *editor, SourceFile &file, bool reload);
