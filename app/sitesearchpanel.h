#pragma once

#include "platform/sitesearch.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QListWidget;
class QListWidgetItem;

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
    QListWidget *Results = nullptr;

    // The results are one list: a row for each file (its path, its place in the folder's tree and
    // its count) followed by a row for each of its matches (its file, its bytes in the file and
    // the line shown), then the files skipped.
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
    void drain();
    void finishSearch();
    void addFile(const SiteFileResult &result);
    void showSummary();
    void searchFinished();
    void stop();
    void openResult(QListWidgetItem *item);
    bool startSearch();
    void askAndReplace();
    SearchPattern pattern() const;
    QString relativeName(const QString &path) const;

    SiteSearch m_search;
    SiteQuery m_query;
    QListWidgetItem *m_skippedGroup = nullptr;
    QString m_defaultFolder;
    QString m_note;
    bool m_replaceWhenDone = false;
    bool m_cancelled = false;
    // Results not listed yet, and the order keys of the files listed (in the list's order).
    QList<SiteFileResult> m_queue;
    QTimer m_drainTimer;
    std::vector<QString> m_orders;
    std::vector<QListWidgetItem *> m_headers;
    int m_skippedCount = 0;
    // The search is over but its last results are still being listed.
    bool m_searchDone = false;
};
