/*
 * Shows a bar with one field and moves the caret of the active editor to the place typed in it.
 * openBar fills the field, go parses and clamps the text on Enter, and both go and cancel end in
 * leave, which hides the bar and hands the focus back. The editor is looked up anew in each step
 * and not kept, since the active tab may have changed in between.
 */
#include "app/gotoline.h"

#include "core/linecolumn.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/windowlook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

GoToLineBar::GoToLineBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GoToLineBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Go to line:"), this);
    caption->setObjectName(QStringLiteral("lineCaption"));
    lineText = new QLineEdit(this);
    lineText->setObjectName(QStringLiteral("lineText"));
    lineText->setFixedWidth(120);
    lineText->installEventFilter(this);
    caption->setBuddy(lineText);
    hintLabel = new QLabel(this);
    hintLabel->setObjectName(QStringLiteral("lineHint"));
    closeButton
        = createBarCloseButton(this, this, "closeGoToLine", QStringLiteral("Close (Escape)"), [this] { cancel(); });
    layout->addWidget(caption);
    layout->addWidget(lineText);
    layout->addWidget(hintLabel);
    layout->addStretch(1);
    layout->addWidget(closeButton);

    // textEdited comes only from the user's typing, not from setText, so openBar clears the mark
    // itself.
    connect(lineText, &QLineEdit::textEdited, this,
        [this](const QString &text) { showValid(text.trimmed().isEmpty() || parseLineColumn(text)); });
    hide();
}

void GoToLineBar::openBar()
{
    const DocumentEditor *editor = DocumentTabs::activeEditor();
    if (!editor) {
        return;
    }
    lineText->setText(QString::number(editor->caretRow()));
    // Keeps the hint from reading "1 to 0" when the editor reports no lines.
    hintLabel->setText(QStringLiteral("1 to %1, or line:column").arg(std::max<qint64>(editor->statusLines(), 1)));
    showValid(true);
    show();
    lineText->setFocus();
    lineText->selectAll();
}

bool GoToLineBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true ends the event here, so the field never sees the Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            go();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GoToLineBar::go()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    const std::optional<LineColumn> typed = parseLineColumn(lineText->text());
    // Enter on an empty field leaves the bar open and unmarked.
    if (!editor || !typed) {
        showValid(lineText->text().trimmed().isEmpty());
        return;
    }
    // Typed places count from 1 and the editor from 0: 12:5 in a document of 20 lines becomes row
    // 11, column 4.
    const LineColumn place = clampLineColumn(*typed, editor->statusLines());
    // The column counts screen columns, as the status bar does; past the line's end is its end.
    editor->placeCaretAtColumn(static_cast<long>(place.line - 1), static_cast<long>(place.column - 1));
    editor->centreCaretLine();
    leave();
    editor->settle();
}

void GoToLineBar::cancel()
{
    leave();
}

void GoToLineBar::leave()
{
    hide();
    if (DocumentEditor *editor = DocumentTabs::activeEditor()) {
        editor->setFocus();
    }
}

void GoToLineBar::showValid(bool valid)
{
    showFieldRejected(lineText, !valid);
}
