#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class DocumentEditor;
class QLabel;
class QMainWindow;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ValidationRunner;
struct ValidationReport;

// The results of Validate (F7) in a panel below the document tabs: a line saying which document
// was checked and how, then its problems by line, column, kind and the checker's own message. A
// click or Enter on a problem puts the caret there; Escape or the close button closes the panel.
// Once the checked document is edited, the line says the list is out of date until the next
// Validate. The check runs off the user-interface thread; a new one cancels the one before.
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

    QLabel *Heading = nullptr;
    QToolButton *CloseButton = nullptr;
    QTreeWidget *Problems = nullptr;

private:
    void showReport(const ValidationReport &report);
    void goToProblem(QTreeWidgetItem *item);
    void closePanel();
    void forgetDocument();
    void showHeading();

    ValidationRunner *m_runner;
    QPointer<DocumentEditor> m_editor;
    QMetaObject::Connection m_edited;
    QMetaObject::Connection m_closed;
    QString m_documentName;
    QString m_result;
    bool m_outOfDate = false;
    int m_tabWidth = 1;
};

// Binds Validate to F7 in `window`. The panel goes below the tab control in `panel2`, made at the
// first Validate: most sessions never show it.
void installValidation(QMainWindow *window, QWidget *panel2);
