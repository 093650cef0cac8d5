/*
 * Builds the main window and turns button clicks, menu choices, key presses and window events into
 * calls to the document routines. Most commands go through runCommand(), whose result tells
 * FormCreate() and closeEvent() whether the command ran to its end. The constructor builds the
 * toolbar, the content and the status bar first and calls FormCreate() last, because that opens
 * the first document in the finished window. Key presses arrive through an application-wide event
 * filter, which hands them to FormKeyDown() and then passes a copy on to the focused control.
 */
#include "app/unit1.h"

#include "app/about/unit2.h"
#include "app/commandpalette.h"
#include "app/diskchanges.h"
#include "app/findbar.h"
#include "app/gotoline.h"
#include "app/livepreview.h"
#include "app/replace/frmreplace.h"
#include "app/toolpanel.h"
#include "app/validationpanel.h"
#include "core/templates.h"
#include "core/version.h"
#include "core/windowkeys.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/imagelist.h"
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

namespace
{
// Sends a Scintilla message that takes no arguments to the active document. The editor is looked
// up when the command runs, not when the button is connected, so the message goes to whichever tab
// is active at that moment. With no active editor nothing happens.
void runOnActiveEditor(int message)
{
    runCommand([message] {
        if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
            editor->SendScintilla(static_cast<unsigned int>(message));
            editor->settle();
        }
    });
}
}

TForm1::TForm1(const QStringList &arguments)
{
    // Set before anything is built: the document routines find the window through this pointer,
    // and FormCreate() below already calls one of them.
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vellumark"));
    resize(1000, 554);
    setFont(windowFont());
    buildToolBar();
    buildContent();
    buildStatusBar();
    // Takes PageControl1, so it has to come after buildContent(), which creates it.
    installCommandPalette(this, PageControl1);
    buildWindowKeys();
    installLivePreview(this);
    setAcceptDrops(true);
    // Installed on the application, not on this window, so that eventFilter() sees a key press
    // before the focused control does.
    qApp->installEventFilter(this);
    FormCreate(arguments);
}

// The leading :: is needed. Without it the name would find this member, which takes no arguments,
// and the call would not compile.
CommandPalette *TForm1::commandPalette()
{
    return ::commandPalette(this, PageControl1);
}

