/*
 * Holds one document's text in a QScintilla widget: loads, reloads and saves it, and keeps counts
 * and notes in step with its edits. The component announces a change just before making it;
 * onModified notes it, and flushPending completes the note once the change is done, so statusChars
 * and saveFile flush first. settle then trims the line the caret has left, refits the gutter and
 * emits edited and caretMoved; onUpdateUi queues a settle too. Loading runs under a MuteGuard,
 * which silences the announcements, and finishLoad then sets the counts outright.
 */
#include "platform/documenteditor.h"

#include "core/openchecks.h"
#include "platform/editoraccessible.h"
#include "platform/files.h"
#include "platform/highlighters.h"
#include "platform/savefile.h"
#include "platform/typinghelp.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <QTimer>

#include <algorithm>
#include <cstring>

namespace
{
using S = QsciScintillaBase;
// Both events come before the change, while text about to be deleted can still be read.
constexpr unsigned long kEditMask = S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE;

}

QFont DocumentEditor::documentFont()
{
    QFont f;
    f.setFamilies({ QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Liberation Mono"), QStringLiteral("monospace") });
    // 13 pixels at 96 dots per inch; the editor component takes its sizes in points.
    f.setPointSize(10);
    // Should none of the families be installed, these two steer the font match towards another
    // fixed-width face.
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// The Document is a child object, so it lives as long as the editor. The busy timer fires once for
// each start; each timeout of the style timer runs one styleSlice.
DocumentEditor::DocumentEditor(QWidget *parent)
    : QsciScintilla(parent)
    , m_document(new Document(this))
{
    installEditorAccessibility();
    configure();
    installTypingHelp(this);
    m_busyTimer.setSingleShot(true);
    connect(&m_busyTimer, &QTimer::timeout, this, &DocumentEditor::endBusy);
    connect(&m_styleTimer, &QTimer::timeout, this, &DocumentEditor::styleSlice);
}

DocumentEditor::~DocumentEditor()
{
    endBusy();
}

void DocumentEditor::configure()
{
    setUtf8(true);
    const QFont font = documentFont();
    setFont(font);
    setMarginsFont(font);

    // Only the keystroke table acts on keys: Scintilla's own map and QScintilla's command set are
    // emptied so neither binds or claims a key.
    SendScintilla(SCI_CLEARALLCMDKEYS);
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();

    setBraceMatching(SloppyBraceMatch);
    setEdgeMode(EdgeNone);
    // Line feeds until setLineEnd says otherwise, which agrees with the default of a new Document.
    setEolMode(EolUnix);
    // Typing over a column selection goes into each of its lines, while separate selections cannot
    // be added with Ctrl and the mouse.
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1UL);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0UL);

    // Gutter: line numbers and a separator line only, sized to the line count.
    setMarginLineNumbers(0, true);
    // Margin 1 is the separator, one pixel of grey, and its empty mask keeps markers out of it.
    // Margin 2 is hidden by its zero width.
    SendScintilla(SCI_SETMARGINTYPEN, 1UL, static_cast<long>(SC_MARGIN_COLOUR));
    SendScintilla(SCI_SETMARGINBACKN, 1UL, QColor(0xA0, 0xA0, 0xA0));
    SendScintilla(SCI_SETMARGINMASKN, 1UL, 0L);
    setMarginWidth(1, 1);
    setMarginWidth(2, 0);
    refitGutter();

    SendScintilla(SCI_INDICSETSTYLE, static_cast<unsigned long>(WordMarkIndicator), static_cast<long>(INDIC_ROUNDBOX));
    SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(WordMarkIndicator), QColor(0x40, 0x80, 0xC0));

    // Every line on screen keeps its layout, not only the caret's: a line of megabytes in view is
    // not laid out again for each key typed on another line.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
    // Scrolling far styles only a few milliseconds' worth of the text above the new view at once;
    // the rest is coloured in the background, the view itself before it is painted (see
    // editorstyling.cpp).
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_TOVISIBLE));

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    SendScintilla(SCI_SETMODEVENTMASK, kEditMask);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
            onModified(position, type, text, length);
        });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &DocumentEditor::onUpdateUi);
    // The component raises this from its save point, so neither the event mask above nor a
    // MuteGuard silences it.
    connect(this, &QsciScintilla::modificationChanged, this, [this] { Q_EMIT modifiedChanged(this); });
}

