#pragma once

#include "core/openchecks.h"
#include "platform/filestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class Descriptor;
class OsError;
class QMimeData;

// A document's file opened for reading. Only a regular file is opened: a named pipe, a device,
// a socket or a folder is refused by its type before it is opened (opening some devices acts
// by itself), and the type is checked again on what was opened (opened without waiting, so a
// pipe put in its place meanwhile cannot hang the program). Throws OsError with the reason.
class SourceFile
{
public:
    explicit SourceFile(const QString &path);
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    const QString &path() const { return m_path; }
    // The size when opened.
    qint64 size() const { return m_stamp.size; }
    // Whether the file looks like text, judged on the bytes read so far: on all of them once
    // read() has run to the end.
    TextKind kind() const { return m_judge.kind(); }
    // Asked once, as soon as the bytes read show that the file is not text, before those bytes
    // are handed on; when it answers false the reading stops there.
    void setNotTextCheck(std::function<bool(TextKind)> check) { m_notTextCheck = std::move(check); }
    // Reads the whole file from its start in pieces, handing each to `piece`; returns false when
    // `piece` or the check above returned false (the reading stops there). Throws OsError on a
    // read error and when the file grows past what the editor can hold.
    bool read(const std::function<bool(QByteArrayView)> &piece);
    // The file as opened, with the digest of the bytes read (once read() has run to the end).
    const FileStamp &stamp() const { return m_stamp; }

private:
    QString m_path;
    std::unique_ptr<Descriptor> m_fd;
    FileStamp m_stamp;
    TextJudge m_judge;
    std::function<bool(TextKind)> m_notTextCheck;
};

// Memory the system can still give the program, in bytes; -1 when it cannot tell.
qint64 availableMemory();

// What a file's type is, for messages: "a folder", "a named pipe (FIFO)", "a device", ...
QString fileTypeName(unsigned mode);

// The message of a file that cannot be opened: "Cannot open file "…": " and the reason.
OsError openError(const QString &path, const QString &reason);

// The local files a drag carries (a list of file addresses), in their order; empty when it carries
// none.
QStringList droppedFiles(const QMimeData *mime);
