#pragma once

#include <QString>

#include <exception>
#include <functional>

// Thrown when the user cancels a prompt: it ends the running command, and the command runner
// discards it without a message.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

// A failed file or process operation, carrying the message the user sees (with the operating
// system's reason in it).
class OsError : public std::exception
{
public:
    explicit OsError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The operating system's reason for the error number `error` ("Permission denied").
QString systemReason(int error);

// Runs one user command: every toolbar button, menu item, key and tool-panel button goes through
// here. A SilentAbort ends the command quietly; any other error is shown in a message box.
// Returns true when the command ran to its end.
bool runCommand(const std::function<void()> &command);
