#include "platform/editoraccessible.h"

#include "platform/documenteditor.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace
{
using S = QsciScintillaBase;
constexpr int kMaxEventBytes = 64 * 1024;
QAccessible::UpdateHandler g_eventSink = nullptr;

// Per key, while no assistive tool listens, this check is all the interface costs.
bool listening()
{
    return g_eventSink || QAccessible::isActive();
}

void post(QAccessibleEvent *event)
{
    if (g_eventSink) {
        g_eventSink(event);
    } else {
        QAccessible::updateAccessibility(event);
    }
}

// Qt asks factories for the most-derived class name first and tries the newest factory first;
// QScintilla's answers only for its base class name, so this one is asked before it.
QAccessibleInterface *editorAccessible(const QString &, QObject *object)
{
    if (auto *editor = qobject_cast<QsciScintillaBase *>(object)) {
        return new EditorAccessible(editor);
    }
    return nullptr;
}
}

void installEditorAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(editorAccessible);
        installed = true;
    }
}

void EditorAccessible::redirectEvents(QAccessible::UpdateHandler sink)
{
    g_eventSink = sink;
}

EditorAccessible::EditorAccessible(QsciScintillaBase *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
    , m_hooks(std::make_unique<QObject>())
{
    if (auto *document = qobject_cast<DocumentEditor *>(editor)) {
        QObject::connect(document, &DocumentEditor::caretMoved, m_hooks.get(), [this] {
            if (listening()) {
                notifyCaret();
            }
        });
    } else {
        QObject::connect(editor, &QsciScintillaBase::SCN_UPDATEUI, m_hooks.get(), [this](int updated) {
            if (listening() && (updated & S::SC_UPDATE_SELECTION)) {
                notifyCaret();
            }
        });
    }
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, m_hooks.get(),
        [this](int position, int type, const char *, int length) {
            if (listening()) {
                notifyModified(position, type, length);
            }
        });
}

// The line character index stays with the document: Qt deletes this interface while the editor is
// being destroyed, when it can no longer be asked to release it.
EditorAccessible::~EditorAccessible() = default;

void *EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const bool readOnly = send(S::SCI_GETREADONLY) != 0;
    s.readOnly = readOnly;
    s.editable = !readOnly;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString EditorAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        // An editor on a tab is named by its tab, as the user reads it ("Untitled-1").
        for (QWidget *w = widget()->parentWidget(); w; w = w->parentWidget()) {
            if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
                return tabs->tabText(tabs->indexOf(widget()));
            }
        }
    }
    if (t != QAccessible::Value) {
        return QAccessibleWidget::text(t);
    }
    int start;
    int end;
    QString line = item(send(S::SCI_GETCURRENTPOS), QAccessible::LineBoundary, &start, &end);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) {
        line.chop(1);
    }
    return line;
}

int EditorAccessible::cursorPosition() const
{
    return offsetAt(send(S::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position)
{
    send(S::SCI_GOTOPOS, static_cast<unsigned long>(positionAt(position)));
    send(S::SCI_CHOOSECARETX);
    afterChange();
}

// Scintilla's selections that hold text; an empty one is only a caret.
QList<long> EditorAccessible::selectionIndices() const
{
    QList<long> indices;
    const long n = send(S::SCI_GETSELECTIONS);
    for (long i = 0; i < n; ++i) {
        if (send(S::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i))
            != send(S::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i))) {
            indices.append(i);
        }
    }
    return indices;
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QList<long> indices = selectionIndices();
    if (selectionIndex < 0 || selectionIndex >= indices.size()) {
        return;
    }
    const auto i = static_cast<unsigned long>(indices[selectionIndex]);
    *startOffset = offsetAt(send(S::SCI_GETSELECTIONNSTART, i));
    *endOffset = offsetAt(send(S::SCI_GETSELECTIONNEND, i));
}

int EditorAccessible::selectionCount() const
{
    return static_cast<int>(selectionIndices().size());
}

