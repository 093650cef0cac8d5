/*
 * Builds the find bar's two rows of controls, wires them to the searching and replacing methods,
 * and works out what a search applies to. Typing, clicks and option changes arrive through
 * signals, while Enter and the undo keys are caught by an event filter on the two fields. Actions
 * get their document from `editor()`, which also moves the bar's state over when another document
 * has become active. They then take the search text and options from `pattern()` and the range
 * from `scopeOf()`. The marks, counter and finder made in the constructor do the lengthy work, the
 * last two reporting back by signal.
 */
#include "app/findbar.h"

#include "core/docfile.h"
#include "core/searchtext.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/matchcounter.h"
#include "platform/matchmarks.h"
#include "platform/replace.h"
#include "platform/windowlook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Upper limit only: in a narrow window a field may shrink to 120.
constexpr int kFieldWidth = 320;

// An option box that a click ticks without taking the focus from the find field.
QCheckBox *optionBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setFocusPolicy(Qt::TabFocus);
    return box;
}

// Without focus of its own, a clicked button leaves the keyboard in the field, so Enter and typing
// go on there. The tip doubles as the accessible name because the button carries no text.
QToolButton *barButton(QWidget *parent, const char *name, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit *field(QWidget *parent, const char *name, QLabel *caption)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(120);
    edit->setMaximumWidth(kFieldWidth);
    caption->setBuddy(edit);
    return edit;
}
}

