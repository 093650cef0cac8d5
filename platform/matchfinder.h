#pragma once

#include "core/searchtext.h"
#include "platform/textsearch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class DocumentEditor;

// Finds the next match of a search from an origin (or the previous one), going round the end of
// the scope (or its start). A regular expression is searched a slice of time at a time between the
// window's other events, so the window never waits on it; the first slice runs at once, so a quick
// search has its answer when `start` returns.
class MatchFinder : public QObject
{
    Q_OBJECT

public:
    explicit MatchFinder(QObject *parent = nullptr);

    struct Result {
        std::optional<TextMatch> match;
        bool wrapped = false;
        // Complete, TooCostly or Invalid.
        SearchEnd end = SearchEnd::Complete;
    };

    // Searches afresh, giving up a search under way. `skip` is an empty match not to stop at (the
    // one selected, which the search steps past).
    void start(DocumentEditor *editor, const SearchPattern &pattern, TextMatch scope, qint64 origin, bool backwards,
        TextMatch skip);
    void stop();
    bool isSearching() const { return m_timer.isActive(); }

    static constexpr int kSliceMs = 40;

Q_SIGNALS:
    void finished(const MatchFinder::Result &result);

private:
    void slice();
    void finish(const Result &result);

    QTimer m_timer;
    QPointer<DocumentEditor> m_editor;
    SearchPattern m_pattern;
    QList<SearchLeg> m_legs;
    qsizetype m_leg = 0;
    bool m_backwards = false;
    TextMatch m_skip { -1, -1 };
};
