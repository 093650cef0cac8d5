#pragma once

#include "core/docfile.h"
#include "core/openchecks.h"
#include "platform/filestamp.h"

#include <QObject>
#include <QString>

// What the disk checks know of a document's file beyond its stamp (see app/diskchanges.h).
struct DiskWatch {
    // Whether the disk checks follow the document (from its first watch on).
    bool followed = false;
    // The file watched for the document; empty while none is.
    QString path;
    // The state of the file the user was last told about, so each change is told once.
    FileStamp told;
    // The watcher reported something since the last look.
    bool suspect = false;
};

// One open document: what is known of it and of its file. The editor showing it (see
// DocumentEditor::document()) keeps the file's facts up to date as it loads and saves; the tabs,
// the status bar, the disk checks and the commands ask it rather than the widgets.
class Document : public QObject
{
    Q_OBJECT

public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // The file the document was loaded from or last saved to; empty while it has none.
    const QString &filePath() const { return m_filePath; }
    void setFilePath(const QString &path);
    // The N of "Untitled-N", given as the document was made without a file; 0 when none was.
    int untitledNumber() const { return m_untitledNumber; }
    void setUntitledNumber(int number);
    // The name the user knows the document by: its file's name, else "Untitled-N".
    QString displayName() const;

    // The document's file as loaded or last saved.
    const FileStamp &diskStamp() const { return m_diskStamp; }
    void setDiskStamp(const FileStamp &stamp) { m_diskStamp = stamp; }
    DiskWatch &diskWatch() { return m_diskWatch; }
    const DiskWatch &diskWatch() const { return m_diskWatch; }

    // The line end the document writes (set by the editor, which types and saves with it).
    LineEnd lineEnd() const { return m_lineEnd; }
    void setLineEnd(LineEnd lineEnd) { m_lineEnd = lineEnd; }
    // Whether the file loaded looked like text, and if not, why (NUL bytes, a UTF-16 or UTF-32
    // byte-order mark).
    TextKind textKind() const { return m_textKind; }
    void setTextKind(TextKind kind) { m_textKind = kind; }
    bool isBinary() const { return m_textKind != TextKind::Text; }
    // The syntax kind coloured ("html", "css", "php"; empty: none), set by the editor.
    const QString &syntax() const { return m_syntax; }
    void setSyntax(const QString &syntax) { m_syntax = syntax; }

Q_SIGNALS:
    // The display name may have changed (a new file path or untitled number).
    void nameChanged(Document *document);

private:
    QString m_filePath;
    int m_untitledNumber = 0;
    FileStamp m_diskStamp;
    DiskWatch m_diskWatch;
    LineEnd m_lineEnd = LineEnd::Lf;
    TextKind m_textKind = TextKind::Text;
    QString m_syntax;
};
