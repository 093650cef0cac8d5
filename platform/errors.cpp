/*
 * Carries failures to the user: a command's exception becomes a message box, while a cancelled
 * prompt ends it quietly.
 */
#include "platform/errors.h"

#include "platform/prompts.h"

#include <cstring>
#include <utility>

// m_utf8 is converted from m_message, not from the moved-out parameter, so m_message must stay
// declared first.
OsError::OsError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool runCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const OsError &e) {
        prompts().showError(e.message());
        return false;
    } catch (const std::exception &e) {
        prompts().showError(QString::fromUtf8(e.what()));
        return false;
    }
}
