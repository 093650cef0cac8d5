#include "platform/validator.h"

#include "platform/checkers.h"

#include <QThread>

ValidationReport validateDocument(QByteArray bytes, const ValidationPlan &plan, const std::atomic_bool &cancelled)
{
    ValidationReport report;
    report.plan = plan;
    const QByteArray input = checkerInput(std::move(bytes));
    switch (plan.method) {
    case ValidationMethod::NotHtml:
        return report;
    case ValidationMethod::Html5:
    case ValidationMethod::TidyRules:
        report.problems = checkWithTidy(input, cancelled);
        report.tabWidth = kTidyTabWidth;
        break;
    case ValidationMethod::XmlDtd: {
        XmlOutcome outcome = checkWithLibxml2(input, plan.doctype, cancelled);
        report.dtdFound = outcome.dtdFound;
        report.problems = std::move(outcome.problems);
        break;
    }
    }
    report.problems = orderProblems(std::move(report.problems), input.count('\n') + 1);
    return report;
}

struct ValidationRunner::Job {
    QByteArray bytes;
    ValidationPlan plan;
    std::atomic_bool cancelled { false };
    ValidationReport report;
};

ValidationRunner::ValidationRunner(QObject *parent)
    : QObject(parent)
{
    prepareCheckers();
}

ValidationRunner::~ValidationRunner()
{
    cancel();
    for (QThread *thread : findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
        thread->wait();
        delete thread;
    }
}

void ValidationRunner::start(const QByteArray &bytes, const ValidationPlan &plan)
{
    cancel();
    auto job = std::make_shared<Job>();
    job->bytes = bytes;
    job->plan = plan;
    m_current = job;
    QThread *thread
        = QThread::create([job] { job->report = validateDocument(std::move(job->bytes), job->plan, job->cancelled); });
    thread->setParent(this);
    connect(thread, &QThread::finished, this, [this, job, thread] {
        thread->deleteLater();
        if (job == m_current) {
            m_current.reset();
            emit finished(job->report);
        }
    });
    thread->start(QThread::LowPriority);
}

void ValidationRunner::cancel()
{
    if (m_current) {
        m_current->cancelled = true;
        m_current.reset();
    }
}
