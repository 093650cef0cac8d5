// Writing a document's file over what is there, and telling whether a file changed since it was
// read or written. Cases that need another user run in a child process as "nobody"; the file-size
// limit that makes a write fail midway is set in a child too.
#include "platform/errors.h"
#include "platform/filestamp.h"
#include "platform/savefile.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DiskChange)

namespace
{
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kUsers = 100;

struct stat statOf(const QString &path)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        st.st_ino = 0;
    }
    return st;
}

// Writes `content` to `path` the way a save does; returns the error shown, or an empty text.
QString save(const QString &path, const QByteArray &content)
{
    try {
        writeDocumentFile(path, [&](const ByteSink &sink) {
            // Handed over in small pieces, as a document is.
            for (qsizetype at = 0; at < content.size(); at += 100) {
                if (!sink(QByteArrayView(content).sliced(at, std::min<qsizetype>(100, content.size() - at)))) {
                    return;
                }
            }
        });
    } catch (const OsError &e) {
        return e.message();
    }
    return QString();
}

// Saves in a child process: as "nobody" (with the groups nogroup and users) when `asNobody`,
// and with a file-size limit when `sizeLimit` is not zero. Returns what save() returned there.
QString saveInChild(const QString &path, const QByteArray &content, bool asNobody, rlim_t sizeLimit = 0)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const gid_t groups[] = { kNogroup, kUsers };
        const rlimit limit { sizeLimit, sizeLimit };
        bool ready = !asNobody || (::setgroups(2, groups) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0);
        ready = ready && (sizeLimit == 0 || ::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        const QByteArray said = ready ? save(path, content).toUtf8() : QByteArray("could not become nobody");
        const ssize_t written = ::write(channel[1], said.constData(), static_cast<size_t>(said.size()));
        ::_exit(written == said.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(said) : QStringLiteral("child failed");
}

bool isRoot()
{
    return ::geteuid() == 0;
}
}

class TestSaveFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keepsOwnerGroupAndMode_data();
    void keepsOwnerGroupAndMode();
    void hardLinkStaysShared();
    void symbolicLinkStays();
    void attributesKept();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();
    void readOnlyFolderWritesInPlace();
    void failureMidwayLeavesOldBytes_data();
    void failureMidwayLeavesOldBytes();
    void changesOnDisk_data();
    void changesOnDisk();
    void confirmedStamp();
    void digestIgnoresHowBytesAreCut();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_state;
};

void TestSaveFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Another user must reach the files inside.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
    // The program's own folder (for the copy of the old bytes kept while writing in place), made
    // there by whoever saves.
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_state->isValid());
    QCOMPARE(::chmod(QFile::encodeName(m_state->path()).constData(), 0777), 0);
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state->path()));
}

// Nothing a save made for a while stays in the program's folder.
void TestSaveFile::cleanup()
{
    const QString state = m_state->filePath(QStringLiteral("vellumark"));
    QCOMPARE(QDir(state).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    qunsetenv("XDG_STATE_HOME");
}

void TestSaveFile::keepsOwnerGroupAndMode_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("asNobody"); // saved by nobody (groups nogroup and users)
    QTest::newRow("another user's file, 640") << uint(kNobody) << uint(kNogroup) << 0640u << false;
    QTest::newRow("set-user-ID") << uint(kNobody) << uint(kNogroup) << 04755u << false;
    QTest::newRow("set-group-ID") << uint(kNobody) << uint(kUsers) << 02750u << false;
    QTest::newRow("sticky") << uint(kNobody) << uint(kNogroup) << 01644u << false;
    QTest::newRow("read-only, saved by root") << 0u << 0u << 0444u << false;
    QTest::newRow("group of a member, not the main group") << uint(kNobody) << uint(kUsers) << 0640u << true;
    QTest::newRow("group member saves the owner's file") << 0u << uint(kUsers) << 0664u << true;
}

// A save as root (or as a member of the file's group) keeps who owns the file and every mode bit.
void TestSaveFile::keepsOwnerGroupAndMode()
{
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(bool, asNobody);
    if (!isRoot()) {
        QSKIP("giving files to other users needs root");
    }
    const QString path = file(QStringLiteral("page.html"));
    writeAll(path, "old\n");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);
    const QString error = asNobody ? saveInChild(path, "new text\n", true) : save(path, "new text\n");
    QCOMPARE(error, QString());
    QCOMPARE(readAll(path), QByteArray("new text\n"));
    const struct stat st = statOf(path);
    QCOMPARE(uint(st.st_uid), owner);
    QCOMPARE(uint(st.st_gid), group);
    QCOMPARE(uint(st.st_mode & 07777), mode);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "page.html" });
}

