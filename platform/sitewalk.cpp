#include "platform/sitewalk.h"

#include "core/filename.h"
#include "core/sitefiles.h"
#include "platform/gitignore.h"

#include <QDir>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace
{
struct Walk {
    const GitIgnore &ignore;
    const std::function<bool(const SiteEntry &)> &visit;
    const std::atomic_bool *cancel;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // The entries of one folder that are not left out, folders first, each group in name order.
    std::vector<SiteEntry> entriesOf(const QByteArray &folder) const
    {
        std::vector<SiteEntry> entries;
        DIR *dir = ::opendir(folder.constData());
        if (!dir) {
            return entries;
        }
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray raw(e->d_name);
            const QByteArray path = folder + '/' + raw;
            bool isFolder = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st {
                };
                // A link counts as what it leads to, but a link to a folder is not followed.
                if (::stat(path.constData(), &st) != 0 || (e->d_type == DT_LNK && S_ISDIR(st.st_mode))) {
                    continue;
                }
                isFolder = S_ISDIR(st.st_mode);
            }
            SiteEntry entry { decodeFileName(path), decodeFileName(raw), isFolder };
            if (raw == "." || raw == ".." || isLeftOutByName(entry.name, isFolder)
                || ignore.isIgnored(entry.path, isFolder)) {
                continue;
            }
            entries.push_back(std::move(entry));
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end(), [](const SiteEntry &a, const SiteEntry &b) {
            return a.isFolder != b.isFolder ? a.isFolder : a.name < b.name;
        });
        return entries;
    }

    void walk(const QByteArray &folder) const
    {
        for (const SiteEntry &entry : entriesOf(folder)) {
            if (cancelled()) {
                return;
            }
            if (visit(entry) && entry.isFolder) {
                walk(encodeFileName(entry.path));
            }
        }
    }
};
}

void walkSite(
    const QString &folder, const std::function<bool(const SiteEntry &)> &visit, const std::atomic_bool *cancel)
{
    const QString top = QDir(folder).absolutePath();
    const GitIgnore ignore(top);
    const Walk walk { ignore, visit, cancel };
    walk.walk(encodeFileName(top));
}
