#include "app/unit1.h"

#include "app/colortool.h"
#include "app/commandpalette.h"
#include "app/diskchanges.h"
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/replace/frmreplace.h"
#include "app/sitecommands.h"
#include "app/toolpanel.h"
#include "core/templates.h"
#include "core/version.h"
#include "core/windowkeys.h"
#include "platform/commandregistry.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/imagelist.h"
#include "platform/statusnote.h"
#include "platform/windowlook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

const QString PAD = QString::fromLatin1(kProductVersion);
TForm1 *Form1 = nullptr;

// A place on the toolbar: a command's button with its picture, or a separator (no picture).
struct ToolbarSlot {
    CommandId command;
    int image = -1;
};

namespace
{
// The toolbar from left to right.
const ToolbarSlot kSeparator { CommandId::Open, -1 };
const ToolbarSlot kToolbar[] = {
    { CommandId::NewEmpty, ImageNew },
    kSeparator,
    { CommandId::Open, ImageOpen },
    { CommandId::CloseAll, ImageCloseAll },
    kSeparator,
    { CommandId::Save, ImageSave },
    { CommandId::SaveAs, ImageSaveAs },
    { CommandId::SaveAll, ImageSaveAll },
    kSeparator,
    { CommandId::SelectAll, ImageSelectAll },
    { CommandId::Cut, ImageCut },
    { CommandId::Copy, ImageCopy },
    { CommandId::Paste, ImagePaste },
    { CommandId::Replace, ImageReplace },
    { CommandId::Preview, ImagePreview },
    kSeparator,
    { CommandId::About, ImageAbout },
};
}

TForm1::TForm1(const QStringList &arguments)
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vellumark"));
    resize(1000, 554);
    setFont(windowFont());
    Commands = new CommandRegistry(this, [this](const Command &c) { runCommandRow(c); });
    buildToolBar();
    buildContent();
    buildStatusBar();
    bindToolPanel();
    Commands->finish();
    setStatusNoteShower([this](const QString &note) { showNote(note); });
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    FormCreate(arguments);
}

CommandPalette *TForm1::commandPalette()
{
    return ::commandPalette(this, PageControl1);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    if (Form1 == this) {
        setStatusNoteShower({});
        Form1 = nullptr;
    }
}

// A button of the toolbar for the command's row: its caption and hint, and the alias's name where
// the command's own control is a menu item (the New button).
QToolButton *TForm1::addToolButton(QToolBar *bar, const ToolbarSlot &slot)
{
    const Command &row = *findCommand(slot.command);
    const QString caption = row.buttonText;
    auto *button = new QToolButton(this);
    button->setObjectName(row.alias.isEmpty() ? row.id : row.alias);
    button->setText(caption);
    button->setToolTip(row.tip);
    button->setAccessibleName(caption.isEmpty() ? row.tip : caption);
    button->setIcon(ImageList1(slot.image));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    Commands->bind(button, row.command, row.arg);
    bar->addWidget(button);
    return button;
}

void TForm1::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);
    for (const ToolbarSlot &slot : kToolbar) {
        if (slot.image < 0) {
            bar->addSeparator();
        } else if (QToolButton *button = addToolButton(bar, slot); slot.command == CommandId::NewEmpty) {
            buildNewMenu(button);
        }
    }
}

void TForm1::buildNewMenu(QToolButton *newButton)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Commands->addToMenu(PopupMenu1, CommandId::NewEmpty)->setIcon(ImageList1(ImageNew));
    QMenu *html = PopupMenu1->addMenu(ImageList1(ImageHtml), QStringLiteral("HTML"));
    html->setObjectName(QStringLiteral("MenuItem28"));
    html->menuAction()->setObjectName(QStringLiteral("MenuItem28Action"));
    Commands->addToMenu(html, CommandId::NewDefault);
    html->addSeparator()->setObjectName(QStringLiteral("MenuItem31"));
    for (int i = 0; i < documentTemplates().size(); ++i) {
        Commands->addToMenu(html, CommandId::NewTemplate, i);
    }
    Commands->addToMenu(PopupMenu1, CommandId::NewCss);
    Commands->addToMenu(PopupMenu1, CommandId::NewPhp);
    newButton->setMenu(PopupMenu1);
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
}