void TestSaveFile::hardLinkStaysShared()
{
    const QString path = file(QStringLiteral("a.html"));
    const QString other = file(QStringLiteral("b.html"));
    writeAll(path, "old\n");
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statOf(path).st_ino;
    QCOMPARE(save(path, "new\n"), QString());
    QCOMPARE(readAll(other), QByteArray("new\n"));
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(statOf(other).st_nlink, nlink_t(2));
}

// The link stays a link and its target is written, also a target that does not exist yet.
void TestSaveFile::symbolicLinkStays()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString target = file(QStringLiteral("real/page.html"));
    const QString link = file(QStringLiteral("link.html"));
    writeAll(target, "old\n");
    QVERIFY(QFile::link(QStringLiteral("real/page.html"), link));
    QCOMPARE(save(link, "new\n"), QString());
    QVERIFY(S_ISLNK(statOf(link).st_mode));
    QCOMPARE(readAll(target), QByteArray("new\n"));

    const QString dangling = file(QStringLiteral("dangling.html"));
    QVERIFY(QFile::link(file(QStringLiteral("real/made.html")), dangling));
    QCOMPARE(save(dangling, "made\n"), QString());
    QVERIFY(S_ISLNK(statOf(dangling).st_mode));
    QCOMPARE(readAll(file(QStringLiteral("real/made.html"))), QByteArray("made\n"));
}

void TestSaveFile::attributesKept()
{
    const QString path = file(QStringLiteral("page.html"));
    writeAll(path, "old\n");
    const QByteArray name = QFile::encodeName(path);
    if (::setxattr(name.constData(), "user.origin", "kept", 4, 0) != 0) {
        QSKIP("the file system keeps no user attributes");
    }
    QCOMPARE(save(path, "new\n"), QString());
    char value[16] = {};
    QCOMPARE(::getxattr(name.constData(), "user.origin", value, sizeof value), ssize_t(4));
    QCOMPARE(QByteArray(value), QByteArray("kept"));
}

void TestSaveFile::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << QStringLiteral("pipe") << QStringLiteral("It is a named pipe (FIFO)");
    QTest::newRow("device") << QStringLiteral("device") << QStringLiteral("It is a character device");
    QTest::newRow("socket") << QStringLiteral("socket") << QStringLiteral("It is a socket");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("Is a directory");
    QTest::newRow("link to a named pipe") << QStringLiteral("link") << QStringLiteral("It is a named pipe (FIFO)");
}

// Nothing is opened, so a pipe without a reader cannot hang the save, and the thing stays as it was.
void TestSaveFile::refusesWhatIsNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = file(kind);
    const QByteArray name = QFile::encodeName(path);
    mode_t type = S_IFIFO;
    if (kind == QStringLiteral("pipe")) {
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else if (kind == QStringLiteral("device")) {
        path = QStringLiteral("/dev/null");
        type = S_IFCHR;
    } else if (kind == QStringLiteral("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        type = S_IFSOCK;
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(kind));
        type = S_IFDIR;
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(file(QStringLiteral("fifo"))).constData(), 0644), 0);
        QVERIFY(QFile::link(file(QStringLiteral("fifo")), path));
        type = S_IFLNK;
    }
    const QString error = save(path, "text\n");
    QVERIFY2(error.startsWith(QStringLiteral("Cannot save file \"") + path + QStringLiteral("\": ") + reason),
        qPrintable(error));
    QCOMPARE(statOf(path).st_mode & S_IFMT, type);
}

// A file that may be written in a folder that may not: the bytes go into the file itself.
void TestSaveFile::readOnlyFolderWritesInPlace()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
    const QString folder = file(QStringLiteral("locked"));
    const QString path = folder + QStringLiteral("/page.html");
    writeAll(path, "the old text, longer than the new\n");
    const QByteArray folderName = QFile::encodeName(folder);
    if (isRoot()) {
        QCOMPARE(::chown(folderName.constData(), kNobody, kNogroup), 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNogroup), 0);
    }
    QCOMPARE(::chmod(folderName.constData(), 0555), 0);
    const ino_t inode = statOf(path).st_ino;
    // Root may write in any folder: the save runs as the folder's owner.
    const QString error = isRoot() ? saveInChild(path, "new\n", true) : save(path, "new\n");
    ::chmod(folderName.constData(), 0755);
    QCOMPARE(error, QString());
    QCOMPARE(readAll(path), QByteArray("new\n"));
    QCOMPARE(statOf(path).st_ino, inode);
}

void TestSaveFile::failureMidwayLeavesOldBytes_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replacing by a new file") << false;
    QTest::newRow("writing in place (a hard-linked name)") << true;
}

