/*
 * Checks documents by posting them to a Java service that runs beside the program and is started
 * by the first check. A check made before the service listens waits in m_checks; a timer looks for
 * the listening port under /proc and then sends those waiting. An answer is parsed and reported
 * through NuCheck::finish, which lets just the first result through, so a reply, a late failure
 * and the end of the process may come in either order. When the process ends or is stopped, the
 * port and process are reset and the checks not yet done are failed.
 */
#include "platform/nuservice.h"

#include "core/checkerreports.h"
#include "platform/checkertools.h"
#include "platform/localhttp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
constexpr int kPortSearchMs = 50;
constexpr int kOutputKept = 4096;
constexpr int kLateEndMs = 1000;
constexpr qint64 kMaxDocument = 1LL << 30;

// What the JVM may do: everything a checker needs but open a connection or look up a name other
// than its own listening socket's, so that nothing reaches the network.
const char kPolicy[] = R"(grant {
  permission java.io.FilePermission "<<ALL FILES>>", "read,write,delete,execute,readlink";
  permission java.io.SerializablePermission "*";
  permission java.lang.reflect.ReflectPermission "*";
  permission java.lang.RuntimePermission "*";
  permission java.net.NetPermission "*";
  permission java.net.SocketPermission "localhost:0-", "listen,resolve";
  permission java.net.SocketPermission "127.0.0.1:0-", "accept";
  permission java.security.SecurityPermission "*";
  permission java.util.PropertyPermission "*", "read,write";
  permission java.util.logging.LoggingPermission "control";
  permission java.lang.management.ManagementPermission "control";
  permission java.lang.management.ManagementPermission "monitor";
  permission javax.management.MBeanPermission "*", "*";
  permission javax.management.MBeanServerPermission "*";
  permission javax.management.MBeanTrustPermission "*";
  permission javax.net.ssl.SSLPermission "*";
  permission javax.security.auth.AuthPermission "*";
  permission java.nio.file.LinkPermission "hard";
  permission java.nio.file.LinkPermission "symbolic";
};
)";

// Runs in the service's process before Java starts: a process group of its own, killed as one,
// and gone with the editor however the editor ends.
void enterServiceProcess()
{
    // The new session makes the child leader of a process group whose id is its own process id,
    // which is what lets stop() kill the whole group by the negated id. This runs between fork and
    // exec, so it should stay at plain system calls.
    setsid();
    // The setting survives exec. The kernel sends the signal when the thread that started the
    // child ends, so the service must be started from a thread that lasts.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCoreFile { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCoreFile);
}

// The socket inodes among the process's open files.
QSet<QByteArray> socketInodes(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    // The links point at names like "socket:[12345]", which are not paths to existing files; QDir
    // lists such broken links under the System filter.
    const QStringList fds = QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        char target[64];
        // readlink writes no closing NUL and returns -1 on failure, so the text is built from the
        // length, and a descriptor closed meanwhile gives an empty one.
        const ssize_t length = readlink(QFile::encodeName(folder + u'/' + fd).constData(), target, sizeof target - 1);
        const QByteArray link(target, length > 0 ? length : 0);
        if (link.startsWith("socket:[")) {
            // "socket:[12345]" has 14 characters: 8 are skipped and 14 - 9 = 5 taken, which leaves
            // "12345".
            inodes.insert(link.mid(8, link.size() - 9));
        }
    }
    return inodes;
}

// The TCP port on which the process listens, 0 while it listens on none.
quint16 listeningPort(qint64 pid)
{
    // The tables below list the sockets of the whole network namespace, not just this process's,
    // so a line counts only if its inode is among these.
    const QSet<QByteArray> inodes = socketInodes(pid);
    // A Java socket may be an IPv6 one even when bound to an IPv4 address, and is then found in
    // tcp6.
    for (const char *table : { "tcp", "tcp6" }) {
        QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid).arg(QLatin1String(table)));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // "sl local_address rem_address st ... inode": 0A is a listening socket.
            if (fields.size() > 9 && fields.at(3) == "0A" && inodes.contains(fields.at(9))) {
                // The port is the hexadecimal number after the last colon: "0100007F:1F90" gives
                // 0x1F90 = 8080.
                return fields.at(1).mid(fields.at(1).lastIndexOf(':') + 1).toUShort(nullptr, 16);
            }
        }
    }
    return 0;
}

