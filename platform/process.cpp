#include "platform/process.h"

#include "core/filename.h"
#include "platform/errors.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{
constexpr qsizetype kErrorOutputShown = 4096;

// Waits, without blocking, for one started program to end; the program is left running when
// this goes first.
class ProgramWatch : public QObject
{
public:
    ProgramWatch(QObject *context, const QString &program, pid_t pid, int errorOutput,
        const std::function<void(const QString &)> &failed)
        : QObject(context)
        , m_program(program)
        , m_pid(pid)
        , m_errorOutput(errorOutput)
        , m_failed(failed)
    {
        m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (m_pidFd >= 0) {
            auto *notifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &ProgramWatch::poll);
        } else {
            // A system without process descriptors: look now and then.
            auto *timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &ProgramWatch::poll);
            timer->start(100);
        }
    }
    ~ProgramWatch() override
    {
        if (m_pidFd >= 0) {
            ::close(m_pidFd);
        }
        ::close(m_errorOutput);
    }

private:
    void poll()
    {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            return;
        }
        // The watch ends before anything is reported: the report may show a modal window, whose
        // event loop would otherwise let the notifier reach this watch again while it is going.
        for (QObject *child : children()) {
            child->disconnect(this);
        }
        deleteLater();
        if (done == m_pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            QMetaObject::invokeMethod(
                parent(), [failed = m_failed, message = failure(status)] { failed(message); }, Qt::QueuedConnection);
        }
    }

    QString failure(int status) const
    {
        QString message = QStringLiteral("\"") + m_program + QStringLiteral("\" ");
        if (WIFEXITED(status)) {
            message += QStringLiteral("failed with exit code %1").arg(WEXITSTATUS(status));
        } else {
            message += QStringLiteral("was ended by signal %1 (%2)")
                           .arg(WTERMSIG(status))
                           .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
        }
        QByteArray said(kErrorOutputShown, Qt::Uninitialized);
        const ssize_t n = ::pread(m_errorOutput, said.data(), static_cast<size_t>(said.size()), 0);
        said.truncate(std::max<ssize_t>(n, 0));
        said = said.trimmed();
        if (said.isEmpty()) {
            return message + QLatin1Char('.');
        }
        return message + QStringLiteral(":\n") + QString::fromLocal8Bit(said);
    }

    QString m_program;
    pid_t m_pid;
    int m_pidFd = -1;
    int m_errorOutput;
    std::function<void(const QString &)> m_failed;
};

class SpawnSettings
{
public:
    explicit SpawnSettings(int errorOutput)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errorOutput, 2);
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        // Signals this program ignores (a file grown past the size limit) are the child's to decide.
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(
            &attributes, static_cast<short>(POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings &) = delete;
    SpawnSettings &operator=(const SpawnSettings &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};
}

void startProgram(const QString &program, const QStringList &arguments, QObject *context,
    const std::function<void(const QString &message)> &failed)
{
    auto cannot = [&program](int error) {
        return OsError(QStringLiteral("Cannot start \"") + program + QStringLiteral("\": ") + systemReason(error));
    };
    // The program's error output goes to a file in memory, which nobody can stop reading: a
    // browser it starts may go on writing there long after it has ended.
    const int errorOutput = memfd_create("program-errors", MFD_CLOEXEC);
    if (errorOutput < 0) {
        throw cannot(errno);
    }
    QList<QByteArray> bytes { encodeFileName(program) };
    for (const QString &argument : arguments) {
        bytes << encodeFileName(argument);
    }
    std::vector<char *> argv;
    for (QByteArray &b : bytes) {
        argv.push_back(b.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = [&] {
        SpawnSettings settings(errorOutput);
        return posix_spawnp(&pid, argv.front(), &settings.actions, &settings.attributes, argv.data(), environ);
    }();
    if (error != 0) {
        ::close(errorOutput);
        throw cannot(error);
    }
    new ProgramWatch(context, program, pid, errorOutput, failed);
}
