#include "platform/completionlists.h"

#include "core/doctype.h"
#include "platform/documenteditor.h"
#include "platform/typinghelp.h"

#include <Qsci/qscilexerhtml.h>

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QToolTip>

#include <cstring>

namespace
{
using S = QsciScintillaBase;
// How far from the caret the PHP variables offered are gathered.
constexpr qint64 kVariableReach = 1 << 18;
// The document type is read from the document's first bytes.
constexpr qint64 kDoctypeBytes = 4096;
constexpr char kSeparator = '\n';

// A table the build made (see core/completiondata.h), read once, on first use.
const CompletionTable &table(const QString &name)
{
    static QHash<QString, CompletionTable> tables;
    auto it = tables.find(name);
    if (it == tables.end()) {
        QFile f(QStringLiteral(":/typing/") + name + QStringLiteral(".txt"));
        it = tables.insert(name, f.open(QIODevice::ReadOnly) ? parseCompletionTable(f.readAll()) : CompletionTable());
    }
    return *it;
}

// PHP's built-in functions as the installed PHP listed them at set-up, and its keywords as the
// component's PHP colouring knows them (all there is when set-up found no PHP).
const QList<CompletionEntry> &phpNames()
{
    static const QList<CompletionEntry> names = [] {
        QList<CompletionEntry> all = table(QStringLiteral("php")).elements;
        const QsciLexerHTML lexer;
        for (const QByteArray &k : QByteArray(lexer.keywords(5)).split(' ')) {
            if (!k.isEmpty()) {
                all.append({ QString::fromUtf8(k), {}, {} });
            }
        }
        return all;
    }();
    return names;
}

QList<CompletionEntry> asEntries(const QStringList &names)
{
    QList<CompletionEntry> entries;
    for (const QString &n : names) {
        entries.append({ n, {}, {} });
    }
    return entries;
}

const CompletionEntry *find(const QList<CompletionEntry> &entries, const QString &name)
{
    for (const CompletionEntry &e : entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &e;
        }
    }
    return nullptr;
}

// Whether the caret is on a screen, where the component places its list (it cannot place one
// anywhere else).
bool caretOnScreen(DocumentEditor *editor)
{
    const long pos = editor->SendScintilla(S::SCI_GETCURRENTPOS);
    const QPoint at(static_cast<int>(editor->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, pos)),
        static_cast<int>(editor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, pos)));
    return editor->isVisible() && QGuiApplication::screenAt(editor->viewport()->mapToGlobal(at));
}

// The component's list widget now shown (it makes a new one for each list).
QListWidget *shownList(DocumentEditor *editor)
{
    const QList<QListWidget *> lists = editor->findChildren<QListWidget *>(Qt::FindDirectChildrenOnly);
    for (auto it = lists.crbegin(); it != lists.crend(); ++it) {
        if ((*it)->isVisible()) {
            return *it;
        }
    }
    return nullptr;
}

bool isWordChar(int ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}
}

CompletionLists::CompletionLists(TypingHelp *help)
    : QObject(help)
    , m_help(help)
{
    DocumentEditor *editor = help->editor();
    editor->installEventFilter(this);
    connect(editor, qOverload<const char *, int, int, int>(&QsciScintillaBase::SCN_AUTOCCOMPLETED), this,
        [this](const char *text, int position, int, int) {
            QToolTip::hideText();
            completed(text, position);
        });
    connect(editor, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [] { QToolTip::hideText(); });
}

bool CompletionLists::listActive() const
{
    return m_help->editor()->SendScintilla(S::SCI_AUTOCACTIVE) != 0;
}

// The tables of the document's HTML: its DTD's for the XHTML and HTML 4.01 types, else HTML5's.
static const CompletionTable &markupTable(DocumentEditor *editor)
{
    const QByteArray start = editor->bytesRange(0, kDoctypeBytes);
    const QString dtd = dtdTableFor(findDoctype(start).publicId);
    return table(dtd.isEmpty() ? QStringLiteral("html") : dtd);
}