// The tool panel's buttons and the colour tool's button and links run their commands.
void TForm1::bindToolPanel()
{
    const QList<QToolButton *> &buttons = ToolPanel->snippetButtons();
    for (const Command &row : commandRegistry()) {
        if (row.command == CommandId::Snippet) {
            Commands->bind(buttons.at(row.arg), row);
        }
    }
    Commands->bind(ToolPanel->Panel4->ColorButton1, CommandId::ChooseColor);
    Commands->bind(ToolPanel->Panel4->Label5, CommandId::CopyColor);
    Commands->bind(ToolPanel->Panel4->Label6, CommandId::SendColor);
}

void TForm1::buildContent()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);

    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(5, 5, 1, 5);
    ToolPanel = new TToolPanel(Panel1);
    panelLayout->addWidget(ToolPanel);

    auto *panel2 = new QWidget(Splitter1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *tabsLayout = new QVBoxLayout(panel2);
    tabsLayout->setContentsMargins(2, 3 + 2, 2, 3 + 2);
    PageControl1 = new DocumentTabs(panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setIconSize(QSize(16, 16));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    tabsLayout->addWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1PageChanged(); });

    const Command &closeRow = *findCommand(CommandId::Close);
    auto *close = new QToolButton(PageControl1);
    close->setObjectName(closeRow.id);
    close->setText(closeRow.buttonText);
    close->setAccessibleName(closeRow.caption);
    close->setIcon(ImageList1(ImageCloseAll));
    close->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFixedHeight(18);
    close->setMinimumWidth(53);
    Commands->bind(close, CommandId::Close);
    PageControl1->setCornerWidget(close, Qt::TopRightCorner);
    connect(PageControl1, &DocumentTabs::tabMiddleClicked, this,
        [](int index) { runCommand([index] { CloseDocument(index, false); }); });

    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(panel2);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ 125, 875 });
    setCentralWidget(Splitter1);
}

void TForm1::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[3] = { 140, 160, 90 };
    const QString texts[3] = { QStringLiteral("Row: 0   Col: 0"), QStringLiteral("Chars: 0   Lines: 0"), QString() };
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(texts[i], bar);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setAlignment(Qt::AlignCenter);
        StatusPanel[i]->setMinimumWidth(widths[i]);
        StatusPanel[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(StatusPanel[i]);
    }
}

void TForm1::FormCreate(const QStringList &arguments)
{
    PanelToggle(ToolPanel->tool2);
    PTempPath = QDir::tempPath() + QLatin1Char('/');
    FCount = 1;
    const QString file = arguments.value(1);
    // A folder is shown in the folder pane, beside an Untitled-1 document.
    if (!openSiteFolder(file) && !file.isEmpty()
        && runCommand([&file] { NewDocument(QByteArray(), file, QStringLiteral("html")); })) {
        return;
    }
    // No file, or one that could not be read (its error has been shown): start with Untitled-1.
    runCommand([] { NewDocument(QByteArray(), QString(), QStringLiteral("html")); });
}

void TForm1::PanelToggle(QWidget *Panel)
{
    ToolPanel->PanelToggle(Panel);
}

void TForm1::ToolButton1Click()
{
    runCommand([] { (new TfReplace())->show(); });
}

void TForm1::FormActivate()
{
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        editor->setFocus();
    }
    checkDiskChanges();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (runCommand([] { CloseAll(true); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || m_passingKeyOn) {
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);
    // The same key press visits the focus widget and then its parents; act on its first visit.
    QWidget *focus = QApplication::focusWidget();
    if (widget->window() != this || (focus && widget != focus) || (!focus && widget != this)) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // X11 and Wayland report where a key is on the keyboard in the same codes.
    static const bool xkb = QGuiApplication::platformName() == QLatin1String("xcb")
        || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const std::unique_ptr<QKeyEvent> rest(key->clone());
    const QPointer<QWidget> target(widget);
    if (!FormKeyDown(digitRowKey(key->key(), key->nativeScanCode(), xkb), key->modifiers())) {
        return false;
    }
    // The key then goes on to the control it was pressed in, as a copy that this filter lets
    // pass: a command that showed a window (a file dialog, a question) has moved the focus and
    // back, so the later visits of this press could not be told from a new one by the focus.
    if (target) {
        const QScopedValueRollback passing(m_passingKeyOn, true);
        QApplication::sendEvent(target, rest.get());
    }
    key->accept();
    return true;
}

// Keys the window acts on whenever Ctrl is held, whatever Shift and Alt do (the commands' keys of
// that kind); the key then goes on to the focused control. Returns whether the key is one of them.
bool TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ControlModifier) && Commands->triggerWindowKey(key);
}
