#pragma once

#include "platform/sitesearch.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Find in Files, in a panel below the tabs: the text or regular expression (the find bar's
// syntax and case rules), Match case, Whole word, the folder and the file patterns; the results
// grouped by file, each match with its line, column and the line's text, the match in bold,
// counted as they arrive. Enter or a click on a match opens its file there. Files that are not
// text or larger than the large-file limit are skipped and counted; open documents are searched
// in their text now. Replace All shows which files will change and how much before it changes
// them as open documents (and, when asked, saves them).
class SiteSearchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SiteSearchPanel(QWidget *parent = nullptr);
    ~SiteSearchPanel() override;

    // Shows the panel with the focus in the find field (or the replacement field), the field
    // filled from the active document, and the folder field, while the user has not typed a folder
    // of their own, set to `folder`.
    void openPanel(const QString &folder, bool forReplace);
    // Searches with what the fields say.
    void find();
    // Searches, then asks whether to replace the matches found (see sitereplace.cpp).
    void replaceAll();
    void closePanel();
    bool isSearching() const;

    QLineEdit *FindText = nullptr;
    QLineEdit *ReplaceText = nullptr;
    QCheckBox *RegularExpression = nullptr;
    QCheckBox *MatchCase = nullptr;
    QCheckBox *WholeWord = nullptr;
    QLineEdit *FolderText = nullptr;
    QLineEdit *PatternsText = nullptr;
    QPushButton *FindButton = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *StopButton = nullptr;
    QToolButton *CloseButton = nullptr;
    QLabel *Summary = nullptr;
    QTreeWidget *Results = nullptr;

    // What the rows of the results hold: a file's row its path, its place in the folder's tree and
    // its count; a match's row its file, its bytes in the file and the line shown.
    enum ResultRole {
        PathRole = Qt::UserRole,
        OrderRole,
        CountRole,
        StartRole,
        EndRole,
        LineTextRole,
        ShownFromRole,
        ShownToRole,
        PlaceRole,
    };

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildFields();
    void addResults(const QList<SiteFileResult> &results);
    void addFile(const SiteFileResult &result);
    void showSummary();
    void searchFinished();
    void stop();
    void openResult(QTreeWidgetItem *item);
    bool startSearch();
    void askAndReplace();
    SearchPattern pattern() const;
    QString relativeName(const QString &path) const;

    SiteSearch m_search;
    SiteQuery m_query;
    QTreeWidgetItem *m_skippedGroup = nullptr;
    QString m_defaultFolder;
    QString m_note;
    bool m_replaceWhenDone = false;
    bool m_cancelled = false;
};
