/*
 * Reacts to typing and caret moves in one Scintilla editor, and carries out the commands on tags,
 * comments and abbreviations. An operation reads the bytes around the caret, lets free functions
 * decide what to do, and makes text changes through replaceRange(), after which the caller sets
 * the caret or selection. Places are byte offsets, except in the abbreviation engine, whose UTF-16
 * places are converted back. completeEndTag() leaves a record in m_completed, m_completedAt and
 * m_typedOut that eventFilter() checks later key presses against. Views from pieces() must be used
 * up before the text changes.
 */
#include "platform/typinghelp.h"

#include "core/commenttoggle.h"
#include "core/doctype.h"
#include "platform/completionlists.h"
#include "platform/documenteditor.h"
#include "platform/emmet.h"
#include "platform/statusnote.h"

#include <QKeyEvent>

#include <algorithm>

namespace
{
using S = QsciScintillaBase;
// The tags marked around the caret, drawn as the bracket match is.
constexpr unsigned long kTagMatchIndicator = 11;
// How far the marks look for the partner of the tag at the caret, so that a key costs little
// whatever the document's size; the commands look through the whole document.
constexpr qint64 kMarkReach = 1 << 18;

bool isMarkup(const QString &syntax)
{
    return syntax == QLatin1String("html") || syntax == QLatin1String("php");
}

// Language::None would fall to the default as well, but toggleComment() turns it away before
// asking.
CommentStyle commentStyleFor(Language language)
{
    switch (language) {
    case Language::Css:
    case Language::CssDeclarations:
        return CommentStyle::Block;
    case Language::Php:
    case Language::Script:
        return CommentStyle::Line;
    default:
        return CommentStyle::Markup;
    }
}

// The line's bytes as text for the abbreviation engine, with the byte each of its UTF-16 units
// starts at (and the bytes' end last): a byte that is not UTF-8 stands as one U+FFFD, so that
// places in the text map back to the bytes exactly.
QString lineAsText(const QByteArray &bytes, QList<qint64> *starts)
{
    // For example, the bytes 61 C3 A9 FF become "a", "é" and one U+FFFD, with the starts 0, 1, 3
    // and, for the end, 4.
    QString text;
    starts->clear();
    for (qint64 i = 0; i < bytes.size();) {
        const uchar lead = static_cast<uchar>(bytes[i]);
        // The lead byte tells how long the sequence should be. A stray continuation byte such as
        // 0x80 gets 2 here and then fails the UTF-8 check; a sequence cut short by the end of the
        // bytes fails by its size.
        const qint64 n = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        const QByteArrayView one = QByteArrayView(bytes).sliced(i, std::min(n, bytes.size() - i));
        const bool valid = one.size() == n && one.isValidUtf8();
        const QString decoded = valid ? QString::fromUtf8(one) : QString(QChar::ReplacementCharacter);
        // A character beyond U+FFFF decodes to two units, and both get the byte its sequence
        // starts at.
        for (qsizetype k = 0; k < decoded.size(); ++k) {
            starts->append(i);
        }
        text += decoded;
        // After a bad byte the scan moves on by one byte only, so that a good character right
        // behind it is still read.
        i += valid ? n : 1;
    }
    starts->append(bytes.size());
    return text;
}
}

TypingHelp::TypingHelp(DocumentEditor *editor)
    : QObject(editor)
    , m_editor(editor)
{
    // of() finds the help by this name among the editor's direct children, so the two strings must
    // stay the same.
    setObjectName(QStringLiteral("TypingHelp"));
    m_lists = new CompletionLists(this);
    m_editor->SendScintilla(S::SCI_INDICSETSTYLE, kTagMatchIndicator, static_cast<long>(S::INDIC_STRAIGHTBOX));
    m_editor->SendScintilla(S::SCI_INDICSETFORE, kTagMatchIndicator, QColor(0x30, 0x90, 0x30));
    m_editor->SendScintilla(S::SCI_INDICSETALPHA, kTagMatchIndicator, 70L);
    m_editor->SendScintilla(S::SCI_INDICSETUNDER, kTagMatchIndicator, 1L);
    connect(m_editor, &QsciScintillaBase::SCN_CHARADDED, this, &TypingHelp::onCharAdded);
    connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, &TypingHelp::onUpdateUi);
    m_editor->installEventFilter(this);
}

TypingHelp::~TypingHelp() = default;

TypingHelp *TypingHelp::of(DocumentEditor *editor)
{
    return editor ? editor->findChild<TypingHelp *>(QStringLiteral("TypingHelp"), Qt::FindDirectChildrenOnly) : nullptr;
}

