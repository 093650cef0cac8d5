#include "platform/recoverycopies.h"

#include "core/filename.h"
#include "core/recoverynote.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/oldbytes.h"
#include "platform/prompts.h"
#include "platform/recoverywriter.h"
#include "platform/sidefiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
RecoveryCopies *g_running = nullptr;

// A slice is copied in well under a millisecond; the channel holds a few of them.
constexpr qint64 kSlice = 1 << 20;
constexpr int kSlicesInFlight = 8;
// The user-interface thread copies slices for this long before it lets the next event in.
constexpr qint64 kFeedBudgetNs = 2'000'000;

QList<qint64> stampNumbers(const FileStamp &s)
{
    if (!s.known) {
        return {};
    }
    return { s.exists, static_cast<qint64>(s.device), static_cast<qint64>(s.inode), s.size, s.modified, s.changed,
        s.takenAt, static_cast<qint64>(s.digest) };
}
}

RecoveryCopies::RecoveryCopies()
    : m_writer(std::make_unique<RecoveryWriter>())
{
}

RecoveryCopies::~RecoveryCopies() = default;

RecoveryCopies *RecoveryCopies::start()
{
    if (!g_running) {
        g_running = new RecoveryCopies;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            connect(app, &QCoreApplication::aboutToQuit, g_running, &RecoveryCopies::finish);
        }
    }
    return g_running;
}

RecoveryCopies *RecoveryCopies::running()
{
    return g_running;
}

QByteArray RecoveryCopies::folder()
{
    const QByteArray state = stateFolderName();
    return state.isEmpty() ? QByteArray() : state + "/recovery";
}

void RecoveryCopies::finish()
{
    RecoveryCopies *self = g_running;
    if (!self) {
        return;
    }
    g_running = nullptr;
    for (auto &[editor, mirror] : self->m_mirrors) {
        self->cancel(mirror);
    }
    self->m_writer->waitIdle();
    if (self->m_runLock >= 0) {
        for (const auto &[editor, mirror] : self->m_mirrors) {
            ::unlink(self->nameOf(mirror).constData());
        }
        ::unlink(self->m_runName.constData());
        ::close(self->m_runLock);
    }
    // Only empty folders go (those a run before this one made too): the copies of other runs, and
    // old bytes kept by a save, stay.
    ::rmdir(folder().constData());
    ::rmdir(stateFolderName().constData());
    delete self;
}

void RecoveryCopies::watch(DocumentEditor *editor)
{
    if (m_mirrors.count(editor)) {
        return;
    }
    Mirror &mirror = m_mirrors[editor];
    mirror.number = m_next++;
    mirror.quiet = new QTimer(this);
    mirror.quiet->setSingleShot(true);
    mirror.quiet->setInterval(kQuietMs);
    connect(mirror.quiet, &QTimer::timeout, this, [this, editor] { begin(editor); });
    connect(editor, &DocumentEditor::edited, this, &RecoveryCopies::changed);
    connect(editor, &DocumentEditor::modifiedChanged, this, &RecoveryCopies::changed);
    connect(editor, &QObject::destroyed, this, [this, editor] { forget(editor, true); });
    if (editor->isModified()) {
        mirror.quiet->start();
    }
}

// An edit, or the modified flag changed: a copy in the making is no longer the text; the next
// follows once the typing pauses, or the copy goes when the document is back to its saved state.
void RecoveryCopies::changed(DocumentEditor *editor)
{
    const auto found = m_mirrors.find(editor);
    if (found == m_mirrors.end()) {
        return;
    }
    if (!editor->isModified()) {
        forget(editor, false);
        return;
    }
    cancel(found->second);
    found->second.quiet->start();
}

void RecoveryCopies::forget(DocumentEditor *editor, bool closed)
{
    const auto found = m_mirrors.find(editor);
    if (found == m_mirrors.end()) {
        return;
    }
    Mirror &mirror = found->second;
    cancel(mirror);
    mirror.quiet->stop();
    if (m_runLock >= 0) {
        m_writer->remove(nameOf(mirror));
    }
    mirror.onDisk = false;
    if (closed) {
        delete mirror.quiet;
        m_mirrors.erase(found);
    }
}

void RecoveryCopies::cancel(Mirror &mirror)
{
    if (mirror.channel) {
        mirror.channel->cancel();
        mirror.channel.reset();
    }
}

// The run's own file, locked while this process lives, made with the first copy.
bool RecoveryCopies::ensureRun()
{
    if (m_runLock >= 0) {
        return true;
    }
    const QByteArray state = stateFolder();
    const QByteArray recovery = folder();
    struct stat st {
    };
    if ((::mkdir(recovery.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(recovery.constData(), &st) != 0) {
        throw OsError(QStringLiteral("Cannot make folder \"") + decodeFileName(recovery) + QStringLiteral("\": ")
            + systemReason(errno));
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        throw OsError(QStringLiteral("Cannot use folder \"") + decodeFileName(recovery)
            + QStringLiteral("\": it is not a folder of this user's own"));
    }
    // A folder made open to others by hand is made the user's alone before a copy goes in.
    if ((st.st_mode & 077) != 0 && ::chmod(recovery.constData(), 0700) != 0) {
        throw OsError(QStringLiteral("Cannot make folder \"") + decodeFileName(recovery)
            + QStringLiteral("\" private: ") + systemReason(errno));
    }
    int fd = -1;
    do {
        m_runName = recovery + "/run-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = makeLockedFile(m_runName, 0600);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        throw OsError(QStringLiteral("Cannot make file \"") + decodeFileName(m_runName) + QStringLiteral("\": ")
            + systemReason(errno));
    }
    m_runLock = fd;
    return true;
}

