#pragma once

#include <QString>

#include <atomic>
#include <functional>

// One entry met while walking a folder.
struct SiteEntry {
    QString path; // absolute
    QString name;
    bool isFolder = false;
    // Orders the entries of a tree as the folder pane shows them: each folder's folders first,
    // then its files, each group by name, a folder's entries right after it.
    QString order;
};

// Walks the folder's tree and calls `visit` for every entry that is not left out: hidden entries,
// .git and node_modules (core/sitefiles.h) and what the ignore files of a git work tree name
// (platform/gitignore.h). Links to folders are not followed (a link could lead round in a
// circle); links to files are visited as files. Unreadable folders are passed over.
//
// `threads` threads walk at once and call `visit` side by side, each with its own number below
// `threads`, in no particular order; each file is a task of its own, so the threads share the
// files of a large folder too. Returns once every entry has been visited, or early once `cancel`
// is set.
void walkSiteInParallel(const QString &folder, unsigned threads,
    const std::function<void(const SiteEntry &, unsigned thread)> &visit, const std::atomic_bool *cancel = nullptr);

// The same walk, with every entry visited on this thread in the order of the tree.
void walkSite(const QString &folder, const std::function<void(const SiteEntry &)> &visit);
