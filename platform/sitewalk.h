#pragma once

#include <QString>

#include <atomic>
#include <functional>

// One entry met while walking a folder.
struct SiteEntry {
    QString path; // absolute
    QString name;
    bool isFolder = false;
};

// Walks the folder's tree in name order, folders before files, and calls `visit` for every entry
// that is not left out: hidden entries, .git and node_modules (core/sitefiles.h) and what the
// ignore files of a git work tree name (platform/gitignore.h). A folder's entries are visited
// right after it, when `visit` returns true for it. Links to folders are not followed (a link
// could lead round in a circle); links to files are visited as files. Stops early once `cancel`
// is set. Unreadable folders are passed over.
void walkSite(const QString &folder, const std::function<bool(const SiteEntry &)> &visit,
    const std::atomic_bool *cancel = nullptr);