// Silences the edit events until the guard goes. The pending change is completed first, because
// its noted position holds only until the text changes again. Code that changes text under a guard
// has to put m_breakBytes right itself.
DocumentEditor::MuteGuard::MuteGuard(DocumentEditor *editor)
    : m_editor(editor)
{
    m_editor->flushPending();
    // Changes made while muted are not followed: forget the line to trim rather than trim a wrong one,
    // and the columns counted.
    m_editor->m_trimLine = -1;
    m_editor->m_columnMarks.clear();
    m_editor->m_gapAt = -1;
    m_editor->SendScintilla(SCI_SETMODEVENTMASK, 0UL);
}

DocumentEditor::MuteGuard::~MuteGuard()
{
    // The mask is set outright, not put back to what it was, so guards must not be nested: the
    // inner one would switch the events on for the rest of the outer one.
    m_editor->SendScintilla(SCI_SETMODEVENTMASK, kEditMask);
    // A load or a replacement of every match may have made the text large.
    m_editor->widenMeasureCache(m_editor->length());
}

// Counts bytes, not line ends, so CR LF gives 2. A text can therefore be counted in pieces cut
// anywhere, even between those two bytes, and the sum stays right.
qint64 DocumentEditor::countBreaks(const char *p, qint64 n) const
{
    qint64 count = 0;
    for (qint64 i = 0; i < n; ++i) {
        count += (p[i] == '\n') | (p[i] == '\r');
    }
    return count;
}

// Completes the note onModified took of the latest change. It must run after that change and
// before the next one; with nothing pending it does nothing, so extra calls do no harm.
void DocumentEditor::flushPending() const
{
    if (m_pendingLine >= 0) {
        const long added = SendScintilla(SCI_GETLINECOUNT) - m_pendingLineCount;
        if (m_trimLine > m_pendingLine) {
            m_trimLine = std::max(m_pendingLine, m_trimLine + added);
        }
        m_pendingLine = -1;
    }
    if (m_pendingInsertPos < 0) {
        return;
    }
    // The inserted text is in place by now, so its line-end bytes are counted in the document
    // itself.
    const char *range = reinterpret_cast<const char *>(SendScintilla(
        SCI_GETRANGEPOINTER, static_cast<unsigned long>(m_pendingInsertPos), static_cast<long>(m_pendingInsertLength)));
    m_breakBytes += countBreaks(range, m_pendingInsertLength);
    m_pendingInsertPos = -1;
}

void DocumentEditor::onModified(int position, int type, const char *, int length)
{
    // This event announces a change still to come, so the one noted before it has been made and
    // can be completed.
    flushPending();
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) {
        return;
    }
    dropColumnMarksFrom(position);
    m_gapAt = position;
    m_provisionalFrom = -1;
    m_pendingLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    m_pendingLineCount = SendScintilla(SCI_GETLINECOUNT);
    // An insertion is only noted here and counted by flushPending. A deletion is counted at once,
    // since its bytes are gone afterwards.
    if (type & SC_MOD_BEFOREINSERT) {
        m_pendingInsertPos = position;
        m_pendingInsertLength = length;
        widenMeasureCache(this->length() + length);
    } else if (type & SC_MOD_BEFOREDELETE) {
        const char *range = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), static_cast<long>(length)));
        m_breakBytes -= countBreaks(range, length);
    } else {
        return;
    }
    m_editPending = true;
    // Undo and redo lack SC_PERFORMED_USER, so they leave no line to trim, and neither does the
    // trimming itself. All of these still set m_editPending and are reported as edits.
    if (!m_trimming && (type & SC_PERFORMED_USER)) {
        m_userEdited = true;
    }
}

