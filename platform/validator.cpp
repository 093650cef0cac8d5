/*
 * Runs a document check in a separate process and turns however it ends into one ValidationReport.
 * start() launches the program under resource limits, feeds it the bytes on standard input and
 * arms a timer; the run then ends in checkerEnded() when the process exits, or in stop() when the
 * timer fires. Both clear m_process before they emit finished, so a receiver may start the next
 * run from its slot. cancel() is the silent way out, used by a new start, by stop() and by the
 * destructor.
 */
#include "platform/validator.h"

#include "platform/builtchecker.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
constexpr qint64 kMiB = 1024 * 1024;

// Runs in the checker's process before the program starts, so only calls that are safe there.
void enterLimits(const CheckerLimits &limits)
{
    // A process group of its own, killed as one, and gone with the editor however the editor ends.
    setsid();
    // The setting survives the exec that follows. The kernel sends the signal when the thread that
    // started the checker ends, so that thread must outlive the check.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#ifndef __SANITIZE_ADDRESS__
    // A checker built with AddressSanitizer reserves terabytes of address space for its shadow
    // memory and cannot start under this limit; that build runs without it.
    const rlimit memory { static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes) };
    setrlimit(RLIMIT_AS, &memory);
#endif
    // Past the first bound SIGXCPU ends it; should it be caught, SIGKILL a second later.
    const rlimit processor { static_cast<rlim_t>(limits.processorSeconds),
        static_cast<rlim_t>(limits.processorSeconds) + 1 };
    setrlimit(RLIMIT_CPU, &processor);
    // SIGXCPU dumps core by default, which for a checker grown to its limit could be a very large
    // file.
    const rlimit noCoreFile { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCoreFile);
}

// Kills the checker and everything it started, then lets its process go.
void killChecker(QProcess *process)
{
    // Deleting a running QProcess ends it and may emit finished; disconnected first, it cannot
    // reach checkerEnded() for a run that was given up.
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    // setsid() made the checker's process id its group's number too, and a negative id signals the
    // whole group. The test for 0 matters: kill(0) would hit the editor's own group.
    if (const qint64 id = process->processId(); id > 0) {
        ::kill(-static_cast<pid_t>(id), SIGKILL);
    }
    delete process;
}
} // namespace

CheckerLimits checkerLimits(qsizetype size)
{
    // Whole mebibytes, rounded down. A document of 10 MiB gets 1024 + 400 = 1424 MiB of memory, 30
    // + 30 = 60 s of processor time and 90 s of waiting; one below 1 MiB gets 30 s and 60 s.
    const qint64 megabytes = size / kMiB;
    CheckerLimits limits;
    limits.memoryBytes = 1024 * kMiB + 40 * static_cast<qint64>(size);
    limits.processorSeconds = static_cast<int>(30 + 3 * megabytes);
    limits.waitSeconds = limits.processorSeconds + 30;
    return limits;
}

QString checkerProgram()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/vellumark-check");
    // A checker beside the program wins even in the build folder. Elsewhere its path is returned
    // though nothing is there, and start() then throws.
    if (!QFileInfo::exists(beside) && dir.startsWith(QStringLiteral(VELLUMARK_BUILD_FOLDER))) {
        return QStringLiteral(VELLUMARK_BUILT_CHECKER);
    }
    return beside;
}

ValidationRunner::ValidationRunner(QObject *parent)
    : QObject(parent)
    , m_program(checkerProgram())
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this,
        [this] { stop(tr("The check stopped: no report came within %1 s.").arg(m_limits.waitSeconds)); });
}

ValidationRunner::~ValidationRunner()
{
    // The QProcess child would otherwise be deleted by QObject, which kills the checker alone and
    // not what it started.
    cancel();
}

void ValidationRunner::setChecker(const QString &program, const std::optional<CheckerLimits> &limits)
{
    m_program = program;
    // Without a value, each run's limits follow from the document's size again. A run under way
    // keeps the limits it began with.
    m_fixedLimits = limits;
}

qint64 ValidationRunner::checkerId() const
{
    return m_process ? m_process->processId() : 0;
}

void ValidationRunner::start(const QByteArray &bytes, const ValidationPlan &plan)
{
    cancel();
    const CheckerLimits limits = m_fixedLimits.value_or(checkerLimits(bytes.size()));
    auto *process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments({ plan.method == ValidationMethod::XmlDtd ? QStringLiteral("xml") : QStringLiteral("html") });
    process->setChildProcessModifier([limits] { enterLimits(limits); });
    process->start();
    // Waits without a time limit until the program runs or has failed to. On failure m_process is
    // still null from cancel(), so the runner counts as idle when the exception leaves.
    if (!process->waitForStarted(-1)) {
        const QString reason = process->errorString();
        delete process;
        throw OsError(tr("The checker %1 could not be started: %2").arg(m_program, reason));
    }
    connect(process, &QProcess::finished, this, &ValidationRunner::checkerEnded);
    // QProcess queues the bytes and passes them on from the event loop, so a large document does
    // not hold up the caller. The channel closes once they are all written, which gives the
    // checker its end of input.
    process->write(bytes);
    process->closeWriteChannel();
    m_process = process;
    m_plan = plan;
    m_limits = limits;
    m_deadline->start(limits.waitSeconds * 1000);
}

void ValidationRunner::cancel()
{
    m_deadline->stop();
    if (QProcess *process = std::exchange(m_process, nullptr)) {
        killChecker(process);
    }
}

// Kills the checker and reports why there are no results.
void ValidationRunner::stop(const QString &why)
{
    // m_plan outlives the cancel, so the report still names the plan that was being checked.
    cancel();
    ValidationReport result;
    result.plan = m_plan;
    result.stopped = why;
    emit finished(result);
}

void ValidationRunner::checkerEnded()
{
    m_deadline->stop();
    QProcess *process = std::exchange(m_process, nullptr);
    // This slot runs inside a signal of the process, so the object may only be deleted later; its
    // output is still read below.
    process->deleteLater();
    ValidationReport result;
    result.plan = m_plan;
    const bool crashed = process->exitStatus() == QProcess::CrashExit;
    // After a crash this is the number of the signal that ended the checker, not an exit code.
    const int code = process->exitCode();
    const std::optional<CheckerReport> report
        = !crashed && code == 0 ? decodeReport(process->readAllStandardOutput()) : std::nullopt;
    if (report) {
        result.dtdFound = report->dtdFound;
        result.tabWidth = report->tabWidth;
        result.problems = report->problems;
    } else if (!crashed && code == 0) {
        result.stopped = tr("The check failed: the checker's report could not be read.");
    } else if (crashed && (code == SIGXCPU || code == SIGKILL)) {
        // SIGKILL counts here because the hard processor limit sends it a second after SIGXCPU.
        // The runner's own kills never arrive, since killChecker disconnects first.
        result.stopped
            = tr("The check stopped: it needed more than %1 s of processor time.").arg(m_limits.processorSeconds);
    } else if (!crashed && code == kCheckerOutOfMemory) {
        result.stopped = tr("The check stopped: it needed more than %1 MB of memory.").arg(m_limits.memoryBytes / kMiB);
    } else {
        const QString how = crashed ? tr("signal %1 (%2)").arg(code).arg(QString::fromLocal8Bit(strsignal(code)))
                                    : tr("exit code %1").arg(code);
        result.stopped = tr("The check failed: the checker ended with %1. %2")
                             .arg(how, QString::fromLocal8Bit(process->readAllStandardError()).trimmed());
    }
    emit finished(result);
}
