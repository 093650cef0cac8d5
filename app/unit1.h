#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class CommandPalette;
class CommandRegistry;
class DocumentEditor;
class DocumentTabs;
class FindBar;
class GoToLineBar;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TToolPanel;
struct Command;
struct ToolbarSlot;

// The product's name and version, shown in the caption and the About window.
extern const QString PAD;

// The main window: toolbar, tool panel, document tabs and status bar. Every command of the
// program starts here; the document routines below reach the window through Form1.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    // `arguments` as on the command line: the first parameter after the program names a file
    // to open in the first tab.
    explicit TForm1(const QStringList &arguments = QStringList());
    ~TForm1() override;

    DocumentTabs *PageControl1 = nullptr;
    QLabel *StatusPanel[3] = {};
    QWidget *Panel1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    TToolPanel *ToolPanel = nullptr;
    QMenu *PopupMenu1 = nullptr;
    // Below the tabs, hidden until asked for: the find bar (Ctrl+F, Ctrl+H) and, in its place, the
    // go-to-line field (Ctrl+G). Both are made the first time either is asked for, not with the
    // window.
    FindBar *findBar();
    GoToLineBar *goToLineBar();
    // One action for each command of the program; every control, key and the palette run them.
    CommandRegistry *Commands = nullptr;

    // Opens (when closed) or starts closing (when open) a group of the tool panel.
    void PanelToggle(QWidget *Panel);
    // The command palette (Ctrl+Shift+P), made when first asked for.
    CommandPalette *commandPalette();
    // Opens a new replace dialog (the Replace button and Ctrl+R).
    void ToolButton1Click();
    // Events of every document editor: its text changed; its caret may have moved.
    void onEditorChange(DocumentEditor *editor);
    void onEditorCaretMoved(DocumentEditor *editor);
    // Shows a short note in the status bar's file panel for a few seconds (a command that found
    // nothing to act on), then the active document's name again.
    void showNote(const QString &note);
    // Opens each file in a tab of its own, as the Open command does (files dropped on the window).
    void openDroppedFiles(const QStringList &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void FormActivate();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void PageControl1PageChanged();
    void buildToolBar();
    void buildNewMenu(QToolButton *newButton);
    void buildContent();
    void buildStatusBar();
    void buildBars();
    void bindToolPanel();
    // What the command of a row does, whichever control, key or palette row ran it.
    void runCommandRow(const Command &c);
    void openFindBar(bool withReplace);
    void findAgain(bool backwards);
    void openGoToLine();
    QToolButton *addToolButton(QToolBar *bar, const ToolbarSlot &slot);

    // A window key is being passed on to the control it was pressed in (see eventFilter).
    bool m_passingKeyOn = false;
    FindBar *FindBar1 = nullptr;
    GoToLineBar *GoToLine1 = nullptr;
    QTimer *m_noteTimer = nullptr;
};

extern TForm1 *Form1;

// Document routines. A page index of -1 means the active tab.
void NewDocument(const QByteArray &Content, const QString &FileName, const QString &Syntax);
void OpenDocument();
// Returns false when the Save dialog was cancelled (nothing written); raises SilentAbort when the
// user cancels writing over a file another program changed. An unmodified document that does
// not look like text is not written by Save (Save As writes it).
bool SaveDocument(int PageIndex, bool SaveAs);
void SaveAll();
void CloseDocument(int PageIndex, bool AppClose);
void CloseAll(bool AppClose);
void UpdateSyntax();

// Status bar, caption and tab images.
void UpdateFileName();
void UpdateStats();
void UpdateCursorPos();

// Preview in the desktop's default application.
void PreviewDocument();

// The untitled counter: the number of the next Untitled-N document.
extern int FCount;
// The folder for the preview copies of untitled documents, with a trailing separator.
extern QString PTempPath;