// Replaces the whole text with undo collection off, so the load cannot be undone, and sets the
// save point so the text starts out unmodified.
void DocumentEditor::loadBytes(QByteArrayView bytes)
{
    {
        MuteGuard mute(this);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(-1L));
        // Leave room after the text so the first keystroke does not move the whole buffer.
        const qint64 room = std::clamp<qint64>(bytes.size() / 32, 1 << 16, 16 << 20);
        // The room is a 32nd of the size within limits: 1 MiB gets the least, 64 KiB; 64 MiB gets
        // 2 MiB; from 512 MiB on it stays at 16 MiB.
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + room));
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_SETSAVEPOINT);
    }
    finishLoad(countBreaks(bytes.data(), bytes.size()));
}

// A text just loaded: nothing edited, nothing pending, the gutter fitted to it.
void DocumentEditor::finishLoad(qint64 breakBytes)
{
    // The load was muted, so onModified counted nothing and the total is set here. Clearing the
    // edit flags below keeps the next settle from reporting the load as an edit.
    m_breakBytes = breakBytes;
    m_pendingInsertPos = -1;
    m_trimLine = -1;
    m_editPending = false;
    m_userEdited = false;
    refitGutter();
    m_gapAt = length();
    m_styleBlockedAt = -1;
    m_provisionalFrom = -1;
    busyOnLongLine();
    queueBackgroundStyling();
}

// Short runs of text measured are kept for the next layout. The component keeps 1024 of them,
// which a line of megabytes runs through at once; a large text gets 65536 (a megabyte of memory,
// which every new tab would otherwise pay at its start).
void DocumentEditor::widenMeasureCache(qint64 textLength)
{
    constexpr qint64 kLargeText = 1 << 16;
    // The message is sent once; a text that shrinks later keeps the larger cache.
    if (!m_wideMeasureCache && textLength >= kLargeText) {
        m_wideMeasureCache = true;
        SendScintilla(SCI_SETPOSITIONCACHE, 1UL << 16);
    }
}

// Appends the pieces straight to the emptied editor, without gathering them first as reloadFile
// does. An empty `progress` lets the read go on; one that returns false stops it, and the editor
// is then left empty.
bool DocumentEditor::loadFile(SourceFile &file, const std::function<bool(qint64)> &progress)
{
    CrLfScanner crlf;
    qint64 breaks = 0;
    qint64 done = 0;
    bool complete = false;
    {
        MuteGuard mute(this);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(-1L));
        if (file.size() > 0) {
            const qint64 room = std::clamp<qint64>(file.size() / 32, 1 << 16, 16 << 20);
            SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(file.size() + room));
        }
        try {
            complete = file.read([&](QByteArrayView piece) {
                crlf.feed(piece);
                breaks += countBreaks(piece.data(), piece.size());
                SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
                done += piece.size();
                return !progress || progress(done);
            });
        } catch (...) {
            // The guard restores only the event mask, so undo collection has to be switched on
            // here before the exception goes on.
            SendScintilla(SCI_CLEARALL);
            SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
            throw;
        }
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_SETSAVEPOINT);
    }
    if (!complete) {
        // Loading nothing drops the part already read and resets the counts. The line end, text
        // kind and stamp keep their former values, as takeFile is not reached.
        loadBytes(QByteArrayView());
        return false;
    }
    takeFile(file, crlf.found());
    finishLoad(breaks);
    return true;
}

// Gathers the whole file before touching the editor, so a read that is stopped or throws leaves
// the present text as it was. The price is a second copy in memory.
bool DocumentEditor::reloadFile(SourceFile &file, const std::function<bool(qint64)> &progress)
{
    QByteArray bytes;
    bytes.reserve(file.size());
    CrLfScanner crlf;
    const bool complete = file.read([&](QByteArrayView piece) {
        crlf.feed(piece);
        bytes.append(piece);
        return !progress || progress(bytes.size());
    });
    if (!complete) {
        return false;
    }
    loadBytes(bytes);
    takeFile(file, crlf.found());
    return true;
}

