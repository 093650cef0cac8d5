/*
 * Keeps a copy of a file's old contents while the file is written in place, so that they can be
 * put back after a failure or a kill. The constructor makes a locked note in the program's folder,
 * records the names in it, fills the copy, and changes the note's phase from copying to writing
 * last; the file must not be written before that. Afterwards putBack() restores the bytes and
 * drop() deletes copy and note. Notes left by a killed process are read by keptCopies(), which
 * lists the copies worth keeping and clears away the rest, and forgetKeptCopy() ends such an
 * entry.
 */
#include "platform/oldbytes.h"

#include "core/filename.h"
#include "platform/errors.h"
#include "platform/sidefiles.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// A note: its phase, then the file's name and the copy's, each ended by a NUL byte. A save that
// is still copying the old bytes has written nothing into the file yet.
constexpr char kCopying = 'C';
constexpr char kWriting = 'W';
const char kNotePrefix[] = "saving-";

// Copies `size` bytes from the start of `from` to the start of `to`.
bool copyBytes(int from, int to, qint64 size)
{
    // Both offsets start at 0 and advance together, so after a partial copy `in` alone tells where
    // to go on in both files.
    off_t in = 0;
    off_t out = 0;
    while (in < size) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<size_t>(size - in), 0);
        if (n > 0 || (n < 0 && errno == EINTR)) {
            continue;
        }
        if (n == 0) {
            errno = EIO; // the file is shorter than it was
            return false;
        }
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return false;
        }
        // The file systems cannot copy between them: read and write.
        std::vector<char> buffer(1 << 20);
        // Goes on from the bytes already copied. It ends with `in` equal to `size`, which ends the
        // outer loop too.
        while (in < size) {
            const qsizetype got = readFullyAt(from, buffer.data(), std::min<qint64>(size - in, buffer.size()), in);
            if (got <= 0 || !writeFullyAt(to, QByteArrayView(buffer.data(), got), in)) {
                // A read of 0 bytes is an early end of the file and sets no errno, so one is
                // supplied for the caller's message.
                errno = got == 0 ? EIO : errno;
                return false;
            }
            in += got;
        }
    }
    return true;
}

QString reasonAbout(const QByteArray &name, int error)
{
    return QStringLiteral("\"") + decodeFileName(name) + QStringLiteral("\": ") + systemReason(error);
}
}

// A relative XDG_STATE_HOME is ignored in favour of HOME: /home/u gives
// /home/u/.local/state/vellumark. Empty when neither is an absolute path. Nothing is created here,
// so keptCopies() can look without making a folder.
QByteArray stateFolderName()
{
    QByteArray base = qgetenv("XDG_STATE_HOME");
    if (!base.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        base = home.startsWith('/') ? home + "/.local/state" : QByteArray();
    }
    return base.isEmpty() ? QByteArray() : base + "/vellumark";
}

QByteArray stateFolder()
{
    const QByteArray folder = stateFolderName();
    if (folder.isEmpty()) {
        throw OsError(QStringLiteral("Cannot find the program's folder: HOME is not set"));
    }
    // Every folder made on the way is the user's alone.
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1)) {
        ::mkdir(folder.left(slash).constData(), 0700);
    }
    struct stat st {
    };
    // Failures to make the parent folders were passed over, as they usually exist; a real obstacle
    // shows up here. lstat does not follow a link, so a link in the folder's place is refused
    // below.
    if ((::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(folder.constData(), &st) != 0) {
        throw OsError(QStringLiteral("Cannot make folder ") + reasonAbout(folder, errno));
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        throw OsError(QStringLiteral("Cannot use folder \"") + decodeFileName(folder)
            + QStringLiteral("\": it is not a folder of this user's own"));
    }
    // A folder that existed before may be open to others: 0755 & 077 leaves 055, so it is narrowed
    // to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.constData(), 0700) != 0) {
        throw OsError(QStringLiteral("Cannot make folder private ") + reasonAbout(folder, errno));
    }
    return folder;
}

