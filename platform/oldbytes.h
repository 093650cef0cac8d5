#pragma once

#include "platform/descriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class OsError;

// The program's own folder for what must outlive a crash: $XDG_STATE_HOME/vellumark, by default
// ~/.local/state/vellumark (mode 0700). Made when missing; throws OsError when it cannot be.
QByteArray stateFolder();
// The same folder's name, without making it; empty when neither XDG_STATE_HOME nor HOME is set.
QByteArray stateFolderName();

// A complete copy of a file's old bytes, kept while the file is written in place. The copy goes
// beside the file when its folder lets a file be made there, otherwise into the program's own
// folder (mode 0600 either way), and a note in the program's folder names the file and its copy
// so that a later start of the program finds the copy when this one was killed midway. The copy
// and the note are synced before the first byte of the file is overwritten.
class OldBytes
{
public:
    // Copies the `size` bytes of the open file `fd`, whose name is `name`. Throws what `fail`
    // makes of the reason when no complete copy can be kept; nothing is left behind then.
    OldBytes(const QByteArray &name, int fd, qint64 size, const std::function<OsError(const QString &)> &fail);
    // A copy neither put back nor dropped stays, with its note, for the next start to offer.
    ~OldBytes();
    OldBytes(const OldBytes &) = delete;
    OldBytes &operator=(const OldBytes &) = delete;

    QString copyName() const;
    // Writes the old bytes back into `fd` and syncs them; false, with errno set, when it cannot.
    bool putBack(int fd) const;
    // Removes the copy and then its note, once the file holds bytes that are synced.
    void drop();

private:
    int makeCopy(const QByteArray &name, const QByteArray &folder);
    bool writeNote(char phase);

    QByteArray m_document;
    QByteArray m_noteName;
    Descriptor m_note;
    QByteArray m_copyName;
    Descriptor m_copy;
    qint64 m_size = 0;
};

// A copy of old bytes that a killed save left behind: the file that was being written in place
// (it may hold neither its old nor its new bytes) and the copy of its old bytes. It stays locked
// for this process while the object lives, so no other start of the program offers it too.
struct KeptCopy {
    QString document;
    QString copy;
    QByteArray note;
    std::shared_ptr<Descriptor> lock;
};

// The copies that saves killed midway left, found through their notes. Notes of saves that were
// killed before they wrote anything into the file are removed with their copies.
QList<KeptCopy> keptCopies();

// Forgets a kept copy: its note goes, and the copy itself too when `removeCopy`. Throws OsError
// when the copy cannot be removed (the note then stays).
void forgetKeptCopy(const KeptCopy &kept, bool removeCopy);
