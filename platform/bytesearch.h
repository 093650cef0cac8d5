#pragma once

#include "platform/foldedsearch.h"
#include "platform/textsearch.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// The find bar's search over bytes that are not in an editor: a file's text, or a copy of an open
// document's, searched off the user-interface thread. A literal text and a regular expression
// (core/regexsyntax.h) match as they do in the editor (platform/textsearch.h): the same bytes,
// case rules, character starts and ends, line by line for an expression, each search going on
// where the match before it ended. A whole word is told from the classes of the characters around
// it as the editor tells them (letters, digits, marks and `_` are word characters; punctuation and
// symbols, blanks and line ends are classes of their own).
//
// One searcher serves one thread at a time; make one per thread.
class ByteSearcher
{
public:
    explicit ByteSearcher(const SearchPattern &pattern);
    ~ByteSearcher();
    ByteSearcher(const ByteSearcher &) = delete;
    ByteSearcher &operator=(const ByteSearcher &) = delete;

    // Why the regular expression is invalid; empty when it is valid or the text is literal.
    QString error() const { return m_error; }

    // Calls `found` for every match of `text` in order until it returns false. Returns false
    // when a regular expression is too costly on a line (the matches before it were met).
    bool forEachMatch(QByteArrayView text, const std::function<bool(const TextMatch &)> &found);

private:
    struct Regex;
    bool forEachLiteral(QByteArrayView text, const std::function<bool(const TextMatch &)> &found) const;
    bool forEachRegex(QByteArrayView text, const std::function<bool(const TextMatch &)> &found);

    SearchPattern m_pattern;
    FoldedPattern m_folded;
    std::unique_ptr<Regex> m_regex;
    QString m_error;
};

// Whether bytes [start, end) of `text` are a whole word as the editor tells words.
bool isWholeWord(QByteArrayView text, qint64 start, qint64 end);
