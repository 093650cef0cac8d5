#pragma once

#include "core/problems.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>

class DocumentEditor;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ValidationRunner;
struct ValidationReport;

// The results of Validate (F7) in a panel below the document tabs: a line saying which document
// was checked and how, then its problems by line, column, kind and the checker's own message. A
// click or Enter on a problem puts the caret there; Escape or the close button closes the panel.
// Once the checked document is edited, the line says the list is out of date until the next
// Validate. The results belong to the document checked: another tab shows its own results, or no
// panel when it has none. The check runs off the user-interface thread; a new one cancels the one
// before.
class ValidationPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ValidationPanel(QWidget *parent = nullptr);
    ~ValidationPanel() override;

    // Checks the active document: shows the panel with the focus on its list, then the problems
    // once the check is done.
    void Validate();
    bool isChecking() const;

    // Puts the caret on the active document's next problem after the caret (the one before it,
    // `backwards`), going round at either end; selects it in the list and shows its message in the
    // heading. Problems at one place are visited one after another. False when the document has no
    // problems listed.
    bool goToProblem(bool backwards);

    QLabel *Heading = nullptr;
    QToolButton *CloseButton = nullptr;
    QTreeWidget *Problems = nullptr;

private:
    // What Validate last said about one document.
    struct Record {
        QString documentName;
        QString result;
        bool outOfDate = false;
        int tabWidth = 1;
        QList<Problem> problems;
        int current = -1; // the problem goToProblem went to last
        qint64 currentAt = -1; // and where it was
        QMetaObject::Connection edited;
        QMetaObject::Connection closed;
    };

    void showReport(const ValidationReport &report);
    void documentEdited(DocumentEditor *editor);
    void showActiveDocument();
    void showRecord(const Record &record);
    void showHeading(const Record &record);
    int nextProblem(const Record &record, qint64 caret, bool backwards, const QList<qint64> &places) const;
    void goToProblem(QTreeWidgetItem *item);
    void closePanel();
    void stopCheck(const QString &why);
    void forget(const DocumentEditor *editor);

    ValidationRunner *m_runner;
    std::map<const DocumentEditor *, Record> m_records;
    // The document whose check is running.
    const DocumentEditor *m_checking = nullptr;
};

// The validation panel below the tab control in `panel2`, made when first asked for (at the first
// Validate): most sessions never show it.
ValidationPanel *validationPanel(QWidget *panel2);