QByteArray RecoveryCopies::nameOf(const Mirror &mirror) const
{
    return m_runName + '.' + QByteArray::number(mirror.number);
}

QByteArray RecoveryCopies::copyName(DocumentEditor *editor) const
{
    const auto found = m_mirrors.find(editor);
    return found == m_mirrors.end() || !found->second.onDisk ? QByteArray() : nameOf(found->second);
}

bool RecoveryCopies::isCopyDue(DocumentEditor *editor) const
{
    const auto found = m_mirrors.find(editor);
    return found != m_mirrors.end() && (found->second.quiet->isActive() || found->second.channel);
}

QByteArray RecoveryCopies::headOf(DocumentEditor *editor, qint64 size) const
{
    RecoveryNote note;
    note.path = encodeFileName(editor->document()->filePath());
    note.name = editor->document()->displayName();
    note.syntax = editor->syntax();
    note.lineEnd = editor->lineEnd();
    note.caret = editor->caretPosition();
    note.changedAt = QDateTime::currentMSecsSinceEpoch();
    note.textSize = size;
    note.diskStamp = stampNumbers(editor->document()->diskStamp());
    return encodeRecoveryNote(note);
}

// The typing paused: a copy of the text as it is now sets out.
void RecoveryCopies::begin(DocumentEditor *editor)
{
    const auto found = m_mirrors.find(editor);
    if (found == m_mirrors.end() || !editor->isModified()) {
        return;
    }
    Mirror &mirror = found->second;
    try {
        ensureRun();
    } catch (const OsError &e) {
        written(editor, 0, e.message());
        return;
    }
    cancel(mirror);
    auto channel = std::make_shared<SliceChannel>(kSlicesInFlight);
    mirror.channel = channel;
    mirror.fed = 0;
    mirror.end = editor->length();
    const std::weak_ptr<SliceChannel> weak = channel;
    channel->setRoomCallback([this, editor, weak] {
        QMetaObject::invokeMethod(
            this, [this, editor, weak] { feed(editor, weak.lock()); }, Qt::QueuedConnection);
    });
    const quint64 id = ++mirror.generation;
    m_writer->write(nameOf(mirror), headOf(editor, mirror.end), channel, [this, editor, id](const QString &error) {
        QMetaObject::invokeMethod(
            this, [this, editor, id, error] { written(editor, id, error); }, Qt::QueuedConnection);
    });
    feed(editor, channel);
}

// Copies slices of the text into the channel while it has room, for a short while at a time; the
// slices end at the editor's gap, which is never moved for them.
void RecoveryCopies::feed(DocumentEditor *editor, const std::shared_ptr<SliceChannel> &channel)
{
    const auto found = m_mirrors.find(editor);
    if (!channel || found == m_mirrors.end() || found->second.channel != channel) {
        return;
    }
    Mirror &mirror = found->second;
    // A long replacement runs between events with the text read-only: it is not the document yet.
    if (editor->isReadOnly()) {
        cancel(mirror);
        mirror.quiet->start();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (mirror.fed < mirror.end && channel->hasRoom() && clock.nsecsElapsed() < kFeedBudgetNs) {
        const qint64 gap = editor->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
        qint64 to = std::min(mirror.fed + kSlice, mirror.end);
        if (mirror.fed < gap && gap < to) {
            to = gap;
        }
        channel->put(editor->bytesRange(mirror.fed, to));
        mirror.fed = to;
    }
    if (mirror.fed >= mirror.end) {
        channel->close();
    } else if (channel->hasRoom()) {
        QTimer::singleShot(0, this, [this, editor, channel] { feed(editor, channel); });
    }
}

// A copy is in place, or could not be written: the first failure of the run is shown, with the
// system's reason; later ones would only repeat it while the user types.
void RecoveryCopies::written(DocumentEditor *editor, quint64 generation, const QString &error)
{
    // A copy overtaken by an edit or a save counts no more: a newer one follows, or its removal.
    const auto found = m_mirrors.find(editor);
    if (found != m_mirrors.end() && found->second.channel && found->second.generation == generation) {
        found->second.channel.reset();
        found->second.onDisk = error.isEmpty();
    }
    if (error.isEmpty()) {
        return;
    }
    if (!m_reported) {
        m_reported = true;
        runCommand([&error] {
            throw OsError(QStringLiteral("Vellumark cannot keep recovery copies of unsaved documents: ") + error);
        });
    }
}

void RecoveryCopies::flush()
{
    for (auto &[editor, mirror] : m_mirrors) {
        if (mirror.quiet->isActive()) {
            mirror.quiet->stop();
            begin(editor);
        }
    }
    for (;;) {
        bool pending = false;
        for (const auto &[editor, mirror] : m_mirrors) {
            pending = pending || mirror.channel != nullptr;
        }
        if (!pending) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    m_writer->waitIdle();
    QCoreApplication::sendPostedEvents(this);
}

void mirrorWhileModified(DocumentEditor *editor)
{
    if (RecoveryCopies *copies = RecoveryCopies::running()) {
        copies->watch(editor);
    }
}