void DocumentEditor::takeFile(const SourceFile &file, bool crlf)
{
    setLineEnd(crlf ? LineEnd::CrLf : LineEnd::Lf);
    m_document->setTextKind(file.kind());
    m_document->setDiskStamp(file.stamp());
}

// The line still due for trimming is handed to writeFileBytes by its start, and the editor's own
// text is trimmed only after the write: `text` points into the component's buffer, and an edit in
// between would make it invalid. Should the write throw, the editor's text stays untrimmed and the
// stamp unchanged.
void DocumentEditor::saveFile(const QString &path)
{
    applyTypedAhead();
    flushPending();
    const long trimLine = m_trimLine;
    // -1 stands for no line to trim, also when the noted line lies past the end of the text.
    const qint64 trimAt = trimLine >= 0 && trimLine < SendScintilla(SCI_GETLINECOUNT)
        ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(trimLine))
        : -1;
    const qint64 n = length();
    const char *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const FileStamp stamp = writeDocumentFile(path, [&](const ByteSink &sink) {
        writeFileBytes(QByteArrayView(text, n), lineEnd(), sink, kFilePieceSize, trimAt);
    });
    trimEditedLine();
    m_document->setDiskStamp(stamp);
}

qint64 DocumentEditor::length() const
{
    return SendScintilla(SCI_GETLENGTH);
}

// Offsets outside the text are clamped, and a `to` before `from` gives nothing: 8 to 20 in a text
// of 10 bytes gives the last 2. The result is a copy, because the component's pointer holds only
// until the text changes.
QByteArray DocumentEditor::bytesRange(qint64 from, qint64 to) const
{
    from = std::clamp<qint64>(from, 0, length());
    to = std::clamp<qint64>(to, from, length());
    if (from == to) {
        return QByteArray();
    }
    const char *p = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    return QByteArray(p, to - from);
}

QByteArray DocumentEditor::bytes() const
{
    return bytesRange(0, length());
}

// A column selection is one range for each line, and some may be empty, so each is looked at until
// one holds text.
bool DocumentEditor::hasSelection() const
{
    const long n = SendScintilla(SCI_GETSELECTIONS);
    for (long i = 0; i < n; ++i) {
        if (SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i))
            != SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i))) {
            return true;
        }
    }
    return false;
}

QByteArray DocumentEditor::selectedBytes() const
{
    const long n = SendScintilla(SCI_GETSELECTIONS);
    QList<QPair<long, long>> pieces;
    for (long i = 0; i < n; ++i) {
        pieces.append({ SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)),
            SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i)) });
    }
    // The ranges need not come in text order, so they are sorted by start. Pieces "ab" and "cd" of
    // a CR LF document are joined as "ab\r\ncd", and an empty piece leaves an empty line.
    std::sort(pieces.begin(), pieces.end());
    const QByteArray eol = lineEnd() == LineEnd::CrLf ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray out;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += eol;
        }
        out += bytesRange(pieces[i].first, pieces[i].second);
    }
    return out;
}