QString endedHow(const QProcess *process)
{
    // On Unix, QProcess gives the signal's number as the exit code of a process that a signal
    // ended.
    if (process->exitStatus() == QProcess::CrashExit) {
        const int signal = process->exitCode();
        return QStringLiteral("signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(strsignal(signal)));
    }
    return QStringLiteral("exit code %1").arg(process->exitCode());
}
} // namespace

NuCheck::NuCheck(QByteArray bytes, bool css, QObject *parent)
    : QObject(parent)
    , m_bytes(std::move(bytes))
    , m_css(css)
{
}

// Later calls do nothing, so callers need not know whether the check has already reported. The
// bytes are let go before the signal, and no member is touched after it, since a slot may delete
// the check.
void NuCheck::finish(const QList<Problem> &problems, const QString &failure)
{
    if (!m_done) {
        m_done = true;
        m_bytes.clear();
        emit done(problems, failure);
    }
}

NuService *NuService::instance()
{
    // The pointer turns null when the application object deletes its child, so it is not left
    // dangling.
    static QPointer<NuService> service;
    if (!service) {
        service = new NuService(QCoreApplication::instance());
    }
    return service;
}

NuService::NuService(QObject *parent)
    : QObject(parent)
    , m_portSearch(new QTimer(this))
{
    m_portSearch->setInterval(kPortSearchMs);
    connect(m_portSearch, &QTimer::timeout, this, &NuService::findPort);
}

NuService::~NuService()
{
    // The checks still waiting belong to objects that are going too: nothing is reported to them.
    m_checks.clear();
    stop(QString());
}

qint64 NuService::processId() const
{
    return m_process ? m_process->processId() : 0;
}

NuCheck *NuService::check(const QByteArray &bytes, bool css, QObject *parent)
{
    // Checks that were answered or deleted stay in the list until this clears them out at the next
    // check.
    m_checks.removeIf([](const QPointer<NuCheck> &c) { return !c || c->m_done; });
    auto *check = new NuCheck(bytes, css, parent);
    m_checks << check;
    // With a port the check goes out now; with a process but no port it waits for findPort(). With
    // neither, a start is tried, and if that fails the check is still returned and hears of it
    // from the event loop.
    if (m_port) {
        send(check);
    } else if (!m_process) {
        startService();
    }
    return check;
}

// Starts the JVM with the service; the checks wait until it listens.
void NuService::startService()
{
    // Replacing the old folder object deletes the folder of an earlier start. The new one must
    // outlive the start, as Java reads the policy from it.
    m_policyDir = std::make_unique<QTemporaryDir>();
    const QString policy = m_policyDir->filePath(QStringLiteral("offline.policy"));
    QFile file(policy);
    if (!m_policyDir->isValid() || !file.open(QIODevice::WriteOnly) || file.write(kPolicy) < 0) {
        failLater(QStringLiteral("The check failed: the Nu Html Checker's settings could not be written: %1")
                      .arg(file.errorString()));
        return;
    }
    file.close();
    m_output.clear();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setProgram(findTool(QStringLiteral("java")));
    // The double "==" makes this policy the sole one instead of an addition to Java's own. Running
    // out of memory ends the JVM, so serviceEnded() reports it. The last argument, 0, is the port,
    // which lets the system pick a free one.
    m_process->setArguments({ QStringLiteral("-Xmx2g"), QStringLiteral("-XX:+ExitOnOutOfMemoryError"),
        QStringLiteral("-Djava.security.manager"), QStringLiteral("-Djava.security.policy==") + policy,
        QStringLiteral("-Dnu.validator.servlet.bind-address=127.0.0.1"),
        QStringLiteral("-Dnu.validator.servlet.max-file-size=%1").arg(kMaxDocument), QStringLiteral("-cp"), nuJar(),
        QStringLiteral("nu.validator.servlet.Main"), QStringLiteral("0") });
    m_process->setChildProcessModifier(enterServiceProcess);
    // Reading as output comes also keeps the pipe from filling up, which would block the JVM. Just
    // the last 4096 bytes are kept.
    connect(m_process, &QProcess::readyRead, this,
        [this] { m_output = QByteArray(m_output + m_process->readAll()).right(kOutputKept); });
    connect(m_process, &QProcess::finished, this, &NuService::serviceEnded);
    m_process->start();
    // Waits without a time limit until the program runs or has failed to. On failure m_process
    // goes back to null, so that the next check tries a start again.
    if (!m_process->waitForStarted(-1)) {
        const QString reason = m_process->errorString();
        delete std::exchange(m_process, nullptr);
        failLater(
            QStringLiteral("The check failed: Java could not be started for the Nu Html Checker: %1").arg(reason));
        return;
    }
    m_portSearch->start();
}