// Sets one of Scintilla's selections (the main one when it is the only one).
void EditorAccessible::select(long index, long anchor, long caret)
{
    if (send(S::SCI_GETSELECTIONS) <= 1) {
        send(S::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    } else {
        send(S::SCI_SETSELECTIONNANCHOR, static_cast<unsigned long>(index), anchor);
        send(S::SCI_SETSELECTIONNCARET, static_cast<unsigned long>(index), caret);
    }
    send(S::SCI_CHOOSECARETX);
    afterChange();
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    const long anchor = positionAt(startOffset);
    const long caret = positionAt(endOffset);
    if (selectionIndices().isEmpty()) {
        select(0, anchor, caret);
        return;
    }
    send(S::SCI_ADDSELECTION, static_cast<unsigned long>(caret), anchor);
    afterChange();
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    const QList<long> indices = selectionIndices();
    if (selectionIndex < 0 || selectionIndex >= indices.size()) {
        return;
    }
    if (send(S::SCI_GETSELECTIONS) > 1) {
        send(S::SCI_DROPSELECTIONN, static_cast<unsigned long>(indices[selectionIndex]));
    } else {
        send(S::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(send(S::SCI_GETCURRENTPOS)));
    }
    afterChange();
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    const QList<long> indices = selectionIndices();
    if (selectionIndex == 0 && indices.isEmpty()) {
        select(0, positionAt(startOffset), positionAt(endOffset));
    } else if (selectionIndex >= 0 && selectionIndex < indices.size()) {
        select(indices[selectionIndex], positionAt(startOffset), positionAt(endOffset));
    }
}

QRect EditorAccessible::characterRect(int offset) const
{
    const QsciScintillaBase *e = editor();
    if (!e) {
        return QRect();
    }
    const long position = positionAt(offset);
    const long x = send(S::SCI_POINTXFROMPOSITION, 0, position);
    const long y = send(S::SCI_POINTYFROMPOSITION, 0, position);
    const long line = send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long next = send(S::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    long width = send(S::SCI_POINTXFROMPOSITION, 0, next) - x;
    // A line end, the end of the text or a wrapped line's last character: a blank's width.
    if (next == position || width <= 0 || send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(next)) != line) {
        width = e->SendScintilla(S::SCI_TEXTWIDTH, static_cast<uintptr_t>(S::STYLE_DEFAULT), " ");
    }
    const long height = send(S::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    const QPoint topLeft = e->viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
    return QRect(topLeft, QSize(static_cast<int>(width), static_cast<int>(height)));
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    const QsciScintillaBase *e = editor();
    if (!e) {
        return -1;
    }
    const QPoint local = e->viewport()->mapFromGlobal(point);
    const long position
        = send(S::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(static_cast<long>(local.x())), local.y());
    return position < 0 ? -1 : offsetAt(position);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const long start = positionAt(startIndex);
    const long end = positionAt(endIndex);
    send(S::SCI_ENSUREVISIBLE,
        static_cast<unsigned long>(send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start))));
    send(S::SCI_SCROLLRANGE, static_cast<unsigned long>(end), start);
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (send(S::SCI_GETREADONLY)) {
        return;
    }
    const long from = positionAt(startOffset);
    const long to = std::max(from, positionAt(endOffset));
    const QByteArray bytes = send(S::SCI_GETCODEPAGE) == S::SC_CP_UTF8 ? text.toUtf8() : text.toLatin1();
    send(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    editor()->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    afterChange();
}

// The document editor reports edits and caret moves made through raw messages once settled.
void EditorAccessible::afterChange()
{
    if (auto *document = qobject_cast<DocumentEditor *>(editor())) {
        document->settle();
    }
}

void EditorAccessible::notifyCaret()
{
    flushInsert();
    const int caret = cursorPosition();
    const long from = send(S::SCI_GETSELECTIONSTART);
    const long to = send(S::SCI_GETSELECTIONEND);
    const QPair<int, int> selection
        = from == to ? QPair<int, int>(-1, -1) : QPair<int, int>(offsetAt(from), offsetAt(to));
    if (selection != m_lastSelection) {
        m_lastSelection = selection;
        QAccessibleTextSelectionEvent event(widget(), selection.first, selection.second);
        event.setCursorPosition(caret);
        post(&event);
    }
    if (caret != m_lastCaret) {
        m_lastCaret = caret;
        QAccessibleTextCursorEvent event(widget(), caret);
        post(&event);
    }
}

// Scintilla announces an insertion before making it and without its text: the insertion is passed
// on once it is in place, at the next notification or caret report (the editor reports the caret
// after every edit). A removal is passed on at once, while the removed text is still there. A
// change of more than kMaxEventBytes is not spelt out; the caret event that follows it still is.
void EditorAccessible::notifyModified(int position, int type, int length)
{
    flushInsert();
    if (length <= 0 || length > kMaxEventBytes) {
        return;
    }
    if (type & S::SC_MOD_BEFOREINSERT) {
        m_pendingInsert = { position, length };
    } else if (type & S::SC_MOD_BEFOREDELETE) {
        QAccessibleTextRemoveEvent event(widget(), offsetAt(position), decode(position, position + length));
        post(&event);
    }
}

void EditorAccessible::flushInsert()
{
    if (m_pendingInsert.first < 0) {
        return;
    }
    const auto [position, length] = m_pendingInsert;
    m_pendingInsert = { -1, 0 };
    QAccessibleTextInsertEvent event(widget(), offsetAt(position), decode(position, position + length));
    post(&event);
}