TForm1::~TForm1()
{
    // From here on no event reaches eventFilter(), whose members are about to be destroyed.
    qApp->removeEventFilter(this);
    // Cleared only while it still points here, so destroying this window leaves a pointer to
    // another TForm1 alone.
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

// Makes a button and adds it at the end of ToolBar1. An empty caption gives an icon-only button
// that takes its accessible name from the tip. The handler is a plain function pointer, so a
// lambda passed here can't capture anything; with nullptr the caller connects the click itself.
QToolButton *TForm1::addToolButton(
    const char *name, const QString &caption, const QString &tip, int image, void (*handler)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(tip);
    button->setAccessibleName(caption.isEmpty() ? tip : caption);
    button->setIcon(ImageList1(image));
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, normally in the editor, so typing can go on
    // at once.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    if (handler) {
        connect(button, &QToolButton::clicked, this, [handler] { runCommand(handler); });
    }
    // Finds the bar by its object name, so buildToolBar() must have named it as a child of this
    // window before the first button is added.
    qobject_cast<QToolBar *>(findChild<QToolBar *>(QStringLiteral("ToolBar1")))->addWidget(button);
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

    QToolButton *newButton = addToolButton("ToolButton7", QStringLiteral("New"), QString(), ImageNew,
        [] { NewDocument(QByteArray(), QString(), QStringLiteral("html")); });
    buildNewMenu(newButton);
    bar->addSeparator();
    addToolButton("ToolButton11", QStringLiteral("Open"), QStringLiteral("Open (CTRL + O)"), ImageOpen, OpenDocument);
    addToolButton("ToolButton6", QStringLiteral("Close All"), QString(), ImageCloseAll, [] { CloseAll(false); });
    bar->addSeparator();
    addToolButton("ToolButton8", QStringLiteral("Save"), QStringLiteral("Save (CTRL + S)"), ImageSave,
        [] { SaveDocument(-1, false); });
    addToolButton("ToolButton9", QStringLiteral("Save As"), QString(), ImageSaveAs, [] { SaveDocument(-1, true); });
    addToolButton("ToolButton10", QStringLiteral("Save All"), QString(), ImageSaveAll, SaveAll);
    bar->addSeparator();
    addToolButton("ToolButton19", QString(), QStringLiteral("Select All (CTRL + A)"), ImageSelectAll, nullptr);
    addToolButton("ToolButton16", QString(), QStringLiteral("Cut (CTRL + X)"), ImageCut, nullptr);
    addToolButton("ToolButton17", QString(), QStringLiteral("Copy (CTRL + C)"), ImageCopy, nullptr);
    addToolButton("ToolButton18", QString(), QStringLiteral("Paste (CTRL + V)"), ImagePaste, nullptr);
    const std::pair<const char *, int> editing[]
        = { { "ToolButton19", QsciScintillaBase::SCI_SELECTALL }, { "ToolButton16", QsciScintillaBase::SCI_CUT },
              { "ToolButton17", QsciScintillaBase::SCI_COPY }, { "ToolButton18", QsciScintillaBase::SCI_PASTE } };
    // These four buttons were added without a handler because they share one function and differ
    // only in the message, which a plain function pointer can't carry.
    for (const auto &[name, message] : editing) {
        // Before C++20 a lambda can't capture a structured binding, so the message is copied into
        // an ordinary variable first.
        const int m = message;
        connect(
            findChild<QToolButton *>(QLatin1String(name)), &QToolButton::clicked, this, [m] { runOnActiveEditor(m); });
    }
    QToolButton *replace
        = addToolButton("ToolButton1", QString(), QStringLiteral("Replace (CTRL + R)"), ImageReplace, nullptr);
    connect(replace, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    addToolButton(
        "ToolButton20", QString(), QStringLiteral("Preview in Default Application"), ImagePreview, PreviewDocument);
    bar->addSeparator();
    addToolButton("ToolButton14", QString(), QStringLiteral("About"), ImageAbout, [] { (new TForm2())->show(); });
}

// Fills the menu behind the New button. The entries differ only in the starting text and the
// syntax they pass to NewDocument(); the empty file name makes each an untitled document.
void TForm1::buildNewMenu(QToolButton *newButton)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Serves the entries whose handler needs no captured data. The menu is the context of the
    // connection, so the connection ends with the menu.
    auto add = [](QMenu *menu, const char *name, const QString &caption, void (*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, menu, [handler] { runCommand(handler); });
        return action;
    };
    // The Ctrl+N beside "Empty File" is shown only: the key itself is handled by the window.
    QAction *empty = add(PopupMenu1, "MenuItem29", QStringLiteral("Empty File\tCtrl+N"),
        [] { NewDocument(QByteArray(), QString(), QStringLiteral("html")); });
    empty->setIcon(ImageList1(ImageNew));
    QMenu *html = PopupMenu1->addMenu(ImageList1(ImageHtml), QStringLiteral("HTML"));
    html->setObjectName(QStringLiteral("MenuItem28"));
    html->menuAction()->setObjectName(QStringLiteral("MenuItem28Action"));
    add(html, "MenuItem30", QStringLiteral("Default"),
        [] { NewDocument(templateText(QStringLiteral("XHTML 1.0 Transitional")), QString(), QStringLiteral("html")); });
    html->addSeparator()->setObjectName(QStringLiteral("MenuItem31"));
    // The templates' items are MenuItem32 to MenuItem37 for the six, then MenuItem38 for HTML5.
    for (int i = 0; i < documentTemplates().size(); ++i) {
        // Copied because the lambda below outlives the loop. It keeps the name and fetches the
        // template's text only when the item is chosen.
        const QString name = documentTemplates().at(i).name;
        QAction *action = html->addAction(name);
        action->setObjectName(QStringLiteral("MenuItem%1").arg(32 + i));
        connect(action, &QAction::triggered, this,
            [name] { runCommand([name] { NewDocument(templateText(name), QString(), QStringLiteral("html")); }); });
    }
    add(PopupMenu1, "MenuItem8", QStringLiteral("CSS"),
        [] { NewDocument(QByteArray(), QString(), QStringLiteral("css")); });
    add(PopupMenu1, "MenuItem9", QStringLiteral("PHP"),
        [] { NewDocument(QByteArray(), QString(), QStringLiteral("php")); });
    newButton->setMenu(PopupMenu1);
    // The button has two parts: its face still runs the New command connected in buildToolBar(),
    // and only the arrow opens the menu.
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
}