void NuService::findPort()
{
    // Stays 0 while the JVM is still starting, and the timer then asks again after 50 ms.
    m_port = m_process ? listeningPort(m_process->processId()) : 0;
    if (m_port) {
        m_portSearch->stop();
        const QList<QPointer<NuCheck>> waiting = m_checks;
        for (const QPointer<NuCheck> &check : waiting) {
            if (check && !check->m_sent) {
                send(check);
            }
        }
    }
}

void NuService::send(NuCheck *check)
{
    // The bare pointer in the callback relies on `check` also being the request's context: once it
    // is deleted, the callback is not run.
    check->m_sent = true;
    // Deleting the check drops its request.
    postToLocalService(m_port, QStringLiteral("/?out=json"),
        check->m_css ? QByteArrayLiteral("text/css; charset=utf-8") : QByteArrayLiteral("text/html; charset=utf-8"),
        check->m_bytes, check, [check](const QByteArray &body, const QString &error) { replied(check, body, error); });
}

void NuService::replied(NuCheck *check, const QByteArray &body, const QString &error)
{
    if (error.isEmpty()) {
        // An empty list with an empty failure means that nothing was found; a report that cannot
        // be parsed gives a failure text instead.
        const std::optional<QList<Problem>> problems = parseNuReport(body);
        check->finish(problems.value_or(QList<Problem>()),
            problems ? QString() : QStringLiteral("The check failed: the Nu Html Checker's report could not be read."));
        return;
    }
    // A service that died drops its connections first: its end, which comes a moment later,
    // gives the reason.
    QTimer::singleShot(kLateEndMs, check, [check, error] {
        // Has no effect if serviceEnded() finished the check within the second. The check is the
        // timer's context, so deleting it cancels the call.
        check->finish({}, QStringLiteral("The check failed: the Nu Html Checker did not answer: %1").arg(error));
    });
}

// The exit status and the remaining output are read before the process is let go. The members are
// reset before failAll(), so a slot that asks for a new check at once starts a new service.
void NuService::serviceEnded()
{
    const QString how = endedHow(m_process);
    // A JVM that ends by itself says why in its last line; a killed one was cut off anywhere.
    const QString said = QString::fromLocal8Bit(m_output + m_process->readAll()).trimmed();
    // Without a line break lastIndexOf gives -1, and mid(0) takes the whole text.
    const QString last
        = m_process->exitStatus() == QProcess::NormalExit ? said.mid(said.lastIndexOf(u'\n') + 1) : QString();
    m_process->deleteLater();
    m_process = nullptr;
    m_port = 0;
    m_portSearch->stop();
    failAll(QStringLiteral("The check failed: the Nu Html Checker ended with %1%2; the next F7 starts it again.")
                .arg(how, last.isEmpty() ? QString() : QStringLiteral(" (") + last + u')'));
}

void NuService::stop(const QString &why)
{
    m_portSearch->stop();
    m_port = 0;
    if (QProcess *process = std::exchange(m_process, nullptr)) {
        // Without this, the wait below would run serviceEnded(), which would report its own reason
        // in place of `why` and let go of the process deleted here.
        disconnect(process, nullptr, this, nullptr);
        // The id is 0 when no process runs, and kill() with 0 would signal the editor's own
        // process group.
        if (const qint64 id = process->processId(); id > 0) {
            ::kill(-static_cast<pid_t>(id), SIGKILL);
        }
        process->waitForFinished(-1);
        delete process;
    }
    failAll(why);
}

// The checks hear of a failure to start from the event loop, once whoever asked for them listens.
void NuService::failLater(const QString &why)
{
    QTimer::singleShot(0, this, [this, why] { failAll(why); });
}

void NuService::failAll(const QString &why)
{
    // The list is emptied first, so checks that slots add while this runs are kept and not failed.
    // A slot may also delete other checks, hence the test of each pointer.
    const QList<QPointer<NuCheck>> checks = std::exchange(m_checks, {});
    for (const QPointer<NuCheck> &check : checks) {
        if (check) {
            check->finish({}, why);
        }
    }
}
