#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The replace dialog: replaces every occurrence of a search text in the active document and says
// how many it replaced. Modeless, not on top, freed when it closes; it keeps no editor of its own,
// so each "Replace All" acts on the document active at that moment.
class TfReplace : public QDialog
{
    Q_OBJECT

public:
    explicit TfReplace(QWidget *parent = nullptr);
    ~TfReplace() override;

    QLineEdit *Edit1 = nullptr; // search text
    QLineEdit *Edit5 = nullptr; // replacement text
    QCheckBox *CheckBox1 = nullptr; // "Match Case"
    QCheckBox *CheckBox2 = nullptr; // "Selected"
    QRadioButton *RadioButton1 = nullptr; // "Up"
    QRadioButton *RadioButton2 = nullptr; // "Down"
    QPushButton *bok = nullptr;
    QPushButton *bcancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    bool FormKeyDown(int key);
    void bokClick();
    void bcancelClick();
    QByteArray searchBytes() const;

    // The search field's text as prefilled, and the exact bytes it came from (the field cannot
    // hold every byte a document can).
    QString m_prefillText;
    QByteArray m_prefillBytes;
};
