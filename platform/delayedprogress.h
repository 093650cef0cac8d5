#pragma once

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <memory>

class ProgressReport;

// The progress window of a task that may be over at once: it comes up (Prompts::showProgress, with
// its Cancel button) only once the task has run for `delay`, so a quick one never flashes a window.
class DelayedProgress
{
public:
    DelayedProgress(const QString &caption, const QString &text, std::chrono::milliseconds delay);
    ~DelayedProgress();

    // `done` of `total` steps are done; false once the user has cancelled the task.
    bool advance(qint64 done, qint64 total);

private:
    QString m_caption;
    QString m_text;
    std::chrono::milliseconds m_delay;
    QElapsedTimer m_clock;
    std::unique_ptr<ProgressReport> m_report;
};
