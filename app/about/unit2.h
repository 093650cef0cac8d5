#pragma once

#include <QWidget>

class ClickLabel;
class QLabel;
class QPlainTextEdit;

// The About window: product name and version, credit line, links to the web page and the e-mail
// address, and the licence text. Modeless and not on top; closing it only hides it.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    QLabel *Label5 = nullptr; // product name and version
    ClickLabel *Label4 = nullptr; // web address
    ClickLabel *Label8 = nullptr; // e-mail address
    QPlainTextEdit *Memo1 = nullptr; // licence text

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormKeyDown(QKeyEvent *event);
    void Label4Click();
    void Label8Click();
    QLabel *addLabel(const char *name, const QString &text, QPoint at);
    ClickLabel *addLink(const char *name, const QString &text, QPoint at);
};
