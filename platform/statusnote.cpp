/*
 * Keeps the one function that displays notes in a function-local static, so it is constructed
 * before its first use.
 */
#include "platform/statusnote.h"

namespace
{
std::function<void(const QString &)> &shower()
{
    static std::function<void(const QString &)> show;
    return show;
}
}

void showStatusNote(const QString &note)
{
    if (shower()) {
        shower()(note);
    }
}

void setStatusNoteShower(std::function<void(const QString &)> show)
{
    shower() = std::move(show);
}