// With an empty endTag, startTag takes the selection's place instead of enclosing it. The changes
// form one undo step, and the caret ends up just after what was put in.
void DocumentEditor::wrapSelection(const QByteArray &startTag, const QByteArray &endTag)
{
    auto replaceRange = [this](long from, long to, const QByteArray &text) {
        SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    };
    const long pieces = SendScintilla(SCI_GETSELECTIONS);
    long caret;
    SendScintilla(SCI_BEGINUNDOACTION);
    if (pieces > 1 || SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        // A column selection: its pieces are taken out and put back as one text.
        const QByteArray kept = selectedBytes();
        QList<QPair<long, long>> ranges;
        for (long i = 0; i < pieces; ++i) {
            ranges.append({ SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)),
                SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i)) });
        }
        std::sort(ranges.begin(), ranges.end());
        // Going from the last piece to the first keeps the offsets of the remaining pieces valid,
        // and the first piece's start is still right for the insertion below.
        for (auto it = ranges.crbegin(); it != ranges.crend(); ++it) {
            replaceRange(it->first, it->second, QByteArray());
        }
        const QByteArray text = endTag.isEmpty() ? startTag : startTag + kept + endTag;
        replaceRange(ranges.first().first, ranges.first().first, text);
        caret = ranges.first().first + text.size();
    } else {
        const long from = SendScintilla(SCI_GETSELECTIONSTART);
        const long to = SendScintilla(SCI_GETSELECTIONEND);
        if (from == to) {
            replaceRange(from, from, startTag + endTag);
            caret = from + startTag.size() + endTag.size();
        } else if (endTag.isEmpty()) {
            replaceRange(from, to, startTag);
            caret = from + startTag.size();
        } else {
            // The end tag goes in first, while `to` still holds. For a selection from 4 to 7 with
            // "<b>" and "</b>", the caret lands at 7 + 3 + 4 = 14, just past the end tag.
            replaceRange(to, to, endTag);
            replaceRange(from, from, startTag);
            caret = to + startTag.size() + endTag.size();
        }
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // Column mode is left before the caret is placed; its new column then becomes the one that
    // moving up and down aims for.
    SendScintilla(SCI_SETSELECTIONMODE, static_cast<unsigned long>(SC_SEL_STREAM));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret));
    SendScintilla(SCI_CHOOSECARETX);
    settle();
}

// Passing the length lets the text hold NUL bytes. The edit is reported by the next settle, which
// onUpdateUi queues if nothing else calls it.
void DocumentEditor::insertAtCaret(const QByteArray &text)
{
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
    SendScintilla(SCI_CHOOSECARETX);
    // As typing does, the view follows the caret (adding text alone leaves it where it was).
    SendScintilla(SCI_SCROLLCARET);
}

// The document and the component must agree on this, so they are set together. Line ends already
// in the text are not converted.
void DocumentEditor::setLineEnd(LineEnd lineEnd)
{
    m_document->setLineEnd(lineEnd);
    setEolMode(lineEnd == LineEnd::CrLf ? EolWindows : EolUnix);
}

void DocumentEditor::setSyntax(const QString &syntax)
{
    // A named syntax that has no highlighter yet is tried again even when the name is unchanged.
    if (syntax == m_document->syntax() && (m_lexer || syntax.isEmpty())) {
        return;
    }
    m_document->setSyntax(syntax);
    QsciLexer *lexer = createHighlighter(syntax, documentFont(), this);
    QsciLexer *old = m_lexer;
    m_lexer = lexer;
    setLexer(lexer);
    // The component's lexers record fold levels, line by line, whenever folding is asked for,
    // which QScintilla does for every lexer. The editor folds nothing, and each level set costs a
    // notification, a good part of colouring a large document.
    if (lexer) {
        SendScintilla(SCI_SETPROPERTY, "fold", "0");
    }
    if (!lexer) {
        setFont(documentFont());
    }
    setMarginsFont(documentFont());
    // Sent again after the lexer change, so that onModified goes on getting its two events and no
    // others.
    SendScintilla(SCI_SETMODEVENTMASK, kEditMask);
    // The old highlighter is released only now that the component has been given the new one.
    if (old && old != lexer) {
        old->deleteLater();
    }
    // No line count has 0 digits, so this gets past the early return in refitGutter and the width
    // is measured again with the fonts just set.
    m_gutterDigits = 0;
    refitGutter();
    queueBackgroundStyling();
}

int DocumentEditor::caretRow() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
}

// A final line end closes its line and does not open another: "a\nb\n" is 3 lines to the component
// but 2 here.
qint64 DocumentEditor::statusLines() const
{
    const qint64 n = length();
    if (n == 0) {
        return 0;
    }
    const char last = static_cast<char>(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(n - 1)));
    const qint64 lines = SendScintilla(SCI_GETLINECOUNT);
    return (last == '\n' || last == '\r') ? lines - 1 : lines;
}

