#pragma once

#include "core/docfile.h"
#include "platform/document.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QString>
#include <QTimer>

class QsciLexer;
class SourceFile;

// The editor of one document: it shows the text, and keeps the document's file facts (see
// platform/document.h) in step with what it loads and saves. The text is bytes: it goes in and
// out only through Scintilla's length-based messages, so every byte of a loaded line (invalid
// UTF-8, Latin-1, NUL, a byte-order mark) stays as it was. Shown as UTF-8.
//
// Edits never reach QScintilla's own insert/delete notifications (their accessibility hook counts
// characters from the start of the document on every edit); the editor tracks what it needs from
// the before-insert/before-delete notifications and reports an edit once it has settled.
class DocumentEditor : public QsciScintilla
{
    Q_OBJECT

public:
    explicit DocumentEditor(QWidget *parent = nullptr);
    ~DocumentEditor() override;

    // Replaces the whole text without an edit: no change event, no undo step, not modified.
    void loadBytes(QByteArrayView bytes);
    // Loads an opened file (see platform/files.h), piece by piece, telling `progress` how many
    // bytes are in (it returns false to cancel). Returns false when cancelled; throws OsError.
    // Either way the editor is left empty then: it is meant for a new document.
    bool loadFile(SourceFile &file, const std::function<bool(qint64)> &progress = {});
    // Loads an opened file again; the text stays as it was when the reading fails or is cancelled
    // (returns false then).
    bool reloadFile(SourceFile &file, const std::function<bool(qint64)> &progress = {});
    // Writes the document to a file in the document file format (see platform/savefile.h). Only
    // once the file is written do the trailing blanks of the line last edited go, as they did
    // in the file. Throws OsError and leaves the document as it was.
    void saveFile(const QString &path);
    // The document shown, made with the editor and owned by it.
    Document *document() const { return m_document; }

    QByteArray bytes() const;
    QByteArray bytesRange(qint64 from, qint64 to) const;
    qint64 length() const;
    // The selected bytes; pieces of a column selection are joined by the document's line end.
    QByteArray selectedBytes() const;
    bool hasSelection() const;

    // Puts StartTag and EndTag around the selection (or at the caret), or replaces the selection
    // by StartTag when EndTag is empty. One undo step; the caret ends after the inserted text.
    void wrapSelection(const QByteArray &startTag, const QByteArray &endTag);
    // Inserts bytes at the caret as one edit; the caret ends after them.
    void insertAtCaret(const QByteArray &text);

    // The line end typed and saved, the document's.
    LineEnd lineEnd() const { return m_document->lineEnd(); }
    void setLineEnd(LineEnd lineEnd);
    // The colouring of a syntax kind ("html", "css", "php"; anything else: none), recorded in
    // the document.
    void setSyntax(const QString &syntax);
    QString syntax() const { return m_document->syntax(); }
    // Courier New 13 px, or the nearest fixed-pitch font present.
    static QFont documentFont();

    // Status figures: the caret's 1-based line and screen column; the text's length with CR LF
    // after every line; the number of lines (a line end at the very end adds no line).
    int caretRow() const;
    int caretColumn() const;
    qint64 statusChars() const;
    qint64 statusLines() const;

    // Runs the given action of the keystroke table (see platform/keymap.h).
    void runKeyAction(int action);
    // Selects the whole text, as Ctrl+A does.
    void selectAllText();
    // Runs the key when the keystroke table binds it to undo or redo, and reports the edit;
    // false for any other key.
    bool runUndoRedoKey(int key, Qt::KeyboardModifiers modifiers);

    // Places by byte position; lines count from 0.
    qint64 caretPosition() const;
    qint64 selectionStart() const;
    qint64 selectionEnd() const;
    // The start and end of the word at or around a position (the position itself when there is none).
    qint64 wordStartAt(qint64 pos) const;
    qint64 wordEndAt(qint64 pos) const;
    // A line's first byte, and the place before its line end.
    qint64 lineStartPosition(long line) const;
    qint64 lineEndPosition(long line) const;
    // Selects from `from` to `to`, the caret at `to`; Up and Down keep its column from there.
    void selectRange(qint64 from, qint64 to);
    // Moves the caret there, shown, without a selection; Up and Down keep its column from there.
    void placeCaret(qint64 pos);
    // As placeCaret, at a screen column of a line (tabs count to the next tab stop); past the
    // line's end is its end.
    void placeCaretAtColumn(long line, long column);
    // Scrolls the caret's line to the middle of the view.
    void centreCaretLine();
    // The caret's line and screen column and the first line in view, to come back to after the
    // text is loaded again.
    struct ViewPlace {
        long line;
        long column;
        long firstVisible;
    };
    ViewPlace viewPlace() const;
    void restoreViewPlace(const ViewPlace &place);

