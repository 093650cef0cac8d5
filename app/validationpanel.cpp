/*
 * Checks the active document and shows the problems found, keeping a separate record of results
 * for each checked editor in m_records. Validate() starts the runner and notes the editor in
 * m_checking; when the runner finishes, showReport() stores the report in that editor's record and
 * displays it if its tab is still active. Only one check runs at a time, and m_checking is null
 * when none does. Switching tabs shows the other editor's record or hides the panel, an edit marks
 * a record out of date, and destroying an editor drops its record.
 */
#include "app/validationpanel.h"

#include "core/problems.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/validator.h"
#include "platform/windowlook.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace
{
// The order must match the header labels in the constructor and the texts of each row in
// showRecord().
enum Column { LineColumn, ColumnColumn, KindColumn, MessageColumn, ExtractColumn };
// Both roles are stored on the LineColumn cell and hold the plain numbers, so goToProblem()
// needn't parse the displayed text, which is blank for a column of 0.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
constexpr int kPanelHeight = 170;
} // namespace

// The tab control must exist before the panel is made, because the last connection below uses
// DocumentTabs::current().
ValidationPanel::ValidationPanel(QWidget *parent)
    : QWidget(parent)
    , m_runner(new ValidationRunner(this))
{
    setObjectName(QStringLiteral("ValidationPanel"));
    setFixedHeight(kPanelHeight);
    Heading = new QLabel(this);
    Heading->setObjectName(QStringLiteral("Heading"));
    Heading->setTextFormat(Qt::PlainText);
    // A long heading (a long file name, the out-of-date note) is cut at the panel's edge rather than
    // widening the window; its tool tip holds the whole text.
    Heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    CloseButton
        = createBarCloseButton(this, this, "CloseButton", tr("Close the results (Escape)"), [this] { closePanel(); });
    Problems = new QTreeWidget(this);
    Problems->setObjectName(QStringLiteral("Problems"));
    Problems->setAccessibleName(tr("Validation results"));
    Problems->setRootIsDecorated(false);
    Problems->setUniformRowHeights(true);
    Problems->setAllColumnsShowFocus(true);
    Problems->setHeaderLabels({ tr("Line"), tr("Column"), tr("Kind"), tr("Message"), tr("Extract") });
    Problems->header()->setStretchLastSection(true);
    Problems->setColumnWidth(MessageColumn, 520);
    Problems->setColumnWidth(LineColumn, 70);
    Problems->setColumnWidth(ColumnColumn, 60);
    Problems->setColumnWidth(KindColumn, 70);

    auto *top = new QHBoxLayout;
    top->addWidget(Heading, 1);
    top->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(Problems);

    // goToProblem() has two overloads, so qOverload picks the one that takes a row. The second
    // connection makes activating a row from the keyboard work like a click.
    connect(Problems, &QTreeWidget::itemClicked, this, qOverload<QTreeWidgetItem *>(&ValidationPanel::goToProblem));
    connect(Problems, &QTreeWidget::itemActivated, this, qOverload<QTreeWidgetItem *>(&ValidationPanel::goToProblem));
    connect(m_runner, &ValidationRunner::finished, this, &ValidationPanel::showReport);
    connect(DocumentTabs::current(), &QTabWidget::currentChanged, this, &ValidationPanel::showActiveDocument);
}

ValidationPanel::~ValidationPanel() = default;

bool ValidationPanel::isChecking() const
{
    return m_runner->isRunning();
}

// Any earlier check is ended before the new one starts: stopCheck() ends one on another document
// and leaves a reason in its record, while forget() ends one on this document and drops its old
// results.
void ValidationPanel::Validate()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor) {
        return;
    }
    if (m_checking && m_checking != editor) {
        stopCheck(tr("Not checked: the check stopped when another document was checked; press F7 to check it."));
    }
    forget(editor);
    const QByteArray bytes = editor->bytes();
    const ValidationPlan plan = planValidation(bytes, editor->syntax());
    try {
        m_runner->start(bytes, plan);
    } catch (const OsError &) {
        // The document has no results now; the error goes on to its message box.
        hide();
        throw;
    }
    // Set only after start() has succeeded, so a failed start doesn't leave the panel waiting for
    // a report.
    m_checking = editor;
    // Creates a fresh record, since forget() erased the old one together with its connections;
    // without that, repeated checks would pile up connections to the same editor.
    Record &record = m_records[editor];
    record.documentName = editor->document()->displayName();
    record.edited = connect(editor, &DocumentEditor::edited, this, &ValidationPanel::documentEdited);
    // By the time destroyed is emitted, the editor is no longer a whole DocumentEditor. forget()
    // uses the pointer only to compare and look up, and must not call anything through it.
    record.closed = connect(editor, &QObject::destroyed, this, [this, editor] { forget(editor); });
    record.result = m_runner->isStartingService() ? tr("Starting the Nu Html Checker, which takes a few seconds…")
                                                  : tr("Checking…");
    showRecord(record);
    show();
    Problems->setFocus();
}

