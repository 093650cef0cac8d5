#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

#include <algorithm>

// The editor component's colours as the long-line and colouring tests compare them.
namespace StyledText
{
inline long sci(QsciScintillaBase *editor, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return editor->SendScintilla(msg, w, l);
}

// The component's range of text for SCI_GETSTYLEDTEXT.
struct StyledRange {
    long from;
    long to;
    char *text;
};

// The style byte of every character from `from` on, as the editor has them now.
inline QByteArray styles(QsciScintillaBase *editor, long from = 0)
{
    const long n = sci(editor, QsciScintillaBase::SCI_GETLENGTH);
    QByteArray styled(2 * (n - from) + 2, '\0');
    StyledRange range { from, n, styled.data() };
    editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, 0UL, &range);
    QByteArray out(n - from, '\0');
    for (long i = 0; i < n - from; ++i) {
        out[i] = styled[2 * i + 1];
    }
    return out;
}

// Where two colourings first differ; -1 when they are the same.
inline qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto mismatch = std::mismatch(a.cbegin(), a.cbegin() + n, b.cbegin());
    return mismatch.first != a.cbegin() + n ? mismatch.first - a.cbegin() : (a.size() == b.size() ? -1 : n);
}
}
