#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The command palette: a filter field over the list of every command of the program (see
// core/commands.h), shown over the editor area of the main window, whose child it is, so the
// window's own keys keep acting while it is open. Enter or a click runs the chosen command by
// triggering its action in the window's command registry, as its control and its keys do; Escape
// closes it. Either way the focus goes back where it was.
class CommandPalette : public QFrame
{
    Q_OBJECT

public:
    // `over` is the area it is shown over (the tab control); both must be inside `window`.
    CommandPalette(QWidget *window, QWidget *over);

    QLineEdit *filter() const { return m_filter; }
    QListWidget *list() const { return m_list; }

    // Shows the palette with an empty filter and the focus in it; when it is open already, selects
    // the filter's text.
    void open();
    // Hides the palette and gives the focus back to the control that had it before.
    void dismiss();
    // Runs the command of the given row of the list, as its control does.
    void run(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refill();
    void place();
    void moveCurrent(int rows);
    void onFocusChanged(QWidget *old, QWidget *now);

    QWidget *m_over;
    QLineEdit *m_filter;
    QListWidget *m_list;
    QStringList m_labels;
    // Commands run from the palette, by their row in the table, the last one first (this run only).
    QList<int> m_recent;
    QPointer<QWidget> m_returnFocus;
};

// The window's command palette; it is made the first time it is asked for, not with the window.
CommandPalette *commandPalette(QWidget *window, QWidget *over);
