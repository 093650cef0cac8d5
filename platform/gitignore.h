#pragma once

#include <QString>
#include <QtPlugin>

#include <memory>

// The rules of one folder's git work tree, as the library reading them gives them.
class IgnoreRules
{
public:
    virtual ~IgnoreRules() = default;
    virtual bool isIgnored(const QString &path, bool isFolder) const = 0;
};

// The interface of that library (platform/gitignorelib/, on libgit2, loaded on first use so a start
// does not load libgit2 and the libraries it brings).
class IgnoreReader
{
public:
    virtual ~IgnoreReader() = default;
    // The rules for `folder`, or nullptr where nothing is left out there.
    virtual std::unique_ptr<IgnoreRules> open(const QString &folder) = 0;
};

#define IgnoreReader_iid "org.vellumark.IgnoreReader/1"
Q_DECLARE_INTERFACE(IgnoreReader, IgnoreReader_iid)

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
    std::unique_ptr<IgnoreRules> m_rules;
};
