#pragma once

#include "core/doctype.h"
#include "core/problems.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

// What checking one document found.
struct ValidationReport {
    ValidationPlan plan;
    bool dtdFound = false; // for an XML document type: validated against its DTD, not only parsed
    QList<Problem> problems; // in line order, lines as the editor counts them
    int tabWidth = 1; // how the checker counted columns (see columnOffset)
};

// Checks a document's bytes as `plan` says, on the calling thread: HTML Tidy or libxml2, nothing
// for a plan that is not HTML. Stops early once `cancelled` is set.
ValidationReport validateDocument(QByteArray bytes, const ValidationPlan &plan, const std::atomic_bool &cancelled);

// Runs checks off the user-interface thread on its own copy of the bytes, so typing goes on while
// a large document is checked. A new run cancels the one before it, whose report never comes.
// Each run's thread is a child of the runner until it has ended and its report has been handled.
class ValidationRunner : public QObject
{
    Q_OBJECT

public:
    explicit ValidationRunner(QObject *parent = nullptr);
    // Cancels the run under way and waits for every thread it started.
    ~ValidationRunner() override;

    void start(const QByteArray &bytes, const ValidationPlan &plan);
    void cancel();
    bool isRunning() const { return m_current != nullptr; }

Q_SIGNALS:
    // On the runner's thread, once for each run that was neither cancelled nor replaced.
    void finished(const ValidationReport &report);

private:
    struct Job;
    std::shared_ptr<Job> m_current;
};
