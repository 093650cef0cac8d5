#pragma once

#include <QAccessibleWidget>

#include <memory>

class QsciScintillaBase;

// Gives every editor widget (QsciScintillaBase and subclasses) an accessible interface of our own
// before the first editor is shown. QScintilla's own interface counts characters from the start of
// the document on every repaint and every query, which makes typing in a large document take most
// of a second.
void installEditorAccessibility();

// The accessible text of an editor. Offsets are UTF-16 units, as assistive tools count them; they
// are converted to the editor's byte positions through its line character index (line found by
// binary search, then counted within the line), so no query walks the document from its start.
// Qt creates this interface when an editor is shown, screen reader or not, so nothing is allocated
// until the first query, and editor events are passed on only while accessibility is active.
// No answer ever holds the whole document unless asked for exactly that range: a line or word longer
// than kMaxItemBytes comes in pieces of about that size.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    static constexpr long kMaxItemBytes = 64 * 1024;

    explicit EditorAccessible(QsciScintillaBase *editor);
    // Caret moves and edits are passed on to assistive tools only while accessibility is active.
    // Given a sink, they go there instead, active or not (for tests: offscreen, it never is).
    static void redirectEvents(QAccessible::UpdateHandler sink);
    ~EditorAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    // The value is the caret's line, not the document.
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QsciScintillaBase *editor() const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    bool indexed() const;
    long positionAt(int offset) const;
    int offsetAt(long position) const;
    long walk(long from, long to, long *units) const;
    QString decodeBytes(const char *bytes, qsizetype n) const;
    QByteArray bytesBetween(long from, long to) const;
    QString decode(long from, long to) const;
    long snapUp(long position) const;
    void itemAt(long position, QAccessible::TextBoundaryType type, long *from, long *to) const;
    // The item around an offset (-1: the end), for looking before or after it; false, with both
    // offsets -1, where the offset or the boundary allows none.
    bool itemAround(
        int offset, QAccessible::TextBoundaryType type, long *from, long *to, int *startOffset, int *endOffset) const;
    QString item(long position, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const;
    QList<long> selectionIndices() const;
    void select(long index, long anchor, long caret);
    void afterChange();
    void notifyCaret();
    void notifyModified(int position, int type, int length);
    void flushInsert();

    // Context of the editor connections: they end with this interface.
    std::unique_ptr<QObject> m_hooks;
    int m_lastCaret = -1;
    QPair<int, int> m_lastSelection { -1, -1 };
    QPair<long, long> m_pendingInsert { -1, 0 };
};
