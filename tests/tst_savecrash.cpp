// A save the program does not live to finish: killed with SIGKILL at random moments (a child
// process saves, the test kills it after a random delay), or ending of itself halfway through
// the write. The file must hold its old or its new bytes, or, where it is written in place, a
// complete copy of its old bytes must be kept for the next start to offer; nothing else the
// save made may stay. The delays are random but repeatable: VELLUMARK_SAVE_KILL_SEED picks the
// seed, printed with every run.
#include "app/startup.h"
#include "core/filename.h"
#include "platform/errors.h"
#include "platform/oldbytes.h"
#include "platform/savefile.h"
#include "platform/sidefiles.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr quint32 kDefaultSeed = 20261216;
constexpr int kRuns = 20;
constexpr qsizetype kPiece = 64 << 10;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// What the child tells after each piece it handed to the save.
struct Report {
    qint64 written;
    qint64 at; // monotonic clock, nanoseconds
};

qint64 now()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A child process saving `content` to `path` (as "nobody" when `asNobody`); it ends of itself once
// `exitAfter` bytes are handed over, when that is not negative.
struct SaveChild {
    pid_t pid = -1;
    int reports = -1;
    qint64 started = 0;
    qint64 firstPiece = 0; // when the first piece was written, from the start

    // `hideProc`: the child sees an empty /proc, so it cannot give a file made without a name a
    // name and makes the new bytes' file under a name of its own.
    void start(
        const QString &path, const QByteArray &content, bool asNobody, qint64 exitAfter = -1, bool hideProc = false)
    {
        int channel[2];
        QCOMPARE(::pipe(channel), 0);
        started = now();
        pid = ::fork();
        if (pid == 0) {
            ::close(channel[0]);
            if (hideProc
                && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                    || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)) {
                ::_exit(2);
            }
            const gid_t groups[] = { kNogroup };
            if (asNobody && (::setgroups(1, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) {
                ::_exit(2);
            }
            try {
                writeDocumentFile(path, [&](const ByteSink &sink) {
                    for (qsizetype at = 0; at < content.size(); at += kPiece) {
                        if (!sink(QByteArrayView(content).sliced(at, std::min(kPiece, content.size() - at)))) {
                            return;
                        }
                        const Report r { std::min(at + kPiece, content.size()), now() };
                        if (::write(channel[1], &r, sizeof r) != sizeof r
                            || (exitAfter >= 0 && r.written >= exitAfter)) {
                            ::_exit(3);
                        }
                    }
                });
            } catch (const OsError &) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(channel[1]);
        reports = channel[0];
    }

    // Waits until the child has written its first piece.
    void awaitFirstPiece()
    {
        Report r {};
        if (::read(reports, &r, sizeof r) == sizeof r) {
            firstPiece = r.at - started;
        }
    }

    // Waits for the child's end; returns its last report, and whether it finished the save.
    Report finish(bool *saved = nullptr)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        Report last { 0, started };
        for (Report r {}; ::read(reports, &r, sizeof r) == sizeof r;) {
            firstPiece = firstPiece == 0 ? r.at - started : firstPiece;
            last = r;
        }
        ::close(reports);
        if (saved) {
            *saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return last;
    }
};

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
}

class TestSaveCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void killedSaveLeavesOldOrNew_data();
    void killedSaveLeavesOldOrNew();
    void stoppedInPlaceKeepsCopy_data();
    void stoppedInPlaceKeepsCopy();
    void leftoversOfKilledSavesRemoved();
    void copyOfferedAtStart_data();
    void copyOfferedAtStart();

private:
    // The document's folder and file for a route: "rename", "named" (the same), "hard link" or
    // "read-only folder".
    void prepareRoute(const QString &route);
    // Checks what a save that ended early left; returns how the document was found.
    QString checkAfterEnd(const QString &route);

    MainWindowFixture m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_path;
    bool m_asNobody = false;
    QByteArray m_old;
    QByteArray m_new;
};