// Cancels the check under way; its document's results say why there are none.
void ValidationPanel::stopCheck(const QString &why)
{
    m_runner->cancel();
    const auto found = m_records.find(m_checking);
    m_checking = nullptr;
    if (found != m_records.end()) {
        found->second.result = why;
        if (found->first == DocumentTabs::activeEditor()) {
            showHeading(found->second);
        }
    }
}

// Drops what Validate said about the document, cancelling its check.
void ValidationPanel::forget(const DocumentEditor *editor)
{
    if (m_checking == editor) {
        m_runner->cancel();
        m_checking = nullptr;
    }
    const auto found = m_records.find(editor);
    if (found != m_records.end()) {
        disconnect(found->second.edited);
        disconnect(found->second.closed);
        m_records.erase(found);
    }
}

// The first edit after a check puts the out-of-date note in the heading; a check still running on
// the old text is of no use any more.
void ValidationPanel::documentEdited(DocumentEditor *editor)
{
    Record &record = m_records[editor];
    // Later edits have nothing to add, so the signal is dropped until Validate() connects it
    // again.
    disconnect(record.edited);
    // Set before stopCheck(), which may redraw the heading from this record.
    record.outOfDate = true;
    if (m_checking == editor) {
        stopCheck(tr("The check stopped: the document changed while it ran."));
    }
    if (editor == DocumentTabs::activeEditor()) {
        showHeading(record);
    }
}

// The report belongs to the editor in m_checking, which need not be the active one: results for a
// document in the background are stored and wait until its tab is shown.
void ValidationPanel::showReport(const ValidationReport &report)
{
    const auto found = m_records.find(m_checking);
    m_checking = nullptr;
    if (found == m_records.end()) {
        return;
    }
    Record &record = found->second;
    // Kept with the problems because problemPosition() needs the tab width the columns were
    // counted with.
    record.tabWidth = report.tabWidth;
    record.problems = report.problems;
    // -1 means that no problem has been gone to yet, so the heading shows no "Problem 1 of 5"
    // part.
    record.current = -1;
    const QString description = checkDescription(report.plan, report.summary);
    // A reason for stopping comes first, then the description alone if no checker ran; otherwise
    // the number of problems is added after it.
    record.result = !report.stopped.isEmpty()     ? report.stopped
        : report.summary.checker == Checker::None ? description
                                                  : description + u' ' + problemCount(report.problems.size()) + u'.';
    if (found->first == DocumentTabs::activeEditor()) {
        showRecord(record);
    }
}

// Another tab became active: its own results, or no panel.
void ValidationPanel::showActiveDocument()
{
    // Validate() returns before it could add a null editor, so with no document open nothing is
    // found and the panel hides.
    const auto found = m_records.find(DocumentTabs::activeEditor());
    if (found == m_records.end()) {
        hide();
        return;
    }
    showRecord(found->second);
    show();
}

void ValidationPanel::showRecord(const Record &record)
{
    Problems->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(record.problems.size());
    for (const Problem &p : record.problems) {
        // Line breaks in the extract become a visible sign, which keeps the row one line high, as
        // setUniformRowHeights() expects. The tool tip keeps the extract as it was.
        auto *item
            = new QTreeWidgetItem({ QString::number(p.line), p.column > 0 ? QString::number(p.column) : QString(),
                severityName(p.severity), p.message, QString(p.extract).replace(u'\n', u'↵') });
        item->setData(LineColumn, kLineRole, p.line);
        item->setData(LineColumn, kColumnRole, p.column);
        item->setToolTip(MessageColumn, p.message);
        item->setToolTip(ExtractColumn, p.extract);
        items << item;
    }
    Problems->addTopLevelItems(items);
    if (!items.isEmpty()) {
        // Selecting a row from code emits neither itemClicked nor itemActivated, so the caret
        // stays where it is.
        Problems->setCurrentItem(items.constFirst());
    }
    showHeading(record);
}

// Builds the text from the back to the front, so the out-of-date note, when there is one, stands
// first and stays visible when a long heading is cut off.
void ValidationPanel::showHeading(const Record &record)
{
    QString text
        = record.documentName.isEmpty() ? record.result : record.documentName + QStringLiteral(": ") + record.result;
    if (record.current >= 0 && record.current < record.problems.size()) {
        const Problem &p = record.problems.at(record.current);
        // An index of 2 in a list of five reads "Problem 3 of 5". Severity and message go in
        // through one arg() call, so a "%1" inside the message is not taken for a placeholder.
        text = tr("Problem %1 of %2, line %3, %4: %5 — ")
                   .arg(record.current + 1)
                   .arg(record.problems.size())
                   .arg(p.line)
                   .arg(severityName(p.severity), p.message)
            + text;
    }
    if (record.outOfDate) {
        text = tr("Out of date: the document has changed since it was checked; press F7 to check it again. ") + text;
    }
    Heading->setText(text);
    Heading->setToolTip(text);
}

