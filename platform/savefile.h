#pragma once

#include "platform/filestamp.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

using ByteSink = std::function<bool(QByteArrayView)>;

// Writes a document's file. `produce` hands the bytes to the sink in order; the sink returns
// false once writing has failed. Returns the stamp of the file written.
//
// What the name stands for is kept: a symbolic link stays and its target is written; the file
// replaced keeps its owner, group, whole mode (set-user-ID, set-group-ID and sticky bits too)
// and extended attributes. The bytes go to a new file in the same folder (made without a name
// where the file system allows it, so a save killed midway leaves nothing behind; elsewhere under
// a name that the next save in that folder recognises and removes), which is given the old file's
// owner, group and mode, synced and then put in place of the name. Where that cannot keep the
// old file's properties (its owner cannot be given away, the name has further hard links) or the
// folder does not let a file be made, the bytes are written into the existing file after a
// complete copy of its old bytes has been synced (see oldbytes.h): they are put back if anything
// fails, so it is never left cut short, and a later start offers the copy if the program was
// killed while it wrote.
// Anything that is not a regular file (a named pipe, a device, a socket) is refused untouched.
// Throws OsError with the operating system's reason; the file is then as it was.
FileStamp writeDocumentFile(const QString &path, const std::function<void(const ByteSink &sink)> &produce);