OldBytes::OldBytes(const QByteArray &name, int fd, qint64 size, const std::function<OsError(const QString &)> &fail)
    : m_document(name)
    , m_size(size)
{
    QByteArray folder;
    try {
        folder = stateFolder();
    } catch (const OsError &e) {
        throw fail(
            QStringLiteral("There is no place to keep its old contents while it is written in place: ") + e.message());
    }
    // A name already taken leads to a new random one; another error ends the loop and is reported.
    do {
        m_noteName = folder + '/' + kNotePrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        m_note.reset(makeLockedFile(m_noteName, 0600));
    } while (m_note.get() < 0 && errno == EEXIST);
    if (m_note.get() < 0) {
        throw fail(QStringLiteral("Cannot keep a copy of its old contents: ") + reasonAbout(m_noteName, errno));
    }
    syncFolder(folder);
    try {
        if (const int error = makeCopy(name, folder); error != 0) {
            throw fail(QStringLiteral("Cannot keep a copy of its old contents: ") + systemReason(error));
        }
        // The copy must be on disk before the note says "writing". Otherwise a crash could leave a
        // note that vouches for a copy with bytes missing.
        if (!copyBytes(fd, m_copy.get(), size) || ::fsync(m_copy.get()) != 0) {
            throw fail(QStringLiteral("Cannot keep a copy of its old contents: ") + reasonAbout(m_copyName, errno));
        }
        syncFolder(folderOf(m_copyName));
        if (!writeNote(kWriting)) {
            throw fail(QStringLiteral("Cannot keep a copy of its old contents: ") + reasonAbout(m_noteName, errno));
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the files are
        // removed here.
        drop();
        throw;
    }
}

// The copy goes beside the file, or into the program's folder when the file's folder does not
// let it be made there. The note names the copy before the copy exists. Returns 0 or the reason.
int OldBytes::makeCopy(const QByteArray &name, const QByteArray &folder)
{
    int error = 0;
    for (const QByteArray &place : { folderOf(name), folder }) {
        do {
            m_copyName = sideFileName(name, "old", place);
            if (!writeNote(kCopying)) {
                return errno;
            }
            // O_EXCL refuses a name that exists, even as a link, so no other file is overwritten;
            // a new name is then asked for and noted first.
            m_copy.reset(::open(m_copyName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        } while (m_copy.get() < 0 && errno == EEXIST);
        if (m_copy.get() >= 0) {
            return 0;
        }
        error = errno;
    }
    // No copy was made, so drop() must not delete by the last name tried.
    m_copyName.clear();
    return error;
}

bool OldBytes::writeNote(char phase)
{
    // Overwriting the first byte alone leaves the names as they were written before.
    if (phase == kWriting) {
        return writeFullyAt(m_note.get(), QByteArrayView(&phase, 1), 0) && ::fdatasync(m_note.get()) == 0;
    }
    const QByteArray note = phase + m_document + '\0' + m_copyName + '\0';
    // A retry may write a shorter name than the last one, and truncating removes what would be
    // left of the longer note.
    return writeFullyAt(m_note.get(), note, 0) && ::ftruncate(m_note.get(), note.size()) == 0
        && ::fdatasync(m_note.get()) == 0;
}

// Does not call drop(): whoever owns the object must do so once the copy is no longer needed.
OldBytes::~OldBytes() = default;

QString OldBytes::copyName() const
{
    return decodeFileName(m_copyName);
}

bool OldBytes::putBack(int fd) const
{
    // Truncating cuts off what is left of new contents longer than the old ones. False leaves the
    // reason in errno.
    return copyBytes(m_copy.get(), fd, m_size) && ::ftruncate(fd, m_size) == 0 && ::fsync(fd) == 0;
}

void OldBytes::drop()
{
    // The copy goes before the note. A kill in between leaves a note without a copy, which
    // keptCopies() clears away; the other order would leave a copy that no note names.
    if (!m_copyName.isEmpty()) {
        ::unlink(m_copyName.constData());
    }
    ::unlink(m_noteName.constData());
}

QList<KeptCopy> keptCopies()
{
    QList<KeptCopy> found;
    const QByteArray folder = stateFolderName();
    DIR *dir = folder.isEmpty() ? nullptr : ::opendir(folder.constData());
    if (!dir) {
        return found;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray note = folder + '/' + entry->d_name;
        if (!QByteArrayView(entry->d_name).startsWith(kNotePrefix)) {
            continue;
        }
        // The descriptor is shared with the entry returned, so the note stays open, and with it
        // the lock, while the caller holds the entry.
        auto fd = std::make_shared<Descriptor>(::open(note.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat st {
        };
        // A note another process holds belongs to a save going on now.
        if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0 || !S_ISREG(st.st_mode) || !lockFile(fd->get(), false)) {
            continue;
        }
        QByteArray text(std::min<qint64>(st.st_size, 1 << 16), Qt::Uninitialized);
        // A failed read gives -1 and so an empty text, which counts as not whole below.
        text.truncate(std::max<qsizetype>(readFullyAt(fd->get(), text.data(), text.size(), 0), 0));
        const QList<QByteArray> parts = text.mid(1).split('\0');
        // After the phase byte, "name NUL copy NUL" splits into three parts, the last empty; a
        // note cut short gives fewer. The test of the copy's name keeps a damaged note from
        // getting some other file deleted.
        const bool whole = parts.size() == 3 && !parts[0].isEmpty() && parts[1].contains(".vellumark-old-");
        struct stat copy {
        };
        if (whole && text[0] == kWriting && ::lstat(parts[1].constData(), &copy) == 0 && S_ISREG(copy.st_mode)) {
            found.append({ decodeFileName(parts[0]), decodeFileName(parts[1]), note, fd });
            continue;
        }
        // Killed before it wrote into the file, or after it had put the new bytes in place.
        if (whole && text[0] == kCopying) {
            ::unlink(parts[1].constData());
        }
        ::unlink(note.constData());
    }
    ::closedir(dir);
    return found;
}

void forgetKeptCopy(const KeptCopy &kept, bool removeCopy)
{
    // A copy already gone counts as deleted. On another error the note stays, so the copy is still
    // found next time.
    if (removeCopy && ::unlink(encodeFileName(kept.copy).constData()) != 0 && errno != ENOENT) {
        throw OsError(QStringLiteral("Cannot delete file ") + reasonAbout(encodeFileName(kept.copy), errno));
    }
    ::unlink(kept.note.constData());
}