namespace
{
// The position of a problem's 1-based line and its column as the checker counted them (see
// columnOffset); a line past the end is the last one.
qint64 problemPosition(const DocumentEditor *editor, qint64 line, qint64 column, int tabWidth)
{
    const long index = static_cast<long>(std::clamp<qint64>(line - 1, 0, editor->lines() - 1));
    const qint64 start = editor->lineStartPosition(index);
    return start
        + columnOffset(editor->bytesRange(start, editor->lineEndPosition(index)), column, tabWidth, index == 0);
}
}

// Moves the caret to the next or previous problem of the active document. Returns false, changing
// nothing, when there is no editor, no record or no problem.
bool ValidationPanel::goToProblem(bool backwards)
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    const auto found = m_records.find(editor);
    if (!editor || found == m_records.end() || found->second.problems.isEmpty()) {
        return false;
    }
    Record &record = found->second;
    // Worked out anew on each call from the current text, since edits after the check shift the
    // positions.
    QList<qint64> places;
    places.reserve(record.problems.size());
    for (const Problem &p : std::as_const(record.problems)) {
        places << problemPosition(editor, p.line, p.column, record.tabWidth);
    }
    const qint64 caret = editor->caretPosition();
    // nextProblem() compares the caret with the previous current and currentAt, so it must run
    // before these are overwritten.
    record.current = nextProblem(record, caret, backwards, places);
    record.currentAt = places.at(record.current);
    editor->placeCaret(record.currentAt);
    if (!isVisible()) {
        showRecord(record);
        show();
    }
    // Rows are added in the order of the problems and the list is not sorted, so the problem's
    // index is also its row.
    Problems->setCurrentItem(Problems->topLevelItem(record.current));
    showHeading(record);
    editor->setFocus();
    return true;
}

// The index of the problem after the caret (before it, `backwards`), going round; from the problem
// last gone to, while the caret is still at it, the one after that in the list.
int ValidationPanel::nextProblem(const Record &record, qint64 caret, bool backwards, const QList<qint64> &places) const
{
    const int count = static_cast<int>(places.size());
    // Stepping by index reaches problems that share a position. With places 10, 10, 40 and the
    // caret at 10 on index 0, a search for a place after the caret would skip index 1.
    if (record.current >= 0 && record.current < count && record.currentAt == caret) {
        // With three problems, going forward from index 2 gives 3 % 3 = 0, and going back from 0
        // gives (0 + 2) % 3 = 2.
        return (record.current + (backwards ? count - 1 : 1)) % count;
    }
    if (backwards) {
        for (int i = count - 1; i >= 0; --i) {
            if (places.at(i) < caret) {
                return i;
            }
        }
        return count - 1;
    }
    for (int i = 0; i < count; ++i) {
        if (places.at(i) > caret) {
            return i;
        }
    }
    return 0;
}

// Leaves record.current alone, so the heading keeps its text, and the next step through the
// problems normally starts from the new caret position.
void ValidationPanel::goToProblem(QTreeWidgetItem *item)
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    const auto found = m_records.find(editor);
    if (!item || found == m_records.end()) {
        return;
    }
    editor->placeCaret(problemPosition(editor, item->data(LineColumn, kLineRole).toLongLong(),
        item->data(LineColumn, kColumnRole).toLongLong(), found->second.tabWidth));
    editor->setFocus();
}

// Closing the panel drops the active document's results; other documents keep theirs.
void ValidationPanel::closePanel()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    forget(editor);
    hide();
    if (editor) {
        editor->setFocus();
    }
}

// Returns the panel of panel2, making it on the first call; panel2 owns it. Its layout must be a
// box layout whose first item is the tab control.
ValidationPanel *validationPanel(QWidget *panel2)
{
    if (auto *panel = panel2->findChild<ValidationPanel *>(QString(), Qt::FindDirectChildrenOnly)) {
        return panel;
    }
    auto *layout = qobject_cast<QBoxLayout *>(panel2->layout());
    auto *panel = new ValidationPanel(panel2);
    // Hidden explicitly before it goes into the layout, so it doesn't appear until show() is
    // called.
    panel->hide();
    // Right below the tab control, above the find bar and the go-to-line field.
    layout->insertWidget(1, panel);
    return panel;
}