void TestSaveCrash::initTestCase()
{
    for (int i = 0; m_old.size() < (6 << 20); ++i) {
        m_old += "<p>old line " + QByteArray::number(i) + "</p>\n";
    }
    for (int i = 0; m_new.size() < (7 << 20); ++i) {
        m_new += "<li>new item " + QByteArray::number(i * 7) + "</li>\r\n";
    }
}

void TestSaveCrash::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    // The program's own folder, for the copies that cannot go beside their file.
    const QString state = m_dir->filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkdir(state));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
}

void TestSaveCrash::cleanup()
{
    QCOMPARE(m_app.stop(), QStringList());
    qunsetenv("XDG_STATE_HOME");
    if (!m_folder.isEmpty()) {
        ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }
    m_dir.reset();
}

void TestSaveCrash::prepareRoute(const QString &route)
{
    m_folder = m_dir->filePath(QStringLiteral("docs"));
    QVERIFY(QDir().mkdir(m_folder));
    m_path = m_folder + QStringLiteral("/page.html");
    writeAll(m_path, m_old);
    const QByteArray name = QFile::encodeName(m_path);
    if (route == QStringLiteral("hard link")) {
        QCOMPARE(::link(name.constData(), QFile::encodeName(m_folder + QStringLiteral("/twin.html")).constData()), 0);
    }
    m_asNobody = false;
    if (route == QStringLiteral("read-only folder")) {
        // Root may write in any folder: the save then runs as the owner of the folder and file.
        m_asNobody = ::geteuid() == 0;
        if (m_asNobody) {
            const QByteArray state = qgetenv("XDG_STATE_HOME");
            QCOMPARE(::chown(state.constData(), kNobody, kNogroup), 0);
            QCOMPARE(::chown(QFile::encodeName(m_folder).constData(), kNobody, kNogroup), 0);
            QCOMPARE(::chown(name.constData(), kNobody, kNogroup), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(m_folder).constData(), 0555), 0);
    }
}

QString TestSaveCrash::checkAfterEnd(const QString &route)
{
    const QByteArray found = readAll(m_path);
    const QList<KeptCopy> kept = keptCopies();
    QStringList keptNames;
    QStringList stateNames;
    for (const KeptCopy &k : kept) {
        // Only a save that was writing in place keeps a copy, and the copy is complete.
        [&] {
            QVERIFY2(route != QStringLiteral("rename") && route != QStringLiteral("named"), qPrintable(k.copy));
            QCOMPARE(k.document, m_path);
            QVERIFY2(readAll(k.copy) == m_old, qPrintable(k.copy));
        }();
        (k.copy.startsWith(m_folder + QLatin1Char('/')) ? keptNames : stateNames) << fileName(k.copy);
        stateNames << fileName(decodeFileName(k.note));
    }
    // What is neither the old nor the new bytes must have its old bytes kept.
    const bool whole = found == m_old || found == m_new;
    [&] { QVERIFY2(whole || kept.size() == 1, "the file holds neither its old nor its new bytes"); }();
    // Nothing else stays beside the file once the program has removed its leftovers.
    const QStringList before = entries(m_folder);
    removeSaveLeftovers(QFile::encodeName(m_folder));
    const bool leftover = before != entries(m_folder);
    QStringList expected = keptNames + QStringList { QStringLiteral("page.html") };
    if (route == QStringLiteral("hard link")) {
        expected << QStringLiteral("twin.html");
    }
    expected.sort();
    [&] { QCOMPARE(entries(m_folder), expected); }();
    QStringList state = entries(QFile::decodeName(qgetenv("XDG_STATE_HOME")) + QStringLiteral("/vellumark"));
    stateNames.sort();
    [&] { QCOMPARE(state, stateNames); }();
    for (const KeptCopy &k : kept) {
        forgetKeptCopy(k, true);
    }
    const QString outcome = found == m_old ? QStringLiteral("old")
        : found == m_new                   ? QStringLiteral("new")
                                           : QStringLiteral("copy kept");
    return leftover ? outcome + QStringLiteral(", leftover removed") : outcome;
}