    // Reports edits made through raw messages: call after such a change.
    void settle();
    // Accounts for an edit made while notifications were muted (see MuteGuard), which the editor
    // could not follow: `breakBytesDelta` is the change in the number of CR and LF bytes. The next
    // settle() reports the edit.
    void noteBulkEdit(qint64 breakBytesDelta);
    // Removes trailing blanks from the line last edited (saving calls it).
    void trimEditedLine();

    // Mutes Scintilla's modification notifications for bulk changes.
    class MuteGuard
    {
    public:
        explicit MuteGuard(DocumentEditor *editor);
        ~MuteGuard();

    private:
        DocumentEditor *m_editor;
    };

Q_SIGNALS:
    // The change event: raised once after each edit, never for a load.
    void edited(DocumentEditor *editor);
    // The caret may have moved (after a key, a click or any repaint that moved it).
    void caretMoved(DocumentEditor *editor);
    // The modified flag changed (an edit, undo back to the saved state, a save).
    void modifiedChanged(DocumentEditor *editor);
    // Files were dropped on the editor; they are not put into the text.
    void filesDropped(const QStringList &files);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void configure();
    void onModified(int position, int type, const char *text, int length);
    void onUpdateUi(int updated);
    void refitGutter();
    void followEditedLine(bool edited);
    void refreshWordMarks();
    void toggleWordMarks();
    void smartTab();
    void blockIndent(bool indent);
    void moveCaretKeepingColumn(int line, int mode);
    void moveCaretTo(qint64 pos, int mode);
    void goToMatchingBracket();
    qint64 countBreaks(const char *p, qint64 n) const;
    qint64 columnsBetween(qint64 from, qint64 column, qint64 to) const;
    void dropColumnMarksFrom(qint64 position) const;
    bool longLineInView() const;
    static bool typesText(QKeyEvent *e);
    bool typeAhead(QKeyEvent *e);
    void applyTypedAhead();
    void queueBackgroundStyling();
    qint64 restartWithin(qint64 from, qint64 styled) const;
    bool startsWithTag(long line) const;
    qint64 colourView();
    void styleSlice();
    void busyOnLongLine();
    void endBusy();
    void queueGapToCaret();
    void moveGapToCaret();
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static constexpr int WordMarkIndicator = 8;
    void flushPending() const;
    void takeFile(const SourceFile &file, bool crlf);
    void finishLoad(qint64 breakBytes);
    void widenMeasureCache(qint64 textLength);
    bool gapFarFromCaret() const;

    Document *m_document;
    // CR and LF bytes in the text. Scintilla announces an insertion before making it, without its
    // text, so the inserted range is counted once it is in place: at the next notification or read.
    mutable qint64 m_breakBytes = 0;
    mutable qint64 m_pendingInsertPos = -1;
    mutable qint64 m_pendingInsertLength = 0;
    // The line last edited, whose trailing blanks go when the caret leaves it; kept in step with
    // lines added or removed above it (line of the pending change, line count before it).
    mutable long m_trimLine = -1;
    mutable long m_pendingLine = -1;
    mutable long m_pendingLineCount = 0;
    // Screen columns counted on the caret's line (position, column; ascending, at character
    // starts), so that the caret's column on a line of megabytes is counted from the nearest mark
    // before it rather than from the line's start. An edit drops the marks from its place on.
    mutable QList<QPair<qint64, qint64>> m_columnMarks;
    mutable long m_columnLine = -1;
    // A busy cursor is up (see busyOnLongLine); the timer ends it if no paint does.
    bool m_busy = false;
    bool m_painted = false;
    // Characters typed on a long line, not yet put in (see typeAhead).
    QByteArray m_typedAhead;
    // Colouring in the background (see editorstyling.cpp): its timer, what the lexer colours in a
    // millisecond, and where a line too long for a slice stopped it (-1: nowhere).
    QTimer m_styleTimer;
    qint64 m_styleBytesPerMs = 4 << 10;
    qint64 m_styleBlockedAt = -1;
    // The text last coloured provisionally (see colourView), until an edit or the colouring gets
    // there.
    qint64 m_provisionalFrom = -1;
    qint64 m_provisionalTo = -1;
    QTimer m_busyTimer;
    bool m_wideMeasureCache = false;
    // Where the gap of the component's style bytes was last put (an edit's place, the end after a
    // load, the caret when idle; see editorgap.cpp), or -1.
    qint64 m_gapAt = -1;
    bool m_gapQueued = false;
    bool m_editPending = false;
    bool m_userEdited = false;
    bool m_settleQueued = false;
    bool m_trimming = false;
    int m_gutterDigits = 0;
    QByteArray m_markWord;
    QsciLexer *m_lexer = nullptr;
};
