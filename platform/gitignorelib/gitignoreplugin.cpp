// The library behind GitIgnore: a git work tree's ignore rules read by libgit2.
#include "core/filename.h"
#include "platform/gitignore.h"

#include <QDir>
#include <QObject>

#include <git2.h>

namespace
{
class WorkTreeRules : public IgnoreRules
{
public:
    explicit WorkTreeRules(const QString &folder);
    ~WorkTreeRules() override;
    bool opened() const { return m_repo; }
    bool isIgnored(const QString &path, bool isFolder) const override;

private:
    git_repository *m_repo = nullptr;
    // The folder given, as bytes with a trailing slash, and where it lies in the work tree ("" at
    // its top, else "site/" and the like).
    QByteArray m_folder;
    QByteArray m_inWorkTree;
};

WorkTreeRules::WorkTreeRules(const QString &folder)
{
    // The library is set up once for the life of the program: shut down while threads that used
    // it still run, it could no longer free what it keeps for each of them.
    static const int initialised = git_libgit2_init();
    Q_UNUSED(initialised);
    const QByteArray path = encodeFileName(QDir(folder).absolutePath());
    if (git_repository_open_ext(&m_repo, path.constData(), 0, nullptr) != 0 || git_repository_is_bare(m_repo)) {
        git_repository_free(m_repo);
        m_repo = nullptr;
        return;
    }
    // The repository gives the work tree's real path, links resolved.
    QByteArray workTree = encodeFileName(QDir(decodeFileName(git_repository_workdir(m_repo))).canonicalPath());
    workTree += workTree.endsWith('/') ? "" : "/";
    QByteArray real = encodeFileName(QDir(folder).canonicalPath());
    real += real.endsWith('/') ? "" : "/";
    if (!real.startsWith(workTree)) {
        git_repository_free(m_repo);
        m_repo = nullptr;
        return;
    }
    m_inWorkTree = real.mid(workTree.size());
    m_folder = path.endsWith('/') ? path : path + '/';
    // A folder the work tree ignores (a build folder, say) was opened on purpose: its entries
    // are all shown.
    int ignored = 0;
    if (!m_inWorkTree.isEmpty() && git_ignore_path_is_ignored(&ignored, m_repo, m_inWorkTree.constData()) == 0
        && ignored == 1) {
        git_repository_free(m_repo);
        m_repo = nullptr;
    }
}

WorkTreeRules::~WorkTreeRules()
{
    git_repository_free(m_repo);
}

bool WorkTreeRules::isIgnored(const QString &path, bool isFolder) const
{
    const QByteArray bytes = encodeFileName(path);
    if (!m_repo || !bytes.startsWith(m_folder)) {
        return false;
    }
    QByteArray relative = m_inWorkTree + bytes.mid(m_folder.size());
    if (isFolder) {
        relative += '/';
    }
    int ignored = 0;
    return git_ignore_path_is_ignored(&ignored, m_repo, relative.constData()) == 0 && ignored == 1;
}
}

class GitIgnorePlugin : public QObject, public IgnoreReader
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IgnoreReader_iid)
    Q_INTERFACES(IgnoreReader)

public:
    std::unique_ptr<IgnoreRules> open(const QString &folder) override
    {
        auto rules = std::make_unique<WorkTreeRules>(folder);
        if (!rules->opened()) {
            return nullptr;
        }
        return rules;
    }
};

#include "gitignoreplugin.moc"