// The file-size limit stops the write after its first kilobytes: the file keeps its old bytes,
// not one more or less, and no new file is left beside it.
void TestSaveFile::failureMidwayLeavesOldBytes()
{
    QFETCH(bool, inPlace);
    const QString path = file(QStringLiteral("page.html"));
    const QByteArray old = QByteArray("old line\n").repeated(50);
    writeAll(path, old);
    if (inPlace) {
        QCOMPARE(
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(file(QStringLiteral("twin"))).constData()),
            0);
    }
    const ino_t inode = statOf(path).st_ino;
    const QString error = saveInChild(path, QByteArray("a much longer new line\n").repeated(1000), false, 4096);
    QVERIFY2(error.startsWith(QStringLiteral("Cannot save file \"") + path + QStringLiteral("\": File too large")),
        qPrintable(error));
    QCOMPARE(readAll(path), old);
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), inPlace ? 2 : 1);
}

void TestSaveFile::changesOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<DiskChange>("expected");
    QTest::newRow("untouched") << QStringLiteral("none") << DiskChange::None;
    QTest::newRow("appended to") << QStringLiteral("append") << DiskChange::Changed;
    QTest::newRow("same size, modification time set back") << QStringLiteral("sneaky") << DiskChange::Changed;
    QTest::newRow("same size at once") << QStringLiteral("quick") << DiskChange::Changed;
    QTest::newRow("replaced by the same bytes") << QStringLiteral("same") << DiskChange::None;
    QTest::newRow("permissions changed") << QStringLiteral("chmod") << DiskChange::None;
    QTest::newRow("deleted") << QStringLiteral("delete") << DiskChange::Vanished;
}

// The stamp a save returns tells later changes by any program from none.
void TestSaveFile::changesOnDisk()
{
    QFETCH(QString, change);
    QFETCH(DiskChange, expected);
    const QString path = file(QStringLiteral("page.html"));
    const QByteArray name = QFile::encodeName(path);
    FileStamp stamp;
    try {
        stamp = writeDocumentFile(path, [](const ByteSink &sink) { sink("one\ntwo\n"); });
    } catch (const OsError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(stamp.known && stamp.exists);
    QCOMPARE(stamp.inode, statOf(path).st_ino);
    QCOMPARE(stamp.size, qint64(8));
    if (change == QStringLiteral("append")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("three\n");
    } else if (change == QStringLiteral("sneaky") || change == QStringLiteral("quick")) {
        const struct stat before = statOf(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("ONE\n");
        f.close();
        if (change == QStringLiteral("sneaky")) {
            const struct timespec times[2] = { before.st_atim, before.st_mtim };
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        }
    } else if (change == QStringLiteral("same")) {
        writeAll(file(QStringLiteral("copy")), "one\ntwo\n");
        QCOMPARE(::rename(QFile::encodeName(file(QStringLiteral("copy"))).constData(), name.constData()), 0);
    } else if (change == QStringLiteral("chmod")) {
        QCOMPARE(::chmod(name.constData(), 0600), 0);
    } else if (change == QStringLiteral("delete")) {
        QVERIFY(QFile::remove(path));
    }
    QCOMPARE(compareWithDisk(stamp, path), expected);
}

// A check that read the bytes hands back a stamp later checks can trust without reading them, but
// only once the file's times are older than the clock step; a change after it is still told.
void TestSaveFile::confirmedStamp()
{
    const QString path = file(QStringLiteral("page.html"));
    FileStamp stamp;
    try {
        stamp = writeDocumentFile(path, [](const ByteSink &sink) { sink("one\ntwo\n"); });
    } catch (const OsError &e) {
        QFAIL(qPrintable(e.message()));
    }
    FileStamp confirmed;
    QCOMPARE(compareWithDisk(stamp, path, &confirmed), DiskChange::None);
    QVERIFY(!confirmed.known); // just written: another write in the same clock step may keep its times

    QTest::qSleep(2100);
    QCOMPARE(compareWithDisk(stamp, path, &confirmed), DiskChange::None);
    QVERIFY(confirmed.known);
    QCOMPARE(confirmed.digest, stamp.digest);
    QCOMPARE(confirmed.inode, stamp.inode);
    QCOMPARE(confirmed.modified, stamp.modified);
    FileStamp again;
    QCOMPARE(compareWithDisk(confirmed, path, &again), DiskChange::None);

    // The same size written at once, its modification time set back.
    const struct stat before = statOf(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.write("ONE\n");
    f.close();
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    QCOMPARE(compareWithDisk(confirmed, path), DiskChange::Changed);
}

void TestSaveFile::digestIgnoresHowBytesAreCut()
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i) {
        bytes += char(i * 7);
    }
    ContentDigest whole;
    whole.add(bytes);
    ContentDigest pieces;
    for (qsizetype at = 0, step = 1; at < bytes.size(); at += step, step = step * 3 % 70001 + 1) {
        pieces.add(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    }
    ContentDigest other;
    bytes[150000] = char(bytes[150000] + 1);
    other.add(bytes);
    const size_t digest = whole.result();
    QCOMPARE(pieces.result(), digest);
    QVERIFY(other.result() != digest);
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
