#include "platform/validator.h"

#include "core/checkerreports.h"
#include "platform/builtchecker.h"
#include "platform/checkertools.h"
#include "platform/errors.h"
#include "platform/nuservice.h"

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
    connect(m_deadline, &QTimer::timeout, this, &ValidationRunner::deadlinePassed);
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

bool ValidationRunner::isRunning() const
{
    return m_deadline->isActive();
}

qint64 ValidationRunner::checkerId() const
{
    if (m_nuCheck) {
        return NuService::instance()->processId();
    }
    return m_process ? m_process->processId() : 0;
}

void ValidationRunner::start(const QByteArray &bytes, const ValidationPlan &plan)
{
    cancel();
    m_startingService = false;
    m_plan = plan;
    m_summary = CheckSummary();
    m_limits = m_fixedLimits.value_or(checkerLimits(bytes.size()));
    // The text as the checkers count its lines (each lone CR an LF), made once for the count and the
    // service.
    const QByteArray input = checkerInput(bytes);
    m_lineCount = input.count('\n') + 1;
    const QString nuLacks
        = plan.method == ValidationMethod::Html5 || plan.method == ValidationMethod::Css ? nuMissing() : QString();
    switch (plan.method) {
    case ValidationMethod::Html5:
    case ValidationMethod::Css:
        if (nuLacks.isEmpty()) {
            startNu(input, plan.method == ValidationMethod::Css);
        } else if (plan.method == ValidationMethod::Css) {
            finishLater(nuLacks);
        } else {
            m_summary.missing = nuLacks;
            startProgram(m_program, { QStringLiteral("html") }, Program::Checker, bytes);
        }
        break;
    case ValidationMethod::Php:
        if (const QString php = findTool(QStringLiteral("php")); !php.isEmpty()) {
            // No php.ini, and the messages on the error output alone, in one form.
            startProgram(php,
                { QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("display_errors=stderr"),
                    QStringLiteral("-d"), QStringLiteral("log_errors=0"), QStringLiteral("-l") },
                Program::Php, bytes);
        } else {
            finishLater(tr("no php program was found; apt-get install php-cli brings it"));
        }
        break;
    case ValidationMethod::TidyRules:
    case ValidationMethod::XmlDtd:
        startProgram(m_program,
            { plan.method == ValidationMethod::XmlDtd ? QStringLiteral("xml") : QStringLiteral("html") },
            Program::Checker, bytes);
        break;
    }
}

// Runs `program` on the bytes under the limits; throws OsError when it cannot be started.
void ValidationRunner::startProgram(
    const QString &program, const QStringList &arguments, Program kind, const QByteArray &bytes)
{
    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    const CheckerLimits limits = m_limits;
    process->setChildProcessModifier([limits] { enterLimits(limits); });
    process->start();
    if (!process->waitForStarted(-1)) {
        const QString reason = process->errorString();
        delete process;
        throw OsError(tr("The checker %1 could not be started: %2").arg(program, reason));
    }
    connect(process, &QProcess::finished, this, &ValidationRunner::checkerEnded);
    process->write(bytes);
    process->closeWriteChannel();
    m_process = process;
    m_kind = kind;
    m_summary.checker = kind == Program::Php        ? Checker::Php
        : m_plan.method == ValidationMethod::XmlDtd ? Checker::Libxml2
                                                    : Checker::Tidy;
    m_deadline->start(limits.waitSeconds * 1000);
}

// The service's check of `input` (the text as the checkers read it), which may first have to wait
// for the service to start.
void ValidationRunner::startNu(const QByteArray &input, bool css)
{
    NuService *service = NuService::instance();
    // The first check waits for the service's start as well.
    m_startingService = service->port() == 0;
    const int starting = m_startingService ? m_limits.waitSeconds : 0;
    m_nuCheck = service->check(input, css, this);
    connect(m_nuCheck, &NuCheck::done, this, &ValidationRunner::nuDone);
    m_summary.checker = Checker::Nu;
    m_deadline->start((m_limits.waitSeconds + starting) * 1000);
}

// No checker for the document: the report, which says why, comes from the event loop like any other.
void ValidationRunner::finishLater(const QString &missing)
{
    m_summary.missing = missing;
    m_nuCheck = nullptr;
    m_deadline->start(0);
}

void ValidationRunner::cancel()
{
    m_deadline->stop();
    delete std::exchange(m_nuCheck, nullptr);
    if (QProcess *process = std::exchange(m_process, nullptr)) {
        killChecker(process);
    }
}

void ValidationRunner::deadlinePassed()
{
    if (!m_process && !m_nuCheck) {
        ValidationReport result;
        result.plan = m_plan;
        result.summary = m_summary;
        emit finished(result);
        return;
    }
    const QString late = tr("The check stopped: no report came within %1 s.").arg(m_deadline->interval() / 1000);
    if (m_nuCheck) {
        const QString why = late + tr(" The Nu Html Checker was stopped; the next F7 starts it again.");
        delete std::exchange(m_nuCheck, nullptr);
        NuService::instance()->stop(why);
        stop(why);
    } else {
        stop(late);
    }
}

// Kills the checker and reports why there are no results.
void ValidationRunner::stop(const QString &why)
{
    cancel();
    ValidationReport result;
    result.plan = m_plan;
    result.summary = m_summary;
    result.stopped = why;
    emit finished(result);
}

void ValidationRunner::nuDone(const QList<Problem> &problems, const QString &failure)
{
    m_deadline->stop();
    m_nuCheck->deleteLater();
    m_nuCheck = nullptr;
    ValidationReport result;
    result.plan = m_plan;
    result.summary = m_summary;
    result.stopped = failure;
    result.problems = orderProblems(problems, m_lineCount);
    emit finished(result);
}

void ValidationRunner::checkerEnded()
{
    m_deadline->stop();
    QProcess *process = std::exchange(m_process, nullptr);
    process->deleteLater();
    emit finished(programReport(process));
}

// What the ended checker program or php -l reported.
ValidationReport ValidationRunner::programReport(QProcess *process) const
{
    ValidationReport result;
    result.plan = m_plan;
    result.summary = m_summary;
    const bool crashed = process->exitStatus() == QProcess::CrashExit;
    const int code = process->exitCode();
    if (m_kind == Program::Php && !crashed) {
        const QByteArray said = process->readAllStandardError();
        result.problems = orderProblems(parsePhpLint(said), m_lineCount);
        if (code != 0 && result.problems.isEmpty()) {
            result.stopped = tr("The check failed: php ended with exit code %1. %2")
                                 .arg(code)
                                 .arg(QString::fromLocal8Bit(said).trimmed());
        }
        return result;
    }
    const std::optional<CheckerReport> report
        = !crashed && code == 0 ? decodeReport(process->readAllStandardOutput()) : std::nullopt;
    if (report) {
        result.summary.dtdFound = report->dtdFound;
        result.tabWidth = report->tabWidth;
        result.problems = report->problems;
    } else if (!crashed && code == 0) {
        result.stopped = tr("The check failed: the checker's report could not be read.");
    } else if (crashed && (code == SIGXCPU || code == SIGKILL)) {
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
    return result;
}