void installTypingHelp(DocumentEditor *editor)
{
    // The editor is the QObject parent and deletes the help with itself; nobody else has to keep
    // the pointer.
    new TypingHelp(editor);
}

// Scintilla keeps its text in a buffer with a gap, and a pointer to a range across the gap would
// make it move bytes first. Asking for each side separately avoids that: with 10 bytes and the gap
// at 4, the pieces are [0, 4) and [4, 10). The pointers hold only until the text is modified.
TextPieces TypingHelp::pieces() const
{
    const qint64 length = m_editor->length();
    const qint64 gap = std::clamp<qint64>(m_editor->SendScintilla(S::SCI_GETGAPPOSITION), 0, length);
    auto range = [this](qint64 from, qint64 n) {
        return n == 0 ? QByteArrayView()
                      : QByteArrayView(reinterpret_cast<const char *>(m_editor->SendScintilla(S::SCI_GETRANGEPOINTER,
                                           static_cast<unsigned long>(from), static_cast<long>(n))),
                          n);
    };
    return TextPieces(range(0, gap), range(gap, length - gap));
}

void TypingHelp::say(const QString &message) const
{
    showStatusNote(message);
}

LanguagePlace TypingHelp::languageAtCaret() const
{
    return languageAt(m_editor->syntax(), pieces(), m_editor->caretPosition());
}

// Replaces [from, to) by `text` as one undo step of its own.
void TypingHelp::replaceRange(qint64 from, qint64 to, const QByteArray &text)
{
    m_editor->SendScintilla(S::SCI_BEGINUNDOACTION);
    // An empty range (from == to) makes the replacement a plain insertion, as completeEndTag()
    // uses it.
    m_editor->SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(to));
    m_editor->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    m_editor->SendScintilla(S::SCI_ENDUNDOACTION);
}

void TypingHelp::onCharAdded(int ch)
{
    // What follows works from a single caret position, so typing into several selections at once
    // is left alone.
    if (m_editor->SendScintilla(S::SCI_GETSELECTIONS) > 1) {
        return;
    }
    const qint64 pos = m_editor->caretPosition();
    // The caret already stands behind the typed character: with "<" at byte 5 and "/" at 6 it is
    // at 7, and pos - 2 is the "<". When no element is open, the character goes on to the
    // completion lists like any other.
    if (ch == '/' && isMarkup(m_editor->syntax()) && pos >= 2
        && m_editor->SendScintilla(S::SCI_GETCHARAT, static_cast<unsigned long>(pos - 2)) == '<') {
        if (completeEndTag(pos)) {
            return;
        }
    }
    m_lists->charAdded(ch);
}

bool TypingHelp::showCompletions()
{
    return m_lists->show();
}

// "</" just typed before `caret`: the name and ">" of the element still open follow it, as an
// undo step of their own.
bool TypingHelp::completeEndTag(qint64 caret)
{
    // The search starts before the "</", so the unfinished tag is not part of what it reads. In
    // "<b>x</" the caret is 6 and the search starts at 4; "b>" goes in at 6 and the caret ends at
    // 8.
    const std::optional<TagSpan> open = openElementAt(pieces(), caret - 2);
    if (!open) {
        return false;
    }
    const QByteArray rest = open->name + '>';
    replaceRange(caret, caret, rest);
    // From here eventFilter() compares key presses with this text, as long as the caret stays at
    // m_completedAt.
    m_completed = rest;
    m_completedAt = caret + rest.size();
    m_typedOut = 0;
    m_editor->placeCaret(caret + rest.size());
    return true;
}

void TypingHelp::onUpdateUi(int updated)
{
    // Updates that report only scrolling are passed over, since the marks depend on the caret and
    // the text alone.
    if (updated & (S::SC_UPDATE_SELECTION | S::SC_UPDATE_CONTENT)) {
        markMatchingTags();
    }
}

