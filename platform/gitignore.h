#pragma once

#include <QByteArray>
#include <QString>

struct git_repository;

// What the ignore files of a git work tree leave out (.gitignore in every folder,
// .git/info/exclude and the user's own excludes file), read by libgit2 as git reads them. A folder
// outside any work tree has no ignore files: nothing is left out there; nor in a folder that the
// work tree's ignore files name themselves, since it was asked for by name.
class GitIgnore
{
public:
    explicit GitIgnore(const QString &folder);
    ~GitIgnore();
    GitIgnore(const GitIgnore &) = delete;
    GitIgnore &operator=(const GitIgnore &) = delete;

    // Whether the entry at `path` (absolute, inside the folder given) is left out.
    bool isIgnored(const QString &path, bool isFolder) const;

private:
    git_repository *m_repo = nullptr;
    // The folder given, as bytes with a trailing slash, and where it lies in the work tree ("" at
    // its top, else "site/" and the like).
    QByteArray m_folder;
    QByteArray m_inWorkTree;
};
