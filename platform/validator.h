#pragma once

#include "core/doctype.h"
#include "core/problems.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QProcess;
class QTimer;

// What checking one document found.
struct ValidationReport {
    ValidationPlan plan;
    bool dtdFound = false; // for an XML document type: validated against its DTD, not only parsed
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

// Runs each check in a checker program of its own (a process group of its own), under the limits,
// with its own copy of the bytes: typing goes on while a large document is checked, and nothing
// the checking libraries do reaches the editor. A new run, cancel() or the runner's end kills the
// checker at once (and whatever it started); a killed run's report never comes.
class ValidationRunner : public QObject
{
    Q_OBJECT

public:
    explicit ValidationRunner(QObject *parent = nullptr);
    ~ValidationRunner() override;

    // Throws OsError when the checker program cannot be started.
    void start(const QByteArray &bytes, const ValidationPlan &plan);
    void cancel();
    bool isRunning() const { return m_process != nullptr; }
    // The process id of the checker under way, 0 when none runs.
    qint64 checkerId() const;

    // Another program and fixed limits in place of checkerProgram() and checkerLimits().
    void setChecker(const QString &program, const std::optional<CheckerLimits> &limits);

Q_SIGNALS:
    // On the runner's thread, once for each run that was neither cancelled nor replaced.
    void finished(const ValidationReport &report);

private:
    void checkerEnded();
    void stop(const QString &why);

    QString m_program;
    std::optional<CheckerLimits> m_fixedLimits;
    QProcess *m_process = nullptr;
    QTimer *m_deadline;
    ValidationPlan m_plan;
    CheckerLimits m_limits;
};