void TestSaveCrash::killedSaveLeavesOldOrNew_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("replacing by a new file") << QStringLiteral("rename");
    QTest::newRow("replacing by a new file made with a name") << QStringLiteral("named");
    QTest::newRow("in place: a hard-linked name") << QStringLiteral("hard link");
    QTest::newRow("in place: a read-only folder") << QStringLiteral("read-only folder");
}

// Twenty saves, each killed after a random delay: most after the first piece is written, within
// the time writing the rest took, the others anywhere from the start of the save to its end.
void TestSaveCrash::killedSaveLeavesOldOrNew()
{
    QFETCH(QString, route);
    const bool named = route == QStringLiteral("named");
    if (named && ::geteuid() != 0) {
        QSKIP("hiding /proc from the saving process needs root");
    }
    prepareRoute(route);
    const quint32 seed = qEnvironmentVariableIsSet("VELLUMARK_SAVE_KILL_SEED")
        ? quint32(qEnvironmentVariableIntValue("VELLUMARK_SAVE_KILL_SEED"))
        : kDefaultSeed;
    std::mt19937 random(seed);
    // One save to its end tells when the bytes are written.
    SaveChild probe;
    probe.start(m_path, m_new, m_asNobody, -1, named);
    bool saved = false;
    const qint64 lastPiece = probe.finish(&saved).at - probe.started;
    QVERIFY2(saved, "the save to its end failed");
    const qint64 whole = now() - probe.started;
    QCOMPARE(readAll(m_path), m_new);
    QVERIFY(keptCopies().isEmpty());
    QMap<QString, int> outcomes;
    int midWrite = 0;
    for (int run = 0; run < kRuns; ++run) {
        writeAll(m_path, m_old);
        const bool anywhere = run % 4 == 3;
        const qint64 delay = anywhere ? std::uniform_int_distribution<qint64>(0, whole)(random)
                                      : std::uniform_int_distribution<qint64>(0, lastPiece - probe.firstPiece)(random);
        SaveChild child;
        child.start(m_path, m_new, m_asNobody, -1, named);
        if (!anywhere) {
            child.awaitFirstPiece();
        }
        const qint64 due = (anywhere ? child.started : now()) + delay;
        const timespec until { time_t(due / 1000000000), long(due % 1000000000) };
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        ::kill(child.pid, SIGKILL);
        const Report report = child.finish(&saved);
        midWrite += !saved && report.written > 0 && report.written < m_new.size();
        const QString outcome = checkAfterEnd(route);
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("seed %1 (VELLUMARK_SAVE_KILL_SEED), run %2, killed after %3 ms, %4 "
                                            "bytes written")
                                 .arg(seed)
                                 .arg(run)
                                 .arg(delay / 1e6)
                                 .arg(report.written)));
        }
        ++outcomes[saved ? QStringLiteral("finished") : outcome];
    }
    QStringList counts;
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it) {
        counts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    }
    qInfo("seed %u, %s: %d of %d killed while the bytes were written; %s", seed, qPrintable(route), midWrite, kRuns,
        qPrintable(counts.join(QStringLiteral("; "))));
}

void TestSaveCrash::stoppedInPlaceKeepsCopy_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("beside"); // the copy goes beside the file, or to the program's folder
    QTest::newRow("hard-linked name: beside the file") << QStringLiteral("hard link") << true;
    QTest::newRow("read-only folder: the program's folder") << QStringLiteral("read-only folder") << false;
}

