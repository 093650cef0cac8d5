#pragma once

#include "platform/foldedsearch.h"
#include "platform/textsearch.h"

#include <QObject>
#include <QPointer>

#include <optional>

class DocumentEditor;

// Marks the matches of a search on the lines an editor shows, and again after every scroll or
// edit. Only what is in view is searched, so a large document costs no more than a small one.
class MatchMarks : public QObject
{
    Q_OBJECT

public:
    explicit MatchMarks(QObject *parent = nullptr);
    ~MatchMarks() override;

    // Marks the matches of `pattern` in `editor` (nullptr or an empty pattern: nowhere), taking
    // the marks away from the editor marked before.
    void show(DocumentEditor *editor, const SearchPattern &pattern);
    void clear() { show(nullptr, SearchPattern()); }

private:
    void refresh(bool force);
    void unmark();

    QPointer<DocumentEditor> m_editor;
    SearchPattern m_pattern;
    QList<QMetaObject::Connection> m_connections;
    TextMatch m_marked { -1, -1 };
    qint64 m_markedLength = -1;
};

// A search limited to a selection keeps its scope in the editor as a mark, which moves with the
// text as it is edited.
void setSearchScope(DocumentEditor *editor, qint64 from, qint64 to);
void clearSearchScope(DocumentEditor *editor);
// Shows the scope (a faint box around it) or keeps it out of sight.
void showSearchScope(DocumentEditor *editor, bool visible);
// The scope set in the editor, or nothing.
std::optional<TextMatch> searchScope(DocumentEditor *editor);
