#pragma once

#include "core/doctype.h"
#include "core/problems.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class NuCheck;
class QProcess;
class QTimer;

// What checking one document found.
struct ValidationReport {
    ValidationPlan plan;
    CheckSummary summary; // which checker looked at it (none: `summary.missing` says why)
    QList<Problem> problems; // in line order, lines as the editor counts them
    int tabWidth = 1; // how the checker counted columns (see columnOffset)
    QString stopped; // why the check ended without a report (a limit reached, the checker failed)
};

// The bounds a check runs within: the checker program's address space and processor time (the
// operating system ends it past them), and the time the editor waits for its report.
struct CheckerLimits {
    qint64 memoryBytes = 0;
    int processorSeconds = 0;
    int waitSeconds = 0;
};

// The bounds for a document of `size` bytes: room for the largest pages, none for a blow-up.
CheckerLimits checkerLimits(qsizetype size);

// The checker program (vellumark-check) beside the editor's own program; from the build folder,
// the one built there.
QString checkerProgram();

// Runs each check off the user-interface thread with its own copy of the bytes, so typing goes on
// while a large document is checked and nothing a checker does reaches the editor. HTML5 pages and
// style sheets go to the Nu Html Checker's resident service (HTML5 pages to HTML Tidy where Java
// or the jar is missing, the report saying so); PHP documents to `php -l`; the rest to the checker
// program, each run in a process of its own (a process group of its own) under the limits. A new
// run, cancel() or the runner's end kills the checker program at once (and whatever it started),
// or drops the request to the service; a dropped run's report never comes. A service that gives
// no report in time is stopped, and the next check starts a new one.
class ValidationRunner : public QObject
{
    Q_OBJECT

public:
    explicit ValidationRunner(QObject *parent = nullptr);
    ~ValidationRunner() override;

    // Throws OsError when the checker program cannot be started.
    void start(const QByteArray &bytes, const ValidationPlan &plan);
    void cancel();
    bool isRunning() const;
    // Whether the check under way waits for the Nu Html Checker's service to start first.
    bool isStartingService() const { return m_startingService; }
    // The process id of the checker under way (for the Nu Html Checker, its service's), 0 when none.
    qint64 checkerId() const;

    // Another program and fixed limits in place of checkerProgram() and checkerLimits().
    void setChecker(const QString &program, const std::optional<CheckerLimits> &limits);

Q_SIGNALS:
    // On the runner's thread, once for each run that was neither cancelled nor replaced.
    void finished(const ValidationReport &report);

private:
    enum class Program { Checker, Php };
    void startProgram(const QString &program, const QStringList &arguments, Program kind, const QByteArray &bytes);
    void startNu(const QByteArray &input, bool css);
    void finishLater(const QString &missing);
    void checkerEnded();
    ValidationReport programReport(QProcess *process) const;
    void nuDone(const QList<Problem> &problems, const QString &failure);
    void deadlinePassed();
    void stop(const QString &why);

    QString m_program;
    std::optional<CheckerLimits> m_fixedLimits;
    QProcess *m_process = nullptr;
    Program m_kind = Program::Checker;
    NuCheck *m_nuCheck = nullptr;
    QTimer *m_deadline;
    ValidationPlan m_plan;
    CheckSummary m_summary;
    CheckerLimits m_limits;
    qint64 m_lineCount = 1;
    bool m_startingService = false;
};