// The program ends halfway through writing in place: the copy of the old bytes is there, the
// user's alone, and a later start finds it and can remove it.
void TestSaveCrash::stoppedInPlaceKeepsCopy()
{
    QFETCH(QString, route);
    QFETCH(bool, beside);
    prepareRoute(route);
    const qsizetype half = m_new.size() / 2 / kPiece * kPiece;
    SaveChild child;
    child.start(m_path, m_new, m_asNobody, half);
    QCOMPARE(child.finish().written, half);
    QVERIFY(readAll(m_path) != m_old && readAll(m_path) != m_new);
    const QList<KeptCopy> kept = keptCopies();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].document, m_path);
    QCOMPARE(readAll(kept[0].copy), m_old);
    const QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME")) + QStringLiteral("/vellumark");
    QCOMPARE(kept[0].copy.startsWith(m_folder + QLatin1Char('/')), beside);
    QCOMPARE(kept[0].copy.startsWith(state + QLatin1Char('/')), !beside);
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(kept[0].copy).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(::stat(QFile::encodeName(state).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    forgetKeptCopy(kept[0], true);
    QVERIFY(keptCopies().isEmpty());
    QCOMPARE(entries(state), QStringList());
}

// A new-bytes file that no living process holds is a killed save's: the next save in its folder
// removes it, and leaves alone one that is being written and files that are not the program's.
void TestSaveCrash::leftoversOfKilledSavesRemoved()
{
    const QString path = m_dir->filePath(QStringLiteral("page.html"));
    writeAll(path, "old\n");
    const QString dead = m_dir->filePath(QStringLiteral(".page.html.vellumark-new-1x2y"));
    const QString other = m_dir->filePath(QStringLiteral(".other.css.vellumark-new-zz"));
    writeAll(dead, "half of it");
    writeAll(other, "half of another");
    const QStringList kept
        = { QStringLiteral(".page.html.bak"), QStringLiteral("page.html.vellumark-new-1"), QStringLiteral("state") };
    for (const QString &name : kept.mid(0, 2)) {
        writeAll(m_dir->filePath(name), "the user's");
    }
    const QByteArray living = QFile::encodeName(m_dir->filePath(QStringLiteral(".page.html.vellumark-new-live")));
    const Descriptor held(makeLockedFile(living, 0600));
    QVERIFY(held.get() >= 0);
    writeDocumentFile(path, [](const ByteSink &sink) { sink("new\n"); });
    QCOMPARE(readAll(path), QByteArray("new\n"));
    QStringList expected = kept + QStringList { QStringLiteral(".page.html.vellumark-new-live"), "page.html" };
    expected.sort();
    QCOMPARE(entries(m_dir->path()), expected);
}

void TestSaveCrash::copyOfferedAtStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Open Copy") << QStringLiteral("Open Copy");
    QTest::newRow("Keep Copy") << QStringLiteral("Keep Copy");
    QTest::newRow("Delete Copy") << QStringLiteral("Delete Copy");
}

// The next start names the file and its copy; the answer opens the copy, keeps it or removes it.
void TestSaveCrash::copyOfferedAtStart()
{
    QFETCH(QString, answer);
    prepareRoute(QStringLiteral("hard link"));
    SaveChild child;
    child.start(m_path, m_new, false, kPiece);
    child.finish();
    QList<KeptCopy> before = keptCopies();
    QCOMPARE(before.size(), 1);
    const QString copy = before[0].copy;
    before.clear(); // lets go of it, as a program that ends does
    QVERIFY(m_app.start());
    m_app.prompts().choices << answer;
    offerKeptCopies();
    QCOMPARE(m_app.prompts().questions.size(), 1);
    const QString question = m_app.prompts().questions[0];
    QVERIFY2(question.contains(QStringLiteral("saving \"") + m_path
                 + QStringLiteral("\", so that file may hold "
                                  "neither its old nor its new")),
        qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("kept in \"") + copy + QLatin1Char('"')), qPrintable(question));
    QCOMPARE(m_app.tabs()->count(), answer == QStringLiteral("Open Copy") ? 2 : 1);
    if (answer == QStringLiteral("Open Copy")) {
        QCOMPARE(m_app.editor()->bytes(), m_old);
        QCOMPARE(m_app.editor()->document()->filePath(), copy);
    }
    QCOMPARE(keptCopies().size(), answer == QStringLiteral("Keep Copy") ? 1 : 0);
    QCOMPARE(QFile::exists(copy), answer != QStringLiteral("Delete Copy"));
    QCOMPARE(readAll(m_path).left(kPiece), m_new.left(kPiece));
}

QTEST_MAIN(TestSaveCrash)
#include "tst_savecrash.moc"