QStringList CompletionLists::valuesOffered(const QString &prefix) const
{
    const CompletionTable &t = markupTable(m_help->editor());
    for (const QString &element : { m_request.element, QStringLiteral("*") }) {
        if (const CompletionEntry *a = find(t.attributes.value(element), m_request.attribute)) {
            return namesStartingWith(asEntries(a->values), prefix);
        }
    }
    return {};
}

// The names of `entries` that start with `prefix`, their descriptions kept for the list.
QStringList CompletionLists::described(const QList<CompletionEntry> &entries, const QString &prefix) const
{
    const QStringList names = namesStartingWith(entries, prefix);
    for (const CompletionEntry &e : entries) {
        if (!e.description.isEmpty() && e.name.startsWith(prefix, Qt::CaseInsensitive)) {
            m_descriptions.insert(e.name, e.description);
        }
    }
    return names;
}

QStringList CompletionLists::offered(const QString &prefix) const
{
    const CompletionTable &css = table(QStringLiteral("css"));
    m_descriptions.clear();
    switch (m_request.kind) {
    case CompletionKind::Elements:
        return described(markupTable(m_help->editor()).elements, prefix);
    case CompletionKind::Attributes: {
        const CompletionTable &t = markupTable(m_help->editor());
        return described(t.attributes.value(m_request.element) + t.attributes.value(QStringLiteral("*")), prefix);
    }
    case CompletionKind::AttributeValues:
        return valuesOffered(prefix);
    case CompletionKind::CssProperties:
        return described(css.properties, prefix);
    case CompletionKind::CssValues: {
        const CompletionEntry *p = find(css.properties, m_request.property);
        return p ? namesStartingWith(asEntries(p->values), prefix) : QStringList();
    }
    case CompletionKind::CssAtRules:
        return described(css.atRules, prefix);
    case CompletionKind::CssPseudos:
        return described(css.pseudos, prefix);
    case CompletionKind::Php:
        if (prefix.startsWith(QLatin1Char('$'))) {
            const TextPieces text = m_help->pieces();
            const qint64 caret = m_help->editor()->SendScintilla(S::SCI_GETCURRENTPOS);
            return namesStartingWith(asEntries(phpVariablesNear(text, caret, kVariableReach)), prefix);
        }
        return namesStartingWith(phpNames(), prefix);
    case CompletionKind::None:
        break;
    }
    return {};
}

bool CompletionLists::show()
{
    return open(0);
}

// The character that opens each kind of list as it is typed; letters open one at the start of a
// name (PHP's long list at a name's second letter).
static bool opensList(CompletionKind kind, char typed, qint64 length)
{
    switch (kind) {
    case CompletionKind::Elements:
        return typed == '<' || length == 1;
    case CompletionKind::Attributes:
        return typed == ' ' || length == 1;
    case CompletionKind::AttributeValues:
        return typed == '"' || typed == '\'' || length == 1;
    case CompletionKind::CssValues:
    case CompletionKind::CssPseudos:
        return typed == ':' || length == 1;
    case CompletionKind::CssAtRules:
        return typed == '@';
    case CompletionKind::Php:
        return typed == '$' || length == 2;
    case CompletionKind::CssProperties:
        return length == 1 && typed != ' ';
    case CompletionKind::None:
        break;
    }
    return false;
}

bool CompletionLists::open(char typed)
{
    DocumentEditor *editor = m_help->editor();
    const qint64 caret = editor->SendScintilla(S::SCI_GETCURRENTPOS);
    m_request = completionAt(m_help->languageAtCaret(), m_help->pieces(), caret);
    const qint64 length = caret - m_request.wordStart;
    if (typed && !opensList(m_request.kind, typed, length)) {
        return false;
    }
    const QString prefix = QString::fromUtf8(editor->bytesRange(m_request.wordStart, caret));
    return showList(offered(prefix), length);
}

