/*
 * Runs a text search over a folder and lists the matches grouped by file, and can hand the
 * finished list on to a replacement. A search starts by resetting all state and checking the
 * fields; its results then arrive by signal, wait in a queue and are turned into rows by a
 * zero-interval timer. The search ends for the user only when it has reported its end and the
 * queue is empty, whichever comes last. Only then is a pending replacement offered. The item roles
 * carry what painting, opening and replacing need, and a role left unset tells the kinds of row
 * apart.
 */
#include "app/sitesearchpanel.h"

#include "app/unit1.h"
#include "core/sitefiles.h"
#include "core/sitehits.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/sitedocuments.h"
#include "platform/windowlook.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace
{
constexpr int kPanelHeight = 240;
// Files listed per timer turn: 120 waiting files take three turns, of 50, 50 and 20, with the
// event loop running in between.
constexpr qsizetype kFilesPerTurn = 50;
using R = SiteSearchPanel::ResultRole;
constexpr int PathRole = R::PathRole;
constexpr int OrderRole = R::OrderRole;
constexpr int CountRole = R::CountRole;
constexpr int StartRole = R::StartRole;
constexpr int EndRole = R::EndRole;
constexpr int LineTextRole = R::LineTextRole;
constexpr int ShownFromRole = R::ShownFromRole;
constexpr int ShownToRole = R::ShownToRole;
constexpr int PlaceRole = R::PlaceRole;

// A match's row: its place, then its line with the match in bold.
class HitDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only match rows carry a start offset; file rows and skipped files are painted the
        // standard way.
        if (!index.data(StartRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // With the text cleared, the style draws just the background, selection and focus; the
        // text follows in four parts below.
        o.text.clear();
        const QWidget *widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
        const QByteArray line = index.data(LineTextRole).toByteArray();
        const qint64 from = index.data(ShownFromRole).toLongLong();
        const qint64 to = index.data(ShownToRole).toLongLong();
        // The offsets count bytes of UTF-8, so the line is cut before it is decoded. This needs 0
        // <= from <= to <= the line's size, which hitRow must keep when it shortens the line.
        const QString parts[4]
            = { QStringLiteral("    ") + index.data(PlaceRole).toString(), QString::fromUtf8(line.first(from)),
                  QString::fromUtf8(line.sliced(from, to - from)), QString::fromUtf8(line.sliced(to)) };
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect r = widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, widget);
        // Part 2 is the match. Each part starts where the one before ended, measured in its own
        // font since bold is wider, and drawing stops once no width is left.
        for (int i = 0; i < 4 && r.width() > 0; ++i) {
            QFont font = option.font;
            font.setBold(i == 2);
            painter->setFont(font);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[i]);
            r.setLeft(r.left() + QFontMetrics(font).horizontalAdvance(parts[i]));
        }
        painter->restore();
    }
};

// A match's row, below its file's: the place and the line, its leading blanks left out.
QListWidgetItem *hitRow(const QString &path, const SiteHit &hit)
{
    QByteArray line = hit.lineText;
    qint64 blanks = 0;
    // Stops at the match even if that begins with blanks, so the offsets below cannot go negative.
    // For two tabs and "foo" with the match at 2 to 5, two blanks go and the match is at 0 to 3.
    while (blanks < hit.shownFrom && (line.at(blanks) == ' ' || line.at(blanks) == '\t')) {
        ++blanks;
    }
    line.remove(0, blanks);
    auto *item = new QListWidgetItem;
    const QString place = QStringLiteral("%1:%2  ").arg(hit.line).arg(hit.column);
    // HitDelegate paints from the roles, not from this text, which serves other readers of the
    // item; keep the two alike.
    item->setText(place + QString::fromUtf8(line));
    item->setData(PathRole, path);
    item->setData(StartRole, hit.start);
    item->setData(EndRole, hit.end);
    item->setData(LineTextRole, line);
    item->setData(ShownFromRole, hit.shownFrom - blanks);
    item->setData(ShownToRole, hit.shownTo - blanks);
    item->setData(PlaceRole, place);
    return item;
}

QCheckBox *optionBox(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    row->addWidget(box);
    return box;
}

// Adds a captioned line edit to the row. The caption without its colon and ampersand becomes the
// accessible name, so "Find:" is announced as "Find", and the buddy link lets a shortcut in the
// caption focus the field.
QLineEdit *field(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption, int stretch)
{
    auto *label = new QLabel(caption, parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(QString(caption).remove(QLatin1Char(':')).remove(QLatin1Char('&')));
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit, stretch);
    return edit;
}
}

