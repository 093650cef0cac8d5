/*
 * Finds the copies that killed runs left in the recovery folder, puts one back into an editor and
 * deletes it when asked. leftCopies goes first: it takes the locks of dead runs, reads the note of
 * each copy and returns both in a LeftCopy. restoreCopy and removeCopy work from that value, so
 * the file checked, the offset of its text and the lock travel together. A copy that cannot be
 * read is still returned, with its problem filled in, and restoreCopy refuses it before touching
 * the editor.
 */
#include "platform/recoveredcopies.h"

#include "core/filename.h"
#include "platform/descriptor.h"
#include "platform/documenteditor.h"
#include "platform/errors.h"
#include "platform/recoverycopies.h"
#include "platform/sidefiles.h"

#include <QMap>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The buffer for loading is this size (1 MiB) however long the copy is.
constexpr qsizetype kPiece = 1 << 20;

// Gives run files ("run-a") and copies ("run-a.3") together, in the order the folder yields them.
// A folder that cannot be opened looks the same as an empty one.
QStringList entriesOf(const QByteArray &folder)
{
    QStringList names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (QByteArrayView(entry->d_name).startsWith("run-")) {
                names << decodeFileName(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

// The run's file locked for this process, or nothing while the run that made it lives.
std::shared_ptr<Descriptor> lockRun(const QByteArray &name)
{
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a FIFO of
    // that name. The descriptor is shared because all copies of one run hold the same lock.
    auto fd = std::make_shared<Descriptor>(::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {
    };
    if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0 || !S_ISREG(st.st_mode) || !lockFile(fd->get(), false)) {
        return nullptr;
    }
    return fd;
}

// Reads the note at the start of a copy and checks that the bytes it announces are all there.
void readNote(LeftCopy &copy)
{
    const Descriptor fd(::open(copy.file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        copy.problem = systemReason(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        copy.problem = QStringLiteral("it is not a regular file");
        return;
    }
    // Only the start of the file is read here, at most kMaxRecoveryNote bytes, so listing large
    // copies stays cheap.
    QByteArray head(std::min<qint64>(st.st_size, kMaxRecoveryNote), Qt::Uninitialized);
    const qsizetype got = readFullyAt(fd.get(), head.data(), head.size(), 0);
    if (got < 0) {
        copy.problem = systemReason(errno);
        return;
    }
    head.truncate(got);
    const std::optional<DecodedNote> decoded = decodeRecoveryNote(head, &copy.problem);
    if (!decoded) {
        return;
    }
    copy.note = decoded->note;
    copy.textOffset = decoded->textOffset;
    // With a text offset of 100 and a text size of 1000, a file of 1100 bytes passes and one of
    // 900 is reported as holding 800. The note is already stored by then, so such a copy still
    // sorts by its time.
    if (st.st_size - copy.textOffset != copy.note.textSize) {
        copy.problem = QStringLiteral("it holds %1 bytes of text where its description says %2")
                           .arg(st.st_size - copy.textOffset)
                           .arg(copy.note.textSize);
    }
}

// Reverses stampNumbers in recoverycopies.cpp, so the order of the eight numbers must stay the
// same in both. An unknown stamp is stored as an empty list; that, or any other count, gives a
// default stamp.
FileStamp stampOf(const QList<qint64> &n)
{
    FileStamp s;
    if (n.size() != 8) {
        return s;
    }
    s.known = true;
    s.exists = n[0] != 0;
    s.device = static_cast<dev_t>(n[1]);
    s.inode = static_cast<ino_t>(n[2]);
    s.size = n[3];
    s.modified = n[4];
    s.changed = n[5];
    s.takenAt = n[6];
    s.digest = static_cast<size_t>(n[7]);
    return s;
}

// The stamp of the document's file as the killed run had it. Its digest is no good in this run:
// a file that still looks as it did is digested again, so that saving over it asks nothing.
FileStamp stampNow(const RecoveryNote &note)
{
    const FileStamp then = stampOf(note.diskStamp);
    if (!then.known || !then.exists) {
        return then;
    }
    try {
        FileStamp now = stampOfPath(decodeFileName(note.path));
        size_t digest = 0;
        // The file's content is digested only when the rest of the stamp matches. For a changed
        // file the old stamp is returned, since the new one would make the change look already
        // known.
        if (now.sameAs(then) && digestOfPath(decodeFileName(note.path), &digest)) {
            now.digest = digest;
            return now;
        }
    } catch (const OsError &) {
    }
    return then;
}

// Modified with nothing to undo: an edit made, taken as the saved state and undone, then redo
// ended. The saved state is then out of reach until the document is saved.
void markModified(DocumentEditor *editor)
{
    const DocumentEditor::MuteGuard mute(editor);
    const auto end = static_cast<unsigned long>(editor->length());
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, end, "x");
    editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    // The save point must fall between the insertion and its undo. With 10 bytes of text, "x"
    // makes 11, that state is marked saved, and the undo returns to 10, one step away from it. Set
    // earlier, the undo would land on the save point and the document would count as unmodified.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

QString unreadable(const LeftCopy &copy, const QString &why)
{
    return QStringLiteral("Cannot read recovery copy \"") + decodeFileName(copy.file) + QStringLiteral("\": ") + why;
}

// Reads the copy's text into the empty editor a piece at a time, as a load: no undo step, not
// modified. Returns the number of CR and LF bytes; throws OsError, the editor left empty, when the
// copy cannot be read to its end.
qint64 loadText(DocumentEditor *editor, int fd, const LeftCopy &copy)
{
    using S = QsciScintillaBase;
    const qint64 size = copy.note.textSize;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 breaks = 0;
    const DocumentEditor::MuteGuard mute(editor);
    editor->SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    // Reserves the whole text plus slack, so that appending does not regrow the buffer. The slack
    // is 1/32 of the size, held between 64 KiB and 16 MiB: 1 MiB of text gets 64 KiB, 100 MiB gets
    // 3.125 MiB.
    editor->SendScintilla(
        S::SCI_ALLOCATE, static_cast<unsigned long>(size + std::clamp<qint64>(size / 32, 1 << 16, 16 << 20)));
    for (qint64 done = 0; done < size;) {
        const qsizetype want = std::min<qint64>(kPiece, size - done);
        const qsizetype got = readFullyAt(fd, piece.data(), want, copy.textOffset + done);
        if (got != want) {
            // A short read means the file shrank after readNote checked it. The reason is taken
            // before the editor calls below, which could change errno.
            const QString why = got < 0 ? systemReason(errno) : QStringLiteral("it is cut short");
            // Cleared while undo collection is still off, so the partial text cannot come back
            // through undo.
            editor->SendScintilla(S::SCI_CLEARALL);
            editor->SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
            throw OsError(unreadable(copy, why));
        }
        // A CR LF pair counts as two, so "a\r\nb\n" gives 3, and a pair split between two pieces
        // needs no special care.
        breaks += std::count(piece.cbegin(), piece.cbegin() + got, '\n')
            + std::count(piece.cbegin(), piece.cbegin() + got, '\r');
        editor->SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(got), piece.constData());
        done += got;
    }
    editor->SendScintilla(S::SCI_EMPTYUNDOBUFFER);
    editor->SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    editor->SendScintilla(S::SCI_SETSAVEPOINT);
    return breaks;
}
}

QList<LeftCopy> leftCopies()
{
    QList<LeftCopy> found;
    const QByteArray folder = RecoveryCopies::folder();
    if (folder.isEmpty()) {
        return found;
    }
    const QStringList names = entriesOf(folder);
    QMap<QString, std::shared_ptr<Descriptor>> deadRuns;
    // All locks are taken before any copy is looked at, because the next loop judges a copy by
    // whether its run is in deadRuns.
    for (const QString &name : names) {
        if (!name.contains(QLatin1Char('.'))) {
            if (auto lock = lockRun(folder + '/' + encodeFileName(name))) {
                deadRuns.insert(name, lock);
            }
        }
    }
    QMap<QString, int> copiesOfRun;
    for (const QString &name : names) {
        const QString run = name.section(QLatin1Char('.'), 0, 0);
        // Skips run files themselves and copies whose run file exists but could not be locked. A
        // copy "run-a.1" with no "run-a" beside it is taken as left behind, with a null runLock.
        if (run == name || (names.contains(run) && !deadRuns.contains(run))) {
            continue;
        }
        LeftCopy copy;
        copy.file = folder + '/' + encodeFileName(name);
        copy.runFile = folder + '/' + encodeFileName(run);
        copy.runLock = deadRuns.value(run);
        readNote(copy);
        found << copy;
        ++copiesOfRun[run];
    }
    // Only locked runs are in this map, so the file of a living run that has no copies yet is not
    // removed. Unreadable copies were counted too and keep their run's file.
    for (auto run = deadRuns.cbegin(); run != deadRuns.cend(); ++run) {
        if (!copiesOfRun.contains(run.key())) {
            ::unlink(QByteArray(folder + '/' + encodeFileName(run.key())).constData());
        }
    }
    std::stable_sort(found.begin(), found.end(),
        [](const LeftCopy &a, const LeftCopy &b) { return a.note.changedAt < b.note.changedAt; });
    return found;
}

void restoreCopy(DocumentEditor *editor, const LeftCopy &copy)
{
    if (!copy.problem.isEmpty()) {
        throw OsError(unreadable(copy, copy.problem));
    }
    const Descriptor fd(::open(copy.file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        throw OsError(unreadable(copy, systemReason(errno)));
    }
    // loadText only appends, so it has to start from an empty text. The path, line end and stamp
    // follow it, so a failed read leaves them unset.
    editor->loadBytes(QByteArrayView());
    const qint64 breaks = loadText(editor, fd.get(), copy);
    editor->document()->setFilePath(decodeFileName(copy.note.path));
    editor->setLineEnd(copy.note.lineEnd);
    editor->document()->setDiskStamp(stampNow(copy.note));
    // Has to come after loadText, which ends by emptying the undo buffer and setting the save
    // point.
    markModified(editor);
    // A stored caret outside the text is moved to its nearer end: 500 in a text of 120 bytes
    // becomes 120.
    const auto caret = static_cast<unsigned long>(std::clamp<qint64>(copy.note.caret, 0, editor->length()));
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret);
    // Makes the caret's column the one that moving up and down aims for.
    editor->SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
    editor->noteBulkEdit(breaks);
    editor->settle();
}

void removeCopy(const LeftCopy &copy)
{
    // A copy already gone counts as removed, and the run's file is still looked at.
    if (::unlink(copy.file.constData()) != 0 && errno != ENOENT) {
        throw OsError(QStringLiteral("Cannot delete recovery copy \"") + decodeFileName(copy.file)
            + QStringLiteral("\": ") + systemReason(errno));
    }
    const QString run = decodeFileName(copy.runFile.mid(copy.runFile.lastIndexOf('/') + 1));
    const QStringList left = entriesOf(RecoveryCopies::folder());
    // The dot matters: without it "run-ab.1" would pass for a copy of "run-a".
    const bool more = std::any_of(
        left.cbegin(), left.cend(), [&run](const QString &name) { return name.startsWith(run + QLatin1Char('.')); });
    // Without the lock the run's file is left alone.
    if (!more && copy.runLock) {
        ::unlink(copy.runFile.constData());
    }
}
