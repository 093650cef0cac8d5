#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The go-to-line field below the document tabs (in the find bar's place): takes a line, or a line
// and a screen column as "line:column", and moves the caret of the active document there.
class GoToLineBar : public QWidget
{
    Q_OBJECT

public:
    explicit GoToLineBar(QWidget *parent = nullptr);

    // Ctrl+G: opens the field holding the caret's line, selected and focused.
    void openBar();
    // Enter: goes to the place typed, clamped to the document, with its line in the middle of the
    // view; text that names no place turns the field red and moves nothing.
    void go();
    // Escape: closes the field without moving the caret.
    void cancel();

    QLineEdit *lineText = nullptr;
    QLabel *hintLabel = nullptr;
    QToolButton *closeButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValid(bool valid);
    void leave();
};