SiteSearchPanel::SiteSearchPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SiteSearchPanel"));
    setFixedHeight(kPanelHeight);
    // Must come first: it creates the layout that the summary and the list are added to below.
    buildFields();
    Results = new QListWidget(this);
    Results->setObjectName(QStringLiteral("SiteResults"));
    Results->setAccessibleName(tr("Find in Files results"));
    Results->setUniformItemSizes(true);
    // The view does not own its delegate, so the list is made its parent to have it freed.
    Results->setItemDelegate(new HitDelegate(Results));
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("SiteSummary"));
    // Paths and search errors can hold markup characters, which must show as typed.
    Summary->setTextFormat(Qt::PlainText);
    // An ignored width keeps a long summary from forcing the window wider.
    Summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout()->addWidget(Summary);
    layout()->addWidget(Results);

    connect(&m_search, &SiteSearch::found, this, &SiteSearchPanel::addResults);
    connect(&m_search, &SiteSearch::finished, this, &SiteSearchPanel::searchFinished);
    // Fires once per start, as soon as the event loop is free; drain starts it again while files
    // are waiting.
    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(0);
    connect(&m_drainTimer, &QTimer::timeout, this, &SiteSearchPanel::drain);
    connect(Results, &QListWidget::itemClicked, this, &SiteSearchPanel::openResult);
    connect(Results, &QListWidget::itemActivated, this, &SiteSearchPanel::openResult);
    hide();
}

SiteSearchPanel::~SiteSearchPanel() = default;

void SiteSearchPanel::buildFields()
{
    auto *first = new QHBoxLayout;
    FindText = field(this, first, "SiteFindText", tr("Find:"), 2);
    ReplaceText = field(this, first, "SiteReplaceText", tr("Replace:"), 2);
    FindButton = new QPushButton(tr("Find"), this);
    FindButton->setObjectName(QStringLiteral("SiteFindButton"));
    ReplaceButton = new QPushButton(tr("Replace All\u2026"), this);
    ReplaceButton->setObjectName(QStringLiteral("SiteReplaceButton"));
    StopButton = new QPushButton(tr("Cancel"), this);
    StopButton->setObjectName(QStringLiteral("SiteStopButton"));
    StopButton->setEnabled(false);
    CloseButton = createBarCloseButton(this, this, "CloseSiteSearch", tr("Close (Escape)"), [this] { closePanel(); });
    for (QWidget *w : { static_cast<QWidget *>(FindButton), static_cast<QWidget *>(ReplaceButton),
             static_cast<QWidget *>(StopButton), static_cast<QWidget *>(CloseButton) }) {
        first->addWidget(w);
    }
    auto *second = new QHBoxLayout;
    RegularExpression = optionBox(this, second, "SiteRegularExpression", tr("Regular expression"));
    MatchCase = optionBox(this, second, "SiteMatchCase", tr("Match case"));
    WholeWord = optionBox(this, second, "SiteWholeWord", tr("Whole word"));
    FolderText = field(this, second, "SiteFolderText", tr("Folder:"), 3);
    PatternsText = field(this, second, "SitePatternsText", tr("Files:"), 2);
    PatternsText->setText(defaultFilePatterns());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(first);
    layout->addLayout(second);

    for (QLineEdit *edit : { FindText, FolderText, PatternsText }) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { runCommand([this] { find(); }); });
    }
    // Enter here means replace, unlike in the other fields. It changes nothing yet: replaceAll
    // only searches, and the question comes when the listing is complete.
    connect(ReplaceText, &QLineEdit::returnPressed, this, [this] { runCommand([this] { replaceAll(); }); });
    connect(FindButton, &QPushButton::clicked, this, [this] { runCommand([this] { find(); }); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { runCommand([this] { replaceAll(); }); });
    connect(StopButton, &QPushButton::clicked, this, &SiteSearchPanel::stop);
}

void SiteSearchPanel::openPanel(const QString &folder, bool forReplace)
{
    // The field still holding what was filled in last time means the user has not typed a folder.
    // With "/a" filled in, a later call with "/b" replaces it, but a typed "/c" stays.
    if (FolderText->text().isEmpty() || FolderText->text() == m_defaultFolder) {
        FolderText->setText(folder);
        m_defaultFolder = folder;
    }
    // Prefilled only when the panel comes up from hidden, so calling it again does not overwrite a
    // text being typed. The test has to precede show().
    if (!isVisible()) {
        if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
            if (const std::optional<QByteArray> prefill = siteSearchPrefill(editor)) {
                FindText->setText(QString::fromUtf8(*prefill));
            }
        }
    }
    show();
    // Without a text to find there is nothing to replace, so the find field gets the focus first.
    QLineEdit *focus = forReplace && !FindText->text().isEmpty() ? ReplaceText : FindText;
    focus->setFocus();
    focus->selectAll();
}

// The fields as a search pattern, in UTF-8 because matches are located by byte offsets. The values
// are given by position and must follow the order of SearchPattern's members.
SearchPattern SiteSearchPanel::pattern() const
{
    return { FindText->text().toUtf8(), MatchCase->isChecked(), WholeWord->isChecked(),
        RegularExpression->isChecked() };
}

