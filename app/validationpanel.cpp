#include "app/validationpanel.h"

#include "core/problems.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/keycommand.h"
#include "platform/validator.h"
#include "platform/windowlook.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace
{
enum Column { LineColumn, ColumnColumn, KindColumn, MessageColumn };
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
constexpr int kPanelHeight = 170;
} // namespace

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
    Problems->setHeaderLabels({ tr("Line"), tr("Column"), tr("Kind"), tr("Message") });
    Problems->header()->setStretchLastSection(true);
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

    connect(Problems, &QTreeWidget::itemClicked, this, &ValidationPanel::goToProblem);
    connect(Problems, &QTreeWidget::itemActivated, this, &ValidationPanel::goToProblem);
    connect(m_runner, &ValidationRunner::finished, this, &ValidationPanel::showReport);
}

ValidationPanel::~ValidationPanel() = default;

bool ValidationPanel::isChecking() const
{
    return m_runner->isRunning();
}

void ValidationPanel::Validate()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor) {
        return;
    }
    forgetDocument();
    m_editor = editor;
    m_documentName = DocumentTabs::current()->tabText(DocumentTabs::current()->indexOfEditor(editor));
    m_edited = connect(editor, &DocumentEditor::edited, this, [this] {
        // Only the first edit changes the heading.
        disconnect(m_edited);
        m_outOfDate = true;
        showHeading();
    });
    m_closed = connect(editor, &QObject::destroyed, this, [this] {
        forgetDocument();
        m_result = tr("The document checked has been closed.");
        showHeading();
    });
    const QByteArray bytes = editor->bytes();
    const ValidationPlan plan = planValidation(bytes, editor->syntax());
    if (plan.method == ValidationMethod::NotHtml) {
        m_result = checkDescription(plan, false);
    } else {
        m_result = tr("Checking…");
        m_runner->start(bytes, plan);
    }
    showHeading();
    show();
    Problems->setFocus();
}

// Stops following the document last checked and empties the list.
void ValidationPanel::forgetDocument()
{
    m_runner->cancel();
    disconnect(m_edited);
    disconnect(m_closed);
    m_editor = nullptr;
    m_outOfDate = false;
    Problems->clear();
}

void ValidationPanel::showReport(const ValidationReport &report)
{
    m_tabWidth = report.tabWidth;
    QList<QTreeWidgetItem *> items;
    items.reserve(report.problems.size());
    for (const Problem &p : report.problems) {
        auto *item
            = new QTreeWidgetItem({ QString::number(p.line), p.column > 0 ? QString::number(p.column) : QString(),
                p.severity == Severity::Error ? tr("Error") : tr("Warning"), p.message });
        item->setData(LineColumn, kLineRole, p.line);
        item->setData(LineColumn, kColumnRole, p.column);
        item->setToolTip(MessageColumn, p.message);
        items << item;
    }
    Problems->addTopLevelItems(items);
    if (!items.isEmpty()) {
        Problems->setCurrentItem(items.constFirst());
    }
    m_result = checkDescription(report.plan, report.dtdFound) + u' ' + problemCount(items.size()) + u'.';
    showHeading();
}

void ValidationPanel::showHeading()
{
    QString text = m_documentName.isEmpty() ? m_result : m_documentName + QStringLiteral(": ") + m_result;
    if (m_outOfDate) {
        text = tr("Out of date: the document has changed since it was checked; press F7 to check it again. ") + text;
    }
    Heading->setText(text);
    Heading->setToolTip(text);
}

void ValidationPanel::goToProblem(QTreeWidgetItem *item)
{
    DocumentEditor *editor = m_editor;
    if (!item || !editor) {
        return;
    }
    DocumentTabs::current()->setCurrentIndex(DocumentTabs::current()->indexOfEditor(editor));
    using S = QsciScintillaBase;
    const long lines = editor->SendScintilla(S::SCI_GETLINECOUNT);
    const long line
        = static_cast<long>(std::clamp<qint64>(item->data(LineColumn, kLineRole).toLongLong() - 1, 0, lines - 1));
    const long start = editor->SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = editor->SendScintilla(S::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const qsizetype offset = columnOffset(
        editor->bytesRange(start, end), item->data(LineColumn, kColumnRole).toLongLong(), m_tabWidth, line == 0);
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(start + offset));
    editor->SendScintilla(S::SCI_CHOOSECARETX);
    editor->setFocus();
}

void ValidationPanel::closePanel()
{
    m_runner->cancel();
    hide();
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        editor->setFocus();
    }
}

namespace
{
ValidationPanel *validationPanel(QWidget *panel2)
{
    if (auto *panel = panel2->findChild<ValidationPanel *>(QString(), Qt::FindDirectChildrenOnly)) {
        return panel;
    }
    auto *layout = qobject_cast<QBoxLayout *>(panel2->layout());
    auto *panel = new ValidationPanel(panel2);
    panel->hide();
    // Right below the tab control, above the find bar and the go-to-line field.
    layout->insertWidget(1, panel);
    return panel;
}
} // namespace

void installValidation(QMainWindow *window, QWidget *panel2)
{
    QAction *validate = addKeyCommand(window, QStringLiteral("ValidateAction"), QKeySequence(Qt::Key_F7));
    validate->setText(ValidationPanel::tr("Validate"));
    QObject::connect(validate, &QAction::triggered, panel2,
        [panel2] { runCommand([panel2] { validationPanel(panel2)->Validate(); }); });
}