// The tag the caret is in and its partner carry the mark; nothing else does.
void TypingHelp::markMatchingTags()
{
    const qint64 length = m_editor->length();
    // Clearing and filling both act on the current indicator, so it has to be chosen before
    // either.
    m_editor->SendScintilla(S::SCI_SETINDICATORCURRENT, kTagMatchIndicator);
    // The flag spares a clearing pass over the whole document on caret moves that have nothing to
    // clear. It comes before the syntax check, so old marks also go when the document is no longer
    // markup.
    if (m_marked) {
        m_editor->SendScintilla(S::SCI_INDICATORCLEARRANGE, 0UL, static_cast<long>(length));
        m_marked = false;
    }
    if (!isMarkup(m_editor->syntax())) {
        return;
    }
    const TextPieces text = pieces();
    const std::optional<TagSpan> tag = tagAt(text, m_editor->caretPosition());
    // A partner beyond kMarkReach (1 << 18, or 262144) leaves both tags unmarked, though
    // goToMatchingTag() can still find it, as it passes the whole text's size.
    const std::optional<TagSpan> partner = tag ? partnerTag(text, *tag, kMarkReach) : std::nullopt;
    if (!partner) {
        return;
    }
    for (const TagSpan &t : { *tag, *partner }) {
        m_editor->SendScintilla(
            S::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(t.start), static_cast<long>(t.end - t.start));
    }
    m_marked = true;
}

bool TypingHelp::goToMatchingTag()
{
    const TextPieces text = pieces();
    const std::optional<TagSpan> tag = tagAt(text, m_editor->caretPosition());
    const std::optional<TagSpan> partner = tag ? partnerTag(text, *tag, text.size()) : std::nullopt;
    if (!partner) {
        return false;
    }
    m_editor->placeCaret(partner->start);
    m_editor->settle();
    return true;
}

bool TypingHelp::selectElement()
{
    const TextPieces text = pieces();
    const qint64 from = m_editor->SendScintilla(S::SCI_GETSELECTIONSTART);
    const qint64 to = m_editor->SendScintilla(S::SCI_GETSELECTIONEND);
    std::optional<TagSpan> start;
    std::optional<TagSpan> end;
    // The caret in a tag selects that tag's element; otherwise (and with an element selected
    // already) the element open around the selection.
    const std::optional<TagSpan> tag = from == to ? tagAt(text, from) : std::nullopt;
    // An element without an end tag is its single tag, so that tag serves as both ends.
    if (tag && (tag->selfClosing || isVoidElement(tag->name)) && !tag->closing) {
        start = end = tag;
    } else if (tag) {
        const std::optional<TagSpan> partner = partnerTag(text, *tag, text.size());
        // In an end tag the partner is the start tag, and the other way round. If no partner is
        // found, one of the two stays empty and the loop below looks for an enclosing element
        // instead.
        start = tag->closing ? partner : tag;
        end = tag->closing ? tag : partner;
    }
    // Walks outwards until an element has both tags and reaches the selection's end. In
    // "<ul><li>a</li><li>b</li></ul>" with 8 to 19 selected, the first li ends at 14, too early,
    // so the search goes on from its start at 4 and takes the ul, 0 to 29.
    for (qint64 at = from; !start || !end;) {
        start = openElementAt(text, at);
        end = start ? partnerTag(text, *start, text.size()) : std::nullopt;
        if (!start) {
            return false;
        }
        if (!end || end->end < to) {
            at = start->start;
            start.reset();
        }
    }
    m_editor->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(start->start), static_cast<long>(end->end));
    m_editor->settle();
    return true;
}

bool TypingHelp::toggleComment()
{
    const auto sci = [this](unsigned int m, qint64 w = 0) {
        return static_cast<qint64>(m_editor->SendScintilla(m, static_cast<unsigned long>(w)));
    };
    const qint64 selStart = sci(S::SCI_GETSELECTIONSTART);
    const qint64 selEnd = sci(S::SCI_GETSELECTIONEND);
    const qint64 firstLine = sci(S::SCI_LINEFROMPOSITION, selStart);
    qint64 lastLine = sci(S::SCI_LINEFROMPOSITION, selEnd);
    if (lastLine > firstLine && selEnd == sci(S::SCI_POSITIONFROMLINE, lastLine)) {
        --lastLine;
    }
    const qint64 from = sci(S::SCI_POSITIONFROMLINE, firstLine);
    const qint64 to = sci(S::SCI_GETLINEENDPOSITION, lastLine);
    const QByteArray old = m_editor->bytesRange(from, to);
    qint64 indent = 0;
    while (indent < old.size() && (old[indent] == ' ' || old[indent] == '\t')) {
        ++indent;
    }
    const TextPieces text = pieces();
    // A caret within the indentation is judged by the line's first character that is not blank,
    // because the language may change between the two.
    const LanguagePlace place = languageAt(m_editor->syntax(), text, std::max(selStart, from + indent));
    if (place.language == Language::None) {
        return false;
    }
    // The caret's offset within the old bytes goes in, and the toggle adjusts it through the
    // pointer to the matching offset in the new ones.
    qsizetype moved = std::clamp<qint64>(selStart - from, 0, old.size());
    const QByteArray now = ::toggleComment(old, commentStyleFor(place.language), &moved);
    replaceRange(from, to, now);
    if (selStart != selEnd) {
        // A selection grows to cover the toggled lines in full, whatever part of them it held
        // before.
        m_editor->selectRange(from, from + now.size());
    } else {
        // The caret keeps its place in the text.
        m_editor->placeCaret(from + moved);
    }
    m_editor->settle();
    return true;
}