// Starts a search with what the fields say; false, with the reason shown, when they say nothing
// searchable.
bool SiteSearchPanel::startSearch()
{
    // The old search is cancelled and its queue and timer emptied before the list is cleared, so
    // none of its files can land among the new results.
    m_search.cancel();
    m_queue.clear();
    m_drainTimer.stop();
    m_searchDone = false;
    m_orders.clear();
    m_headers.clear();
    // Deletes the items, so m_headers, cleared above, and m_skippedGroup, reset below, must not
    // outlive this call.
    Results->clear();
    m_skippedGroup = nullptr;
    m_skippedCount = 0;
    m_note.clear();
    m_cancelled = false;
    SiteQuery query;
    query.folder = FolderText->text().trimmed();
    query.filePatterns = PatternsText->text();
    query.pattern = pattern();
    QString problem;
    // Checked in this order, and the first problem found is the one shown. m_query is left
    // untouched then, and no search starts.
    if (query.pattern.text.isEmpty()) {
        problem = tr("Type what to find.");
    } else if (const QString error = regexError(query.pattern); !error.isEmpty()) {
        problem = tr("Invalid regular expression: %1").arg(error);
    } else if (query.folder.isEmpty() || !QFileInfo(query.folder).isDir()) {
        problem = tr("No such folder: %1").arg(query.folder);
    }
    if (!problem.isEmpty()) {
        Summary->setText(problem);
        return false;
    }
    query.folder = QDir(query.folder).absolutePath();
    QList<DocumentEditor *> editors;
    DocumentTabs *tabs = DocumentTabs::current();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        editors << tabs->editorAt(i);
    }
    // Open documents are searched as they are in the editor, including edits not saved yet.
    query.openTexts = openDocumentTexts(editors);
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        query.tabWidth = editorTabWidth(editor);
    }
    // Kept because the replacement later uses this pattern, and relativeName this folder, even if
    // the fields were edited meanwhile. The replacement text alone is read from its field at that
    // time.
    m_query = query;
    StopButton->setEnabled(true);
    m_search.start(query);
    showSummary();
    return true;
}

void SiteSearchPanel::find()
{
    // Drops the request of an earlier Replace All, so a plain search does not end in its question.
    m_replaceWhenDone = false;
    startSearch();
}

void SiteSearchPanel::replaceAll()
{
    // Set only when a search really started; finishSearch acts on it once the last row is listed.
    m_replaceWhenDone = startSearch();
}

// True also while results wait to be listed, and between the search's end and finishSearch, so
// Cancel still works during the listing.
bool SiteSearchPanel::isSearching() const
{
    return m_search.isRunning() || !m_queue.isEmpty() || m_searchDone;
}

QString SiteSearchPanel::relativeName(const QString &path) const
{
    return QDir(m_query.folder).relativeFilePath(path);
}

// Results are counted as they come and listed a few files at a time, so that a search with
// thousands of files to show never holds the window up.
void SiteSearchPanel::addResults(const QList<SiteFileResult> &results)
{
    m_queue += results;
    showSummary();
    if (!m_drainTimer.isActive()) {
        m_drainTimer.start();
    }
}

void SiteSearchPanel::drain()
{
    const qsizetype n = std::min<qsizetype>(m_queue.size(), kFilesPerTurn);
    for (qsizetype i = 0; i < n; ++i) {
        addFile(m_queue.at(i));
    }
    m_queue.remove(0, n);
    if (!m_queue.isEmpty()) {
        // The last turn completes the search if its end was already reported; otherwise
        // searchFinished will do it.
        m_drainTimer.start();
    } else if (m_searchDone) {
        finishSearch();
    }
}