// Counts bytes, taking each line as ending in two whatever it really ends in: "ab\ncd" gives 5 - 1
// + 2 * 2 = 8, and so does "ab\r\ncd\r\n". Without the flush, m_breakBytes could lag behind the
// length.
qint64 DocumentEditor::statusChars() const
{
    flushPending();
    return length() - m_breakBytes + 2 * statusLines();
}

// Measures text only when the number of digits changes, as from 99 lines to 100, so it can be
// called after each edit. Short texts get room for two digits.
void DocumentEditor::refitGutter()
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const int digits = std::max(2, static_cast<int>(QString::number(lines).size()));
    if (digits == m_gutterDigits) {
        return;
    }
    m_gutterDigits = digits;
    const QByteArray nines(digits, '9');
    const long text = SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_LINENUMBER), nines.constData());
    constexpr int kLeftOffset = 5;
    constexpr int kRightPadding = 4;
    setMarginWidth(0, static_cast<int>(text) + kLeftOffset + kRightPadding);
}

void DocumentEditor::settle()
{
    flushPending();
    const bool userEdited = m_userEdited;
    m_userEdited = false;
    // This may trim a line, which is an edit too and sets m_editPending, so it has to come before
    // the test below.
    followEditedLine(userEdited);
    if (m_editPending) {
        // Cleared before the signal goes out, so that an edit made by a receiver is kept for the
        // next settle.
        m_editPending = false;
        refitGutter();
        m_styleBlockedAt = -1;
        queueBackgroundStyling();
        emit edited(this);
    }
    emit caretMoved(this);
}

// For changes made while the events were muted. The delta is line-end bytes gained less those
// lost: turning one "\n" into "\r\n" adds 1. The next settle reports the edit.
void DocumentEditor::noteBulkEdit(qint64 breakBytesDelta)
{
    m_breakBytes += breakBytesDelta;
    m_editPending = true;
}

void DocumentEditor::onUpdateUi(int updated)
{
    if (!m_markWord.isEmpty() && (updated & (SC_UPDATE_CONTENT | SC_UPDATE_V_SCROLL))) {
        refreshWordMarks();
    }
    if (updated & SC_UPDATE_SELECTION) {
        queueGapToCaret();
    }
    // Edits and caret moves that came from elsewhere than a key or a click (drag and drop, a
    // tool) are reported here, outside the paint that raised this notification.
    if (!m_settleQueued && (m_editPending || (updated & SC_UPDATE_SELECTION))) {
        // One queued settle serves all notifications until it runs. The flag is cleared before
        // settle is called, so changes made during it can queue another.
        m_settleQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_settleQueued = false;
            settle();
        });
    }
}

void DocumentEditor::followEditedLine(bool edited)
{
    const long caretLine
        = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)));
    if (m_trimLine >= 0 && m_trimLine != caretLine) {
        trimEditedLine();
    }
    if (edited) {
        m_trimLine = caretLine;
    }
}

void DocumentEditor::trimEditedLine()
{
    const long line = m_trimLine;
    // The note is dropped before anything else, so a line is trimmed at most once for each time it
    // is noted.
    m_trimLine = -1;
    if (line < 0 || line >= SendScintilla(SCI_GETLINECOUNT)) {
        return;
    }
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    long from = end;
    // Walks back from the end of the line's text, its line-end bytes excluded: with "ab" and two
    // spaces from 20 to 24 it stops at 22, and 2 bytes go. A line of blanks alone is emptied.
    while (from > start
        && isBlank(static_cast<char>(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(from - 1))))) {
        --from;
    }
    if (from == end) {
        return;
    }
    // Keeps onModified from taking this deletion for typing, which would make the next settle note
    // the caret's line though nothing was typed there.
    m_trimming = true;
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(0), "");
    m_trimming = false;
    flushPending();
}
