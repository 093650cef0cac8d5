#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>

// A document's bytes as the editor component keeps them: the text before its gap and the text
// after it, read in place. Positions count over both pieces as one text.
class TextPieces
{
public:
    TextPieces() = default;
    explicit TextPieces(QByteArrayView whole)
        : m_first(whole)
    {
    }
    TextPieces(QByteArrayView first, QByteArrayView second)
        : m_first(first)
        , m_second(second)
    {
    }

    qint64 size() const { return m_first.size() + m_second.size(); }
    char at(qint64 i) const { return i < m_first.size() ? m_first[i] : m_second[i - m_first.size()]; }
    // The bytes of [from, to), clamped to the text.
    QByteArray mid(qint64 from, qint64 to) const;
    // Whether `s` stands at `pos` (ASCII letters in either case when `caseless`).
    bool hasAt(qint64 pos, const char *s, bool caseless = false) const;
    // The last `c` in [from, before), or -1.
    qint64 lastIndexOf(char c, qint64 before, qint64 from = 0) const;
    // The last place of `s` that starts in [from, before), or -1.
    qint64 lastIndexOf(const char *s, qint64 before, qint64 from = 0) const;
    // The first `c` in [from, to), or -1.
    qint64 indexOf(char c, qint64 from, qint64 to) const;
    // The first place of `s` that starts in [from, to), or -1.
    qint64 indexOf(const char *s, qint64 from, qint64 to, bool caseless = false) const;

private:
    QByteArrayView m_first;
    QByteArrayView m_second;
};