bool CompletionLists::showList(const QStringList &names, qint64 typed)
{
    DocumentEditor *editor = m_help->editor();
    if (names.isEmpty() || !caretOnScreen(editor)) {
        editor->SendScintilla(S::SCI_AUTOCCANCEL);
        return false;
    }
    editor->SendScintilla(S::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kSeparator));
    editor->SendScintilla(S::SCI_AUTOCSETIGNORECASE, 1UL);
    editor->SendScintilla(S::SCI_AUTOCSETORDER, static_cast<unsigned long>(S::SC_ORDER_PERFORMSORT));
    const QByteArray list = names.join(QLatin1Char(kSeparator)).toUtf8();
    editor->SendScintilla(S::SCI_AUTOCSHOW, static_cast<unsigned long>(typed), list.constData());
    // The component's list is a list widget of its own: the description of its current name
    // shows beside it.
    if (QListWidget *widget = shownList(editor)) {
        connect(widget, &QListWidget::currentRowChanged, this, &CompletionLists::describe, Qt::UniqueConnection);
        describe(widget->currentRow());
    }
    return true;
}

void CompletionLists::describe(int row)
{
    QListWidget *widget = shownList(m_help->editor());
    const QListWidgetItem *item = widget && row >= 0 ? widget->item(row) : nullptr;
    const QString text = item ? m_descriptions.value(item->text()) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    const QRect at = widget->visualItemRect(item);
    QToolTip::showText(widget->mapToGlobal(QPoint(widget->width(), at.top())), text, widget);
}

// The list keeps to the names that start with what is typed now.
void CompletionLists::narrow()
{
    DocumentEditor *editor = m_help->editor();
    const qint64 caret = editor->SendScintilla(S::SCI_GETCURRENTPOS);
    if (caret < m_request.wordStart) {
        editor->SendScintilla(S::SCI_AUTOCCANCEL);
        return;
    }
    showList(offered(QString::fromUtf8(editor->bytesRange(m_request.wordStart, caret))), caret - m_request.wordStart);
}

void CompletionLists::charAdded(int ch)
{
    if (listActive()) {
        narrow();
        if (listActive()) {
            return;
        }
    }
    if (ch < 0x80 && (isWordChar(ch) || std::strchr("< \"':@$", ch))) {
        open(static_cast<char>(ch));
    }
}

// Taking an attribute writes its quotes and offers its values; taking a property its colon and
// its values.
void CompletionLists::completed(const char *text, int position)
{
    DocumentEditor *editor = m_help->editor();
    const qint64 end = position + static_cast<qint64>(qstrlen(text));
    QByteArray after;
    if (m_request.kind == CompletionKind::AttributeValues) {
        // A value taken ends the attribute: the caret goes past its closing quote.
        const char next = static_cast<char>(editor->SendScintilla(S::SCI_GETCHARAT, static_cast<unsigned long>(end)));
        const char open = m_request.wordStart > 0
            ? static_cast<char>(editor->SendScintilla(S::SCI_GETCHARAT, static_cast<unsigned long>(position - 1)))
            : 0;
        if ((next == '"' || next == '\'') && next == open) {
            editor->placeCaret(end + 1);
        }
        return;
    }
    if (m_request.kind == CompletionKind::Attributes) {
        after = "=\"\"";
    } else if (m_request.kind == CompletionKind::CssProperties) {
        after = ": ";
    }
    if (after.isEmpty()) {
        return;
    }
    editor->SendScintilla(S::SCI_INSERTTEXT, static_cast<unsigned long>(end), after.constData());
    const qint64 caret = end + (after.endsWith('"') ? after.size() - 1 : after.size());
    editor->placeCaret(caret);
    // The component is still closing its list: the values' list opens once it has.
    QTimer::singleShot(0, this, [this] { show(); });
}

bool CompletionLists::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_help->editor()
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool listKey = plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Escape);
    if (!listKey || !listActive()) {
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Backspace && listActive()) {
            QTimer::singleShot(0, this, [this] {
                if (listActive()) {
                    narrow();
                }
            });
        }
        return false;
    }
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        m_help->editor()->SendScintilla(key->key() == Qt::Key_Tab ? S::SCI_TAB : S::SCI_AUTOCCANCEL);
        m_help->editor()->settle();
    }
    return true;
}