// A file's row goes where the file is in the folder's tree; the skipped files go last.
void SiteSearchPanel::addFile(const SiteFileResult &result)
{
    // A skipped file gets a row with a path but no order or start role, so it can neither be
    // opened nor replaced in. These rows are appended, which keeps them below their heading at the
    // list's end.
    if (!result.skipped.isEmpty()) {
        if (!m_skippedGroup) {
            m_skippedGroup = new QListWidgetItem(Results);
            QFont bold = m_skippedGroup->font();
            bold.setBold(true);
            m_skippedGroup->setFont(bold);
        }
        auto *item = new QListWidgetItem(Results);
        item->setText(QStringLiteral("    ") + tr("%1: %2").arg(relativeName(result.file.path), result.skipped));
        item->setData(PathRole, result.file.path);
        m_skippedGroup->setText(tr("Skipped (%1)").arg(++m_skippedCount));
        // A result can carry both a skip reason and matches; it is then listed in both places.
        if (result.matches == 0) {
            return;
        }
    }
    QList<QListWidgetItem *> rows { new QListWidgetItem };
    QListWidgetItem *file = rows.first();
    file->setText(tr("%1 (%2)").arg(relativeName(result.file.path)).arg(result.matches));
    QFont bold = file->font();
    bold.setBold(true);
    file->setFont(bold);
    file->setData(PathRole, result.file.path);
    // This role marks a file row: askAndReplace collects just the rows that have it.
    file->setData(OrderRole, result.order);
    file->setData(CountRole, result.matches);
    for (const SiteHit &hit : result.file.hits) {
        rows << hitRow(result.file.path, hit);
    }
    // A file's rows go in at once, before the next file in the tree's order (or the skipped files).
    const auto place = std::upper_bound(m_orders.begin(), m_orders.end(), result.order);
    // Taken before the insertions below, which invalidate `place`. With "a" and "c" listed, "b"
    // gets index 1 and its rows go in at the row of "c"; past the last file they go before the
    // skipped group, or at the end if there is none.
    const size_t index = static_cast<size_t>(place - m_orders.begin());
    QListWidgetItem *next = index < m_headers.size() ? m_headers[index] : m_skippedGroup;
    const int at = next ? Results->row(next) : Results->count();
    m_orders.insert(place, result.order);
    // m_orders and m_headers run in parallel, so both must get the new entry at the same index.
    m_headers.insert(m_headers.begin() + static_cast<std::ptrdiff_t>(index), file);
    for (int i = 0; i < rows.size(); ++i) {
        Results->insertItem(at + i, rows.at(i));
    }
    // Until the user moves in the results, the first match of the first file is current.
    if (at == 0 && !Results->hasFocus() && rows.size() > 1) {
        Results->setCurrentItem(rows.at(1));
    }
}

void SiteSearchPanel::showSummary()
{
    SiteSearchState state = m_cancelled ? SiteSearchState::Cancelled : SiteSearchState::Done;
    if (isSearching()) {
        state = SiteSearchState::Running;
    }
    QString text = siteSearchSummary(m_search.matchCount(), m_search.fileCount(), m_search.skippedCount(), state);
    // The count goes on past the number of matches kept, so the summary says when the list is not
    // complete.
    if (m_search.matchCount() > SiteSearch::kKeptHits) {
        text += tr(" (the first %1 shown)").arg(SiteSearch::kKeptHits);
    }
    Summary->setText(m_note.isEmpty() ? text : text + QStringLiteral(" \u2014 ") + m_note);
}

void SiteSearchPanel::searchFinished()
{
    m_searchDone = true;
    // With files still waiting, drain calls finishSearch after listing them; finishing here would
    // offer a replacement based on part of the list.
    if (m_queue.isEmpty() && !m_drainTimer.isActive()) {
        finishSearch();
    }
}

void SiteSearchPanel::finishSearch()
{
    // Cleared before showSummary, which asks isSearching and would otherwise still report a
    // running search.
    m_searchDone = false;
    StopButton->setEnabled(false);
    showSummary();
    if (m_replaceWhenDone) {
        // Cleared before the question is asked, so one search cannot ask twice.
        m_replaceWhenDone = false;
        runCommand([this] { askAndReplace(); });
    }
}

void SiteSearchPanel::stop()
{
    // closePanel calls this in any case; without the test a completed search would be relabelled
    // as cancelled.
    if (!isSearching()) {
        return;
    }
    m_search.cancel();
    // Rows already listed stay and can still be opened; files waiting in the queue are dropped,
    // and so is a pending replacement.
    m_queue.clear();
    m_drainTimer.stop();
    m_searchDone = false;
    m_replaceWhenDone = false;
    StopButton->setEnabled(false);
    m_cancelled = true;
    showSummary();
}

void SiteSearchPanel::openResult(QListWidgetItem *item)
{
    // File headings and skipped files have no start offset, so clicking them does nothing.
    if (!item || !item->data(StartRole).isValid()) {
        return;
    }
    // Copied out first, so the command does not depend on the row still existing while it opens
    // the document.
    const QString path = item->data(PathRole).toString();
    const qint64 start = item->data(StartRole).toLongLong();
    const qint64 end = item->data(EndRole).toLongLong();
    runCommand([&] {
        NewDocument(QByteArray(), path, QStringLiteral("html"));
        if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
            showMatchInEditor(editor, start, end);
            editor->setFocus();
        }
    });
}

void SiteSearchPanel::closePanel()
{
    stop();
    hide();
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        editor->setFocus();
    }
}

void SiteSearchPanel::keyPressEvent(QKeyEvent *e)
{
    // Reached for keys the focused child did not use. Escape also cancels a running search,
    // through closePanel.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        closePanel();
        return;
    }
    // Down from a field goes on to the results.
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && Results->count() > 0) {
        Results->setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}