// Lays out the tool panel on the left and the document area on the right of a splitter. ToolPanel
// and PageControl1 are created here, and the later steps of the constructor use both.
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
    // validationPanel() casts this layout to a QBoxLayout and inserts its panel at index 1, so the
    // layout must stay a box layout with PageControl1 as its first item.
    auto *tabsLayout = new QVBoxLayout(panel2);
    // The top and bottom margins come to 3 + 2 = 5, the same as those of Panel1, which lines the
    // tabs up with the tool panel.
    tabsLayout->setContentsMargins(2, 3 + 2, 2, 3 + 2);
    PageControl1 = new DocumentTabs(panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setIconSize(QSize(16, 16));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    tabsLayout->addWidget(PageControl1);
    installValidation(this, panel2);
    // Connected while there are no tabs yet, so adding the first document already counts as a page
    // change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1PageChanged(); });

    auto *close = new QToolButton(PageControl1);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setText(QStringLiteral(" Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(ImageList1(ImageCloseAll));
    close->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFixedHeight(18);
    close->setMinimumWidth(53);
    connect(close, &QToolButton::clicked, this, [] { runCommand([] { CloseDocument(-1, false); }); });
    PageControl1->setCornerWidget(close, Qt::TopRightCorner);
    buildBars(panel2);

    // Both widgets are already children of the splitter; adding them again fixes their order,
    // Panel1 at index 0 and panel2 at index 1, on which the next two calls rely.
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(panel2);
    // Extra width goes to the documents at index 1, while the tool panel keeps its width when the
    // window grows.
    Splitter1->setStretchFactor(1, 1);
    // 125 + 875 = 1000, the window width set in the constructor.
    Splitter1->setSizes({ 125, 875 });
    setCentralWidget(Splitter1);
}

// Adds three labels whose widths are minimums, so a longer text can widen its label. They are
// added as normal widgets, not permanent ones, so a temporary message shown through the status bar
// would cover them.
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

// Sets the state the document routines need, then opens the first document. FCount must be 1
// before NewDocument() runs, or the first untitled document would get another number.
void TForm1::FormCreate(const QStringList &arguments)
{
    PanelToggle(ToolPanel->tool2);
    PTempPath = QDir::tempPath() + QLatin1Char('/');
    FCount = 1;
    // Index 0 is the program itself. value() returns an empty string when there is no index 1, so
    // no length check is needed.
    const QString file = arguments.value(1);
    if (!file.isEmpty() && runCommand([&file] { NewDocument(QByteArray(), file, QStringLiteral("html")); })) {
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

// ActivationChange is sent both when the window becomes active and when it stops being so;
// isActiveWindow() picks out the first case.
void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

// Closing depends on CloseAll(): if it is broken off, for example because the user cancels a save,
// runCommand() returns false and the window stays open.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (runCommand([] { CloseAll(true); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Handles the window's Ctrl keys before the focused control gets them. With Ctrl+S pressed in the
// editor, FormKeyDown() saves, the editor then receives a copy of the press, and the original
// stops here. Returning false leaves an event to its normal path.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || m_passingKeyOn) {
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);
    // The same key press visits the focus widget and then its parents; act on its first visit.
    QWidget *focus = QApplication::focusWidget();
    // Keys pressed in another window, such as a dialog or an open menu, are not acted on. With no
    // focus widget, the window itself is the one visit that counts.
    if (widget->window() != this || (focus && widget != focus) || (!focus && widget != this)) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // X11 and Wayland report where a key is on the keyboard in the same codes.
    static const bool xkb = QGuiApplication::platformName() == QLatin1String("xcb")
        || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const std::unique_ptr<QKeyEvent> rest(key->clone());
    // The command may destroy the control the key was pressed in, as Ctrl+F4 can by closing its
    // tab. The pointer then becomes null and the key is not passed on.
    const QPointer<QWidget> target(widget);
    if (!FormKeyDown(digitRowKey(key->key(), key->nativeScanCode(), xkb), key->modifiers())) {
        return false;
    }
    // The key then goes on to the control it was pressed in, as a copy that this filter lets
    // pass: a command that showed a window (a file dialog, a question) has moved the focus and
    // back, so the later visits of this press could not be told from a new one by the focus.
    if (target) {
        // Lets the copy through the check at the top of this filter; otherwise it would run the
        // command again. The old value comes back when the scope is left, by an exception too.
        const QScopedValueRollback passing(m_passingKeyOn, true);
        QApplication::sendEvent(target, rest.get());
    }
    // Accepting the press and returning true together end it here, so Qt does not offer the
    // original to the parent widgets.
    key->accept();
    return true;
}

// Keys the window acts on whenever Ctrl is held, whatever Shift and Alt do; the key then goes
// on to the focused control. Returns whether the key is one of them.
bool TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier)) {
        return false;
    }
    switch (key) {
    case Qt::Key_N:
        runCommand([] { NewDocument(QByteArray(), QString(), QStringLiteral("html")); });
        return true;
    case Qt::Key_O:
        runCommand(OpenDocument);
        return true;
    case Qt::Key_S:
        runCommand([] { SaveDocument(-1, false); });
        return true;
    case Qt::Key_R:
        ToolButton1Click();
        return true;
    case Qt::Key_0:
    case Qt::Key_F4:
        runCommand([] { CloseDocument(-1, false); });
        return true;
    default:
        break;
    }
    // The key codes for 1 to 9 are consecutive, so Ctrl+3 gives index 2, the third tab. With only
    // two tabs open nothing is switched, but the key still counts as handled.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int index = key - Qt::Key_1;
        if (index < PageControl1->count()) {
            PageControl1->setCurrentIndex(index);
        }
        return true;
    }
    return false;
}