FindBar::FindBar(QWidget *parent)
    : QWidget(parent)
    , m_marks(new MatchMarks(this))
    , m_counter(new MatchCounter(this))
    , m_finder(new MatchFinder(this))
{
    setObjectName(QStringLiteral("FindBar"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 2, 0, 0);
    rows->setSpacing(2);
    // The find row has to be built first: `buildReplaceRow` looks up its caption by name and uses
    // it unchecked.
    auto *findRow = new QWidget(this);
    buildFindRow(findRow);
    rows->addWidget(findRow);
    buildReplaceRow();
    rows->addWidget(replaceRow);
    // Tab goes from the find field straight to the replace controls and only then to the options.
    // In order of creation, the options of the first row would come before the replace field.
    QWidget *order[]
        = { findText, replaceText, replaceOne, replaceAll, matchCase, wholeWord, regularExpression, inSelection };
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // `textEdited` reports only the user's edits, so a `setText` from the program leaves the undo
    // keys with the document.
    for (QLineEdit *edit : { findText, replaceText }) {
        connect(edit, &QLineEdit::textEdited, this, [this] { m_undoesDocument = false; });
    }
    connect(m_counter, &MatchCounter::counted, this,
        [this](qint64 current, qint64 total) { countLabel->setText(matchCountText(current, total)); });
    connect(m_counter, &MatchCounter::tooCostly, this, &FindBar::showTooCostly);
    connect(m_finder, &MatchFinder::finished, this, &FindBar::showResult);
    // Hidden explicitly, so that showing the parent window does not show the bar as well.
    hide();
}

FindBar::~FindBar() = default;

TextMatch FindBar::selectionOf(DocumentEditor *editor)
{
    return { editor->selectionStart(), editor->selectionEnd() };
}

void FindBar::buildFindRow(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Find:"), row);
    caption->setObjectName(QStringLiteral("findCaption"));
    findText = field(row, "findText", caption);
    findText->installEventFilter(this);
    findPrevious = barButton(row, "findPrevious", QStringLiteral("Previous match (Shift+F3)"));
    findPrevious->setArrowType(Qt::UpArrow);
    findNext = barButton(row, "findNext", QStringLiteral("Next match (F3)"));
    findNext->setArrowType(Qt::DownArrow);
    matchCase = optionBox(row, "matchCase", QStringLiteral("Match case"));
    wholeWord = optionBox(row, "wholeWord", QStringLiteral("Whole word"));
    regularExpression = optionBox(row, "regularExpression", QStringLiteral("Regular expression"));
    inSelection = optionBox(row, "inSelection", QStringLiteral("In selection"));
    countLabel = new QLabel(row);
    countLabel->setObjectName(QStringLiteral("findCount"));
    noteLabel = new QLabel(row);
    noteLabel->setObjectName(QStringLiteral("findNote"));
    closeButton
        = createBarCloseButton(this, row, "closeFindBar", QStringLiteral("Close (Escape)"), [this] { closeBar(); });
    for (QWidget *w : std::initializer_list<QWidget *> { caption, findText, findPrevious, findNext, matchCase,
             wholeWord, regularExpression, inSelection, countLabel, noteLabel }) {
        layout->addWidget(w);
    }
    // The stretch takes up the spare width and keeps the close button at the far end, which is why
    // that button is not in the list above.
    layout->addStretch(1);
    layout->addWidget(closeButton);

    // Filling the field by program does not start a search here; `openBar` starts one itself once
    // the bar is set up.
    connect(findText, &QLineEdit::textEdited, this, &FindBar::searchAsTyped);
    connect(findPrevious, &QToolButton::clicked, this, [this] { step(true); });
    connect(findNext, &QToolButton::clicked, this, [this] { step(false); });
    for (QCheckBox *box : { matchCase, wholeWord, regularExpression }) {
        connect(box, &QCheckBox::toggled, this, &FindBar::optionsChanged);
    }
    // This box has its own handler because the scope must be stored or cleared before the search
    // runs again.
    connect(inSelection, &QCheckBox::toggled, this, &FindBar::inSelectionToggled);
}

void FindBar::buildReplaceRow()
{
    replaceRow = new QWidget(this);
    replaceRow->setObjectName(QStringLiteral("replaceRow"));
    auto *layout = new QHBoxLayout(replaceRow);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Replace:"), replaceRow);
    caption->setObjectName(QStringLiteral("replaceCaption"));
    replaceText = field(replaceRow, "replaceText", caption);
    replaceText->installEventFilter(this);
    replaceOne = new QPushButton(QStringLiteral("Replace"), replaceRow);
    replaceOne->setObjectName(QStringLiteral("replaceOne"));
    replaceAll = new QPushButton(QStringLiteral("Replace All"), replaceRow);
    replaceAll->setObjectName(QStringLiteral("replaceAll"));
    layout->addWidget(caption);
    layout->addWidget(replaceText);
    layout->addWidget(replaceOne);
    layout->addWidget(replaceAll);
    layout->addStretch(1);
    // The two fields start at the same place.
    auto *findCaption = findChild<QLabel *>(QStringLiteral("findCaption"));
    // Both captions get the larger of the two widths: with hints of 30 and 52, each becomes 52.
    const int width = std::max(caption->sizeHint().width(), findCaption->sizeHint().width());
    caption->setFixedWidth(width);
    findCaption->setFixedWidth(width);
    connect(replaceOne, &QPushButton::clicked, this, &FindBar::replaceCurrent);
    connect(replaceAll, &QPushButton::clicked, this, &FindBar::replaceEverything);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == findText || watched == replaceText)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Undo keys are tried first, and only after a replacement; otherwise they fall through to
        // the field's own undo. Returning true keeps a handled key from reaching the field too.
        if (m_undoesDocument && undoInDocument(key)) {
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == findText) {
                // Shift reverses the direction in the find field; in the replace field it makes no
                // difference.
                step(key->modifiers() & Qt::ShiftModifier);
            } else {
                replaceCurrent();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Keys the bar's buttons and boxes leave alone.
void FindBar::keyPressEvent(QKeyEvent *event)
{
    // A key that is not undo or redo goes to the base class, which ignores it so that the parent
    // widget can have it.
    if (!undoInDocument(event)) {
        QWidget::keyPressEvent(event);
    }
}

// Runs an undo or redo key of the editor's keystroke table in the document; false for any
// other key.
bool FindBar::undoInDocument(const QKeyEvent *key)
{
    DocumentEditor *e = editor();
    return e && e->runUndoRedoKey(key->key(), key->modifiers());
}

// More than a getter: when the active document has changed, it drops the state tied to the
// previous one and binds the bar to the new one. Call it before reading `m_origin`, `m_selected`
// or `m_undoesDocument`, which may otherwise still belong to another document.
DocumentEditor *FindBar::editor()
{
    DocumentEditor *active = DocumentTabs::activeEditor();
    if (active != m_editor) {
        if (m_editor) {
            showSearchScope(m_editor, false);
        }
        // Otherwise edits in the document left behind would still stop searches and restart the
        // count, and each return to a document would add one more connection.
        disconnect(m_editedConnection);
        m_editor = active;
        m_undoesDocument = false;
        // No real selection equals this pair, so the next search as the user types starts from the
        // new document's selection.
        m_selected = { -1, -1 };
        if (active) {
            showSearchScope(active, isVisible());
            m_origin = selectionOf(active).start;
            // An edit changes the count and ends a search under way, whose places no longer hold;
            // the marks follow edits by themselves.
            m_editedConnection = connect(active, &DocumentEditor::edited, this, [this] {
                if (m_finder->isSearching()) {
                    m_finder->stop();
                    noteLabel->clear();
                }
                // A hidden bar needs no count; opening it searches again.
                if (isVisible()) {
                    refreshCount();
                }
            });
        }
    }
    return active;
}

SearchPattern FindBar::pattern() const
{
    // Example: a selected byte E9 that is not valid UTF-8 shows in the field as a replacement
    // character, whose UTF-8 form EF BF BD would not match the document. While the text is
    // unchanged, the original byte is searched instead. Before any filling both texts are empty,
    // which gives the empty pattern that callers take as no search.
    const QByteArray text = findText->text() == m_prefillText ? m_prefillBytes : findText->text().toUtf8();
    return { text, matchCase->isChecked(), wholeWord->isChecked(), regularExpression->isChecked() };
}

// Line breaks typed into a literal replacement become the document's own kind, as for every text a
// tool puts into a document; a regular expression's replacement is taken as written.
QByteArray FindBar::replacementBytes(DocumentEditor *editor) const
{
    const QByteArray typed = replaceText->text().toUtf8();
    return regularExpression->isChecked() ? typed : withLineEnds(typed, editor->lineEnd());
}

// The whole document, or the scope kept for "In selection".
TextMatch FindBar::scopeOf(DocumentEditor *editor) const
{
    // The box can be ticked with no scope stored, for instance when nothing was selected at the
    // time; the search then covers the whole document.
    if (inSelection->isChecked()) {
        if (const std::optional<TextMatch> scope = searchScope(editor)) {
            return *scope;
        }
    }
    return { 0, editor->length() };
}
