#pragma once

#include "platform/foldedsearch.h"
#include "platform/matchfinder.h"
#include "platform/textsearch.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class DocumentEditor;
class MatchCounter;
class MatchMarks;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The find bar below the document tabs: finds as the user types, steps through the matches, marks
// those in view, counts them, and replaces one or all. It always acts on the active document.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);
    ~FindBar() override;

    // Ctrl+F, and Ctrl+H with the replace row: opens the bar on the active document with the find
    // field filled from the selection or the word at the caret, all of it selected, and focused.
    void openBar(bool withReplace);
    // F3 and Shift+F3: the next or previous match of the last search; with no search yet, opens
    // the bar.
    void findAgain(bool backwards);
    // Escape: closes the bar; the focus goes back to the document, the match stays selected.
    void closeBar();
    // The active document changed: the bar searches the new one.
    void followActiveEditor();

    QLineEdit *findText = nullptr;
    QLineEdit *replaceText = nullptr;
    QToolButton *findPrevious = nullptr;
    QToolButton *findNext = nullptr;
    QCheckBox *matchCase = nullptr;
    QCheckBox *wholeWord = nullptr;
    QCheckBox *regularExpression = nullptr;
    QCheckBox *inSelection = nullptr;
    QLabel *countLabel = nullptr;
    QLabel *noteLabel = nullptr;
    QToolButton *closeButton = nullptr;
    QWidget *replaceRow = nullptr;
    QPushButton *replaceOne = nullptr;
    QPushButton *replaceAll = nullptr;

    // How long Replace All runs before it shows its progress with Cancel (tests shorten it).
    void setProgressDelay(std::chrono::milliseconds delay) { m_progressDelay = delay; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static TextMatch selectionOf(DocumentEditor *editor);
    void buildFindRow(QWidget *row);
    void buildReplaceRow();
    void fillFromDocument(DocumentEditor *editor);
    bool undoInDocument(const QKeyEvent *key);
    DocumentEditor *editor();
    SearchPattern pattern() const;
    QByteArray replacementBytes(DocumentEditor *editor) const;
    TextMatch scopeOf(DocumentEditor *editor) const;
    void searchAsTyped();
    void step(bool backwards);
    void startSearch(DocumentEditor *editor, qint64 origin, bool backwards, bool stepping);
    void showResult(const MatchFinder::Result &result);
    bool showInvalid();
    void showTooCostly();
    void select(DocumentEditor *editor, const TextMatch &match);
    void showFound(bool found, bool wrapped, bool backwards);
    void setNotFound(bool notFound);
    void refreshMarksAndCount();
    void refreshCount();
    void optionsChanged();
    void inSelectionToggled(bool on);
    void replaceCurrent();
    void replaceEverything();

    MatchMarks *m_marks;
    MatchCounter *m_counter;
    MatchFinder *m_finder;
    // What the search under way is for: a step (Enter, F3) or finding as the user types.
    bool m_stepping = false;
    bool m_searchBackwards = false;
    QPointer<DocumentEditor> m_editor;
    // The selection as the find field was filled from it: searched as its own bytes while the
    // field still shows it (text that is not UTF-8 does not survive the field).
    QByteArray m_prefillBytes;
    QString m_prefillText;
    // Where finding as the user types starts, and the match the bar selected last.
    qint64 m_origin = 0;
    TextMatch m_selected { -1, -1 };
    QMetaObject::Connection m_editedConnection;
    // In the bar, the editor's undo and redo keys (Ctrl+Z, Ctrl+Shift+Z, ...) undo and redo the
    // document after a Replace or Replace All, until the user types into a field again: from then
    // on they are that field's own, until the next replacement. Where no field has the focus they
    // are always the document's.
    bool m_undoesDocument = false;
    std::chrono::milliseconds m_progressDelay { 1000 };
};
