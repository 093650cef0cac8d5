#pragma once

#include "platform/textsearch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class DocumentEditor;

// Counts the matches of a search in a range of an editor, and tells the number of a given one. A small range is counted
// at once; a large one after a short pause (so typing does not restart it on every key) and then a slice at a time
// between other events, so the window never waits on it. A regular expression's slice is a stretch of time.
class MatchCounter : public QObject
{
    Q_OBJECT

public:
    explicit MatchCounter(QObject *parent = nullptr);

    // Counts afresh, giving up any count under way; `current` is the match whose number is wanted.
    void start(DocumentEditor *editor, const SearchPattern &pattern, qint64 from, qint64 to, TextMatch current);
    void stop();
    bool isCounting() const { return m_timer.isActive(); }

    // Bytes a slice searches: literal texts, and the slower regular expressions (from this many
    // bytes on, the count waits for the pause); the time a regular expression's slice takes.
    static constexpr qint64 kLiteralSlice = 2 << 20;
    static constexpr qint64 kRegexSlice = 256 << 10;
    static constexpr int kRegexSliceMs = 20;
    // A slice also ends after this many matches (a pattern that matches nearly everywhere).
    static constexpr qint64 kSliceMatches = 20000;
    static constexpr int kPauseMs = 250;

Q_SIGNALS:
    // `current` is the number of the match asked for, 0 when it is none.
    void counted(qint64 current, qint64 total);
    // The count stopped on a line where the regular expression is too costly.
    void tooCostly();

private:
    void slice();
    void regexSlice();
    void goOn();

    QTimer m_timer;
    QPointer<DocumentEditor> m_editor;
    SearchPattern m_pattern;
    qint64 m_pos = 0;
    qint64 m_to = 0;
    TextMatch m_wanted;
    qint64 m_total = 0;
    qint64 m_current = 0;
};
