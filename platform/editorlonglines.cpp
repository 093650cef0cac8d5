// The editor on lines of megabytes (minified pages): the caret's column counted from marks along
// the line, a busy cursor while such a line is laid out, and keys typed meanwhile put in together.
#include "platform/documenteditor.h"
#include "platform/keymap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Nearer than this to its line's start, a column is counted from the start; beyond, from the
// nearest mark, and marks are left this far apart on the way.
constexpr qint64 kColumnMarkSpacing = 1 << 16;
// A line this long takes the editor component a noticeable time to lay out (colour and measure).
constexpr qint64 kLongLine = 1 << 20;
// When no paint follows, the busy cursor goes after this long.
constexpr int kBusyAtMostMs = 500;
}

// Whether the caret's line or a line on screen is long enough to take a noticeable time to lay out.
bool DocumentEditor::longLineInView() const
{
    // A long line needs a document at least that long: a short one has nothing to look for.
    if (length() < kLongLine) {
        return false;
    }
    auto isLong
        = [this](long line) { return SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line)) >= kLongLine; };
    if (isLong(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS))))) {
        return true;
    }
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long shown = SendScintilla(SCI_LINESONSCREEN) + 1;
    for (long i = 0; i < shown; ++i) {
        if (isLong(SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first + i)))) {
            return true;
        }
    }
    return false;
}

// Shows a busy cursor until the next paint when the caret's line or a line on screen is long: what
// follows (a key, a click, the first paint of a text) may lay it out again.
void DocumentEditor::busyOnLongLine()
{
    if (m_busy || !longLineInView()) {
        return;
    }
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyTimer.start(kBusyAtMostMs);
}

// A character typed on a long line is kept, to go in with any others that arrive before the event
// loop turns (keys a fast typist pressed while the line was being laid out), so that the line is
// laid out once for all of them rather than once for each. Only plain typing: one empty selection,
// insert mode; called for keys the keystroke table does not bind. Returns whether the key was kept.
bool DocumentEditor::typeAhead(QKeyEvent *e)
{
    if (!typesText(e)) {
        return false;
    }
    const QString text = e->text();
    if (m_typedAhead.isEmpty()) {
        const long line
            = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)));
        if (SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line)) < kLongLine
            || SendScintilla(SCI_GETREADONLY) || SendScintilla(SCI_GETOVERTYPE) || SendScintilla(SCI_GETSELECTIONS) != 1
            || !SendScintilla(SCI_GETSELECTIONEMPTY) || SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) > 0) {
            return false;
        }
        QMetaObject::invokeMethod(this, &DocumentEditor::applyTypedAhead, Qt::QueuedConnection);
    }
    m_typedAhead += text.toUtf8();
    return true;
}

// Puts in what was typed ahead, as typing would: at the caret, one step with the typing around it
// for undo.
void DocumentEditor::applyTypedAhead()
{
    if (m_typedAhead.isEmpty()) {
        return;
    }
    const QByteArray text = std::exchange(m_typedAhead, QByteArray());
    insertAtCaret(text);
    settle();
}

// A key that types printable text (with Shift at most).
bool DocumentEditor::typesText(QKeyEvent *e)
{
    const QString text = e->text();
    return !text.isEmpty() && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// A shortcut (the window's commands) acts on what was typed before it; anything but plain typing
// (text with no action of the keystroke table) counts as one.
bool DocumentEditor::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && !m_typedAhead.isEmpty()) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (!typesText(key) || actionForKey(key->key(), key->modifiers()) >= 0) {
            applyTypedAhead();
        }
    }
    return QsciScintilla::event(e);
}

void DocumentEditor::endBusy()
{
    m_busyTimer.stop();
    if (m_busy) {
        m_busy = false;
        QApplication::restoreOverrideCursor();
    }
}

// The editor's first paint with a long line in view shows the paper alone, under a busy cursor,
// and the text a moment later: the window (frame, tabs, status bar) is then on the screen while
// the line is laid out, instead of staying unpainted until it is.
void DocumentEditor::paintEvent(QPaintEvent *e)
{
    const bool first = !m_painted;
    m_painted = true;
    if (first && longLineInView()) {
        busyOnLongLine();
        const long paper = SendScintilla(SCI_STYLEGETBACK, static_cast<unsigned long>(STYLE_DEFAULT));
        QPainter(viewport()).fillRect(e->rect(), QColor(paper & 0xff, (paper >> 8) & 0xff, (paper >> 16) & 0xff));
        QTimer::singleShot(0, viewport(), qOverload<>(&QWidget::update));
        return;
    }
    const qint64 styled = colourView();
    QsciScintilla::paintEvent(e);
    if (styled >= 0) {
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0L);
    }
    endBusy();
    // The paint may have coloured a line too long for the background.
    queueBackgroundStyling();
}

int DocumentEditor::caretColumn() const
{
    const qint64 pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const qint64 lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    if (pos - lineStart < kColumnMarkSpacing) {
        return static_cast<int>(SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(pos))) + 1;
    }
    if (line != m_columnLine || m_columnMarks.isEmpty() || m_columnMarks.first().first != lineStart) {
        m_columnMarks = { { lineStart, 0 } };
        m_columnLine = line;
    }
    auto after = std::upper_bound(m_columnMarks.cbegin(), m_columnMarks.cend(), pos,
        [](qint64 p, const QPair<qint64, qint64> &mark) { return p < mark.first; });
    auto [from, column] = *(after - 1);
    qsizetype index = after - m_columnMarks.cbegin();
    while (pos - from >= kColumnMarkSpacing) {
        const qint64 next = SendScintilla(SCI_POSITIONBEFORE, static_cast<unsigned long>(from + kColumnMarkSpacing));
        column = columnsBetween(from, column, next);
        from = next;
        m_columnMarks.insert(index++, { from, column });
    }
    return static_cast<int>(columnsBetween(from, column, pos)) + 1;
}

// The screen column at `to`, counted on from `column` at `from` (both on one line) as the editor
// component counts it: one for each character, and a tab moves on to the next tab stop.
qint64 DocumentEditor::columnsBetween(qint64 from, qint64 column, qint64 to) const
{
    const qint64 tabWidth = std::max(1L, SendScintilla(SCI_GETTABWIDTH));
    const char *text = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    for (qint64 at = from; at < to;) {
        const void *tab = std::memchr(text + (at - from), '\t', static_cast<size_t>(to - at));
        const qint64 end = tab ? from + (static_cast<const char *>(tab) - text) : to;
        column += SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(at), static_cast<long>(end));
        if (!tab) {
            break;
        }
        column = (column / tabWidth + 1) * tabWidth;
        at = end + 1;
    }
    return column;
}

void DocumentEditor::dropColumnMarksFrom(qint64 position) const
{
    while (!m_columnMarks.isEmpty() && m_columnMarks.last().first >= position) {
        m_columnMarks.removeLast();
    }
}