// Typing out the end tag that "</" completed goes over the completed text rather than doubling it.
bool TypingHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || event->type() != QEvent::KeyPress || m_completedAt < 0) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    const bool same = text.size() == 1 && m_editor->caretPosition() == m_completedAt
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && text.at(0).unicode() == static_cast<uchar>(m_completed.at(m_typedOut));
    if (!same) {
        // Any other key, or a caret that has moved, ends the typing over for good; the key itself
        // goes on to the editor.
        m_completedAt = -1;
        return false;
    }
    if (++m_typedOut == m_completed.size()) {
        m_completedAt = -1;
    }
    // The character is already in the text and the caret stands behind it, so the key press is
    // swallowed and nothing moves.
    return true;
}

bool TypingHelp::expandAbbreviation()
{
    const qint64 at = m_editor->caretPosition();
    const LanguagePlace place = languageAtCaret();
    const bool stylesheet = place.language == Language::Css || place.language == Language::CssDeclarations;
    // Markup abbreviations expand in the text between tags, not in a tag, a comment or a value.
    if (!stylesheet && (place.language != Language::Markup || place.context.place != MarkupPlace::Text)) {
        say(QStringLiteral("No abbreviation expands here"));
        return false;
    }
    const qint64 line = m_editor->SendScintilla(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at));
    const qint64 lineStart = m_editor->SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // Only the caret's own line up to the caret is offered to the engine, so an abbreviation can't
    // begin on an earlier line.
    const QByteArray before = m_editor->bytesRange(lineStart, at);
    EmmetOptions options;
    options.stylesheet = stylesheet;
    constexpr qint64 kDoctypeBytes = 4096;
    const bool xhtml = findDoctype(m_editor->bytesRange(0, kDoctypeBytes)).publicId.contains("XHTML");
    options.syntax = stylesheet ? QStringLiteral("css") : xhtml ? QStringLiteral("xhtml") : QStringLiteral("html");
    options.newline = m_editor->lineEnd() == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    qsizetype indent = 0;
    while (indent < before.size() && (before[indent] == ' ' || before[indent] == '\t')) {
        ++indent;
    }
    options.baseIndent = QString::fromUtf8(before.left(indent));
    // A line that is UTF-8 throughout (nearly every one) maps places back by encoding them again.
    const bool utf8 = QByteArrayView(before).isValidUtf8();
    QList<qint64> byteAt;
    const QString lineText = utf8 ? QString::fromUtf8(before) : lineAsText(before, &byteAt);
    EmmetExpansion expansion = ::expandAbbreviation(lineText, static_cast<int>(lineText.size()), options);
    // The engine's start counts UTF-16 units, while the editor needs bytes. In "é ul>li" a start
    // of 2 becomes byte 3, as "é" takes two bytes.
    const qint64 start
        = utf8 ? QStringView(lineText).left(expansion.start).toUtf8().size() : byteAt.value(expansion.start);
    // The abbreviation's own bytes are replaced: ones that are not UTF-8 would be lost.
    if (expansion.expanded && !utf8 && !QByteArrayView(before).sliced(start).isValidUtf8()) {
        // Turning the result into a failure sends it through the same refusal as the engine's own
        // errors, before anything in the document has changed.
        expansion.expanded = false;
        expansion.error = QStringLiteral("it holds bytes that are not UTF-8");
    }
    if (!expansion.expanded) {
        say(QStringLiteral("The abbreviation does not expand: ") + expansion.error);
        return false;
    }
    const qint64 from = lineStart + start;
    const QByteArray text = expansion.text.toUtf8();
    replaceRange(from, at, text);
    // The caret's place in the expansion is in UTF-16 units too, so the text before it is encoded
    // to get its length in bytes.
    const qint64 caretAt = from + expansion.text.left(expansion.caret).toUtf8().size();
    m_editor->placeCaret(caretAt);
    m_editor->settle();
    return true;
}
