/*
 * Shows a filtered list of commands over the editor area and runs the chosen one. Opening or
 * typing calls refill(), which ranks the commands and fills the list, and eventFilter() turns keys
 * pressed in the filter into moves of the list's current row. run() closes the palette before it
 * triggers the command's action. An index into commandTable() ties together labels, key texts,
 * recent commands and actions, so all of them must keep that table's order. Closing only hides the
 * widget, and commandPalette() finds it again.
 */
#include "app/commandpalette.h"

#include "core/commandmatch.h"
#include "core/commands.h"
#include "platform/commandregistry.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kIndexRole = Qt::UserRole;
constexpr int kKeysRole = Qt::UserRole + 1;
constexpr int kVisibleRows = 12;
constexpr int kMaxWidth = 520;

// "Ctrl+F4; Ctrl+0" as the desktop writes keys: "Ctrl+F4, Ctrl+0".
QString shownKeys(const QString &portable)
{
    // Empty parts are skipped, so a command without keys gives an empty string, which the delegate
    // and the accessible text both test for.
    QStringList keys;
    for (const QString &key : portable.split(QLatin1String("; "), Qt::SkipEmptyParts)) {
        keys << QKeySequence::fromString(key, QKeySequence::PortableText).toString(QKeySequence::NativeText);
    }
    return keys.join(QLatin1String(", "));
}

// A row of the list: the command's label at the left, its keys at the right.
class CommandDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Adds 6 pixels of height to each row; place() adds the same 6 when the list is empty and
        // there is no row to measure.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 6);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class draws background, selection and label first; the keys then go on top.
        QStyledItemDelegate::paint(painter, option, index);
        const QString keys = index.data(kKeysRole).toString();
        if (keys.isEmpty()) {
            return;
        }
        // The view uses one painter for many rows, so the changed pen must not carry over to the
        // next.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, keys);
        painter->restore();
    }
};
}

CommandPalette::CommandPalette(QWidget *window, QWidget *over)
    : QFrame(window)
    , m_over(over)
    , m_filter(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("CommandPalette"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    // Hidden explicitly, so that showing the main window does not show the palette with it.
    hide();

    m_filter->setObjectName(QStringLiteral("PaletteFilter"));
    m_filter->setPlaceholderText(tr("Find a command"));
    m_filter->setAccessibleName(m_filter->placeholderText());
    m_filter->installEventFilter(this);
    m_list->setObjectName(QStringLiteral("PaletteList"));
    m_list->setAccessibleName(tr("Commands"));
    // The filter keeps the focus; the list follows the arrow keys typed there.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new CommandDelegate(m_list));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);

    // Filled in table order, so a position in m_labels is also a position in commandTable().
    for (const Command &c : commandTable()) {
        m_labels << c.label();
    }
    connect(m_filter, &QLineEdit::textChanged, this, &CommandPalette::refill);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { run(m_list->row(item)); });
    connect(qApp, &QApplication::focusChanged, this, &CommandPalette::onFocusChanged);
    // The window is watched for resizing, because no layout places the palette.
    window->installEventFilter(this);
}

void CommandPalette::open()
{
    if (!isVisible()) {
        QWidget *focus = QApplication::focusWidget();
        // Remembers the focus only if it lies in this window and outside the palette, as the
        // palette must not give the focus back to itself.
        m_returnFocus = focus && window()->isAncestorOf(focus) && !isAncestorOf(focus) ? focus : nullptr;
        // Clearing the filter would refill the list through textChanged, but only if it held text.
        // The signal is blocked and refill() called once, so both cases do the same work.
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
        refill();
        place();
        show();
        raise();
    }
    m_filter->selectAll();
    m_filter->setFocus(Qt::ShortcutFocusReason);
}

void CommandPalette::dismiss()
{
    QWidget *back = m_returnFocus;
    // The remembered control may have been deleted, which empties the QPointer, or hidden; the
    // active editor then takes the focus.
    if (!back || !back->isVisible()) {
        back = DocumentTabs::activeEditor();
    }
    m_returnFocus = nullptr;
    // Focus first: the palette then no longer holds it when it hides, so Qt does not pass it on.
    if (back) {
        back->setFocus(Qt::OtherFocusReason);
    }
    // Moving the focus can already have hidden the palette through onFocusChanged. This call
    // covers the case where no widget could take it.
    hide();
}

