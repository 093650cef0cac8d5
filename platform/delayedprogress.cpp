/*
 * Holds back a task's progress window until advance is called after the delay has passed; until
 * then nothing can be cancelled and advance returns true.
 */
#include "platform/delayedprogress.h"

#include "platform/prompts.h"

DelayedProgress::DelayedProgress(const QString &caption, const QString &text, std::chrono::milliseconds delay)
    : m_caption(caption)
    , m_text(text)
    , m_delay(delay)
{
    m_clock.start();
}

// Defined here because deleting m_report needs the complete ProgressReport type.
DelayedProgress::~DelayedProgress() = default;

bool DelayedProgress::advance(qint64 done, qint64 total)
{
    if (!m_report && m_clock.elapsed() >= m_delay.count()) {
        m_report = prompts().showProgress(m_caption, m_text, total);
    }
    return !m_report || m_report->advance(done);
}