void CommandPalette::run(int row)
{
    const QListWidgetItem *item = m_list->item(row);
    // With an empty list the current row is -1 and there is no item, so Enter does nothing and the
    // palette stays open.
    if (!item) {
        return;
    }
    const int index = item->data(kIndexRole).toInt();
    // Removed before it is put in front, so each command appears once: running 2 with 4, 9, 2
    // remembered gives 2, 4, 9.
    m_recent.removeAll(index);
    m_recent.prepend(index);
    // Closed before the action runs, so the command finds the focus back in place and can move it
    // without the palette undoing that.
    dismiss();
    if (CommandRegistry *commands = CommandRegistry::of(window())) {
        commands->action(commandTable().at(index))->trigger();
    }
}

void CommandPalette::refill()
{
    static const QList<QString> keys = [] {
        QList<QString> shown;
        for (const Command &c : commandTable()) {
            shown << shownKeys(c.shortcut);
        }
        return shown;
    }();
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const int i : rankCommands(m_labels, m_filter->text(), m_recent)) {
        auto *item = new QListWidgetItem(m_labels.at(i));
        item->setData(kIndexRole, i);
        item->setData(kKeysRole, keys.at(i));
        // The delegate paints the keys itself, so a screen reader learns of them only through this
        // text.
        item->setData(
            Qt::AccessibleTextRole, keys.at(i).isEmpty() ? m_labels.at(i) : m_labels.at(i) + u", " + keys.at(i));
        m_list->addItem(item);
    }
    // Selects the first row, so Enter runs the best match without any arrow key.
    m_list->setCurrentRow(0);
    m_list->setUpdatesEnabled(true);
    if (isVisible()) {
        place();
    }
}

// Centred over the editor area, just under its tabs, as high as the commands listed need (one row
// at least, so "nothing found" shows as an empty list).
void CommandPalette::place()
{
    const QRect area(m_over->mapTo(parentWidget(), QPoint(0, 0)), m_over->size());
    const auto *tabs = qobject_cast<const QTabWidget *>(m_over);
    const int top = area.top() + (tabs ? tabs->tabBar()->height() : 0) + 8;
    // An area 800 wide gives the full 520; one 400 wide gives 384, with 8 pixels free at each
    // side.
    const int width = std::min(kMaxWidth, area.width() - 16);
    const int rowHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : fontMetrics().height() + 6;
    const int rows = std::clamp(m_list->count(), 1, kVisibleRows);
    // The 12 is the layout's top and bottom margins of 4 and the spacing of 4 between filter and
    // list, so it must change with them.
    const int height
        = m_filter->sizeHint().height() + rows * rowHeight + 2 * m_list->frameWidth() + 12 + 2 * frameWidth();
    setGeometry(area.left() + (area.width() - width) / 2, top, width, std::min(height, area.bottom() - top));
}

void CommandPalette::moveCurrent(int rows)
{
    if (m_list->count() > 0) {
        m_list->setCurrentRow(std::clamp(m_list->currentRow() + rows, 0, m_list->count() - 1));
    }
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisible()) {
            place();
        }
        return false;
    }
    if (watched != m_filter || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    // One less than a full page, so a row of the old page stays in view: from row 0 Page Down goes
    // to row 11, or to the last row if the list is shorter.
    const int page = kVisibleRows - 1;
    switch (key->key()) {
    case Qt::Key_Up:
        moveCurrent(-1);
        return true;
    case Qt::Key_Down:
        moveCurrent(1);
        return true;
    case Qt::Key_PageUp:
        moveCurrent(-page);
        return true;
    case Qt::Key_PageDown:
        moveCurrent(page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        run(m_list->currentRow());
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    // Swallowed, because moving the focus out of the filter would close the palette.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// Focus taken elsewhere (a click into the editor or the panel) closes the palette; it leaves the
// focus where it went.
void CommandPalette::onFocusChanged(QWidget *, QWidget *now)
{
    // `now` is null when the whole program loses the focus; the palette then stays open.
    if (isVisible() && now && now != this && !isAncestorOf(now)) {
        m_returnFocus = nullptr;
        hide();
    }
}

CommandPalette *commandPalette(QWidget *window, QWidget *over)
{
    auto *palette = window->findChild<CommandPalette *>(QString(), Qt::FindDirectChildrenOnly);
    return palette ? palette : new CommandPalette(window, over);
}
