/*
 * Puts questions, messages, file dialogs and progress windows before the user, or answers them
 * from a script. Callers go through prompts(), which hands out the installed object or else one
 * shared set of real dialogs. A scripted object installs itself when built and restores its
 * predecessor when destroyed; in between it takes answers from its queues and records what was
 * asked. Both kinds complete a saved name through savedName, so a scripted save yields the name
 * the real dialog would.
 */
#include "platform/prompts.h"

#include "core/savename.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace
{
// Not owned: whoever installs an object must put back another, or null for the real dialogs,
// before it is destroyed.
Prompts *g_prompts = nullptr;

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// The name a save dialog writes for a name typed with `filter` chosen: the filter's extension is
// added to a name without one; a folder's name stays as it is (the dialog goes into the folder).
QString savedName(const QString &typed, const QString &filter)
{
    return QFileInfo(typed).isDir() ? typed : nameWithExtension(typed, filterExtension(filter));
}

class DialogProgress : public ProgressReport
{
public:
    // A total of 0 or less becomes 1, since advance() divides by it.
    DialogProgress(const QString &caption, const QString &text, qint64 total)
        : m_dialog(text, QStringLiteral("Cancel"), 0, kSteps, dialogParent())
        , m_total(std::max<qint64>(total, 1))
    {
        m_dialog.setWindowTitle(caption);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(0);
        // With either left on, reaching the last step would reset or hide the window while the
        // task may still be running; it is to stay until this object is destroyed.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
        m_dialog.show();
    }
    bool advance(qint64 done) override
    {
        // Scales to 1000 steps whatever the total: 1000 done of 4000 gives step 250, and anything
        // past the total stays at 1000.
        const int step = static_cast<int>(std::min<qint64>(done * kSteps / m_total, kSteps));
        // Updating only on a new step spares a long task from handling events at each small
        // advance. A press of Cancel is therefore noticed when the step next changes.
        if (step != m_dialog.value()) {
            // A modal progress window handles the pending events here, Cancel among them.
            m_dialog.setValue(step);
        }
        return !m_dialog.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog m_dialog;
    qint64 m_total;
};

class ScriptedProgress : public ProgressReport
{
public:
    explicit ScriptedProgress(ScriptedPrompts *prompts)
        : m_prompts(prompts)
    {
    }
    bool advance(qint64) override
    {
        ++m_prompts->progressSteps;
        // With cancelProgressAfter at 3, the first two calls return true and the third false. The
        // count lives in the prompts object, so it runs on across several progress windows.
        return m_prompts->cancelProgressAfter < 0 || m_prompts->progressSteps < m_prompts->cancelProgressAfter;
    }

private:
    ScriptedPrompts *m_prompts;
};
}

Prompts &prompts()
{
    static QtPrompts real;
    return g_prompts ? *g_prompts : real;
}

void setPrompts(Prompts *p)
{
    g_prompts = p;
}

Answer QtPrompts::askYesNoCancel(const QString &caption, const QString &text)
{
    QMessageBox box(
        QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Closing the box counts as Cancel too, through the escape button.
    default:
        return Answer::Cancel;
    }
}

void QtPrompts::showError(const QString &text)
{
    QMessageBox::critical(dialogParent(), QApplication::applicationDisplayName(), text);
}

void QtPrompts::showInfo(const QString &caption, const QString &text)
{
    QMessageBox::information(dialogParent(), caption, text);
}

QString QtPrompts::openFileName(QWidget *parent, const FileRequest &request)
{
    QFileDialog dialog(parent ? parent : dialogParent(), request.title, QString(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, request.folder);
    // The picture filter set here takes the place of the request's own filter.
    if (request.pictures) {
        dialog.setMimeTypeFilters({});
        dialog.setNameFilter(
            QFileDialog::tr("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.svg *.webp *.ico);;All Files (*)"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::saveFileName(QWidget *parent, const FileRequest &request)
{
    QFileDialog dialog(parent ? parent : dialogParent(), request.title, QString(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.selectFile(request.proposedName);
    // A name typed without an extension gets the chosen filter's, before the dialog asks whether
    // to replace a file of that name.
    auto followFilter = [&dialog](const QString &filter) { dialog.setDefaultSuffix(filterExtension(filter)); };
    // The signal comes only when the user changes the filter, so the suffix for the one chosen at
    // the start is set by hand.
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    // A dialog of the desktop's own may have left the extension to us, and asked about the name
    // as typed.
    const QString name = savedName(chosen, dialog.selectedNameFilter());
    // Asks again only when the extension was added after the dialog closed: if "notes" became
    // "notes.html", the dialog can have asked about "notes" alone. Any answer but Yes ends like a
    // cancelled dialog, with an empty name.
    if (name != chosen && request.confirmOverwrite && QFileInfo::exists(name)
        && QMessageBox::warning(parent ? parent : dialogParent(), request.title,
               QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        return QString();
    }
    return name;
}

std::optional<QColor> QtPrompts::pickColor(QWidget *parent, const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, parent ? parent : dialogParent());
    // Qt returns an invalid colour when the dialog is cancelled.
    if (!c.isValid()) {
        return std::nullopt;
    }
    return c;
}

int QtPrompts::choose(
    const QString &caption, const QString &text, const QStringList &buttons, int defaultButton, int escapeButton)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, dialogParent());
    QList<QPushButton *> pushButtons;
    for (const QString &label : buttons) {
        pushButtons << box.addButton(label, QMessageBox::AcceptRole);
    }
    // value() gives null for an index outside the list, so a bad index does not read past its end.
    box.setDefaultButton(pushButtons.value(defaultButton));
    box.setEscapeButton(pushButtons.value(escapeButton));
    box.exec();
    // The buttons were added in the order of the labels, so the place in this list is the caller's
    // index. A clicked button that is not found gives -1, answered as the escape button.
    const int chosen = static_cast<int>(pushButtons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return chosen < 0 ? escapeButton : chosen;
}

std::unique_ptr<ProgressReport> QtPrompts::showProgress(const QString &caption, const QString &text, qint64 total)
{
    return std::make_unique<DialogProgress>(caption, text, total);
}

// The former prompts are noted before this object takes their place. Nested scripts must be
// destroyed in reverse order, or an outer one's restoring is undone by the inner one.
ScriptedPrompts::ScriptedPrompts()
    : m_previous(g_prompts)
{
    setPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    setPrompts(m_previous);
}

Answer ScriptedPrompts::askYesNoCancel(const QString &caption, const QString &text)
{
    // The question is recorded before the queue is looked at, so an unexpected one appears in both
    // lists.
    questions << caption + QLatin1Char('|') + text;
    if (answers.isEmpty()) {
        unexpected << text;
        return Answer::Cancel;
    }
    return answers.takeFirst();
}

void ScriptedPrompts::showError(const QString &text)
{
    errors << text;
}

void ScriptedPrompts::showInfo(const QString &caption, const QString &text)
{
    infos << caption + QLatin1Char('|') + text;
}

QString ScriptedPrompts::openFileName(QWidget *, const FileRequest &request)
{
    openRequests << request;
    if (openNames.isEmpty()) {
        unexpected << QStringLiteral("open dialog");
        return QString();
    }
    return openNames.takeFirst();
}

QString ScriptedPrompts::saveFileName(QWidget *, const FileRequest &request)
{
    saveRequests << request;
    if (saveNames.isEmpty()) {
        unexpected << QStringLiteral("save dialog");
        return QString();
    }
    // A queued filter is used up only when a name was queued as well.
    const QString filter = saveFilters.isEmpty() ? firstFilter(request.filter) : saveFilters.takeFirst();
    const QString name = savedName(saveNames.takeFirst(), filter);
    // Stands in for the replace question of the real dialog: the name is noted and returned as if
    // the user had agreed.
    if (request.confirmOverwrite && !name.isEmpty() && QFileInfo::exists(name)) {
        replaceQuestions << name;
    }
    return name;
}

std::optional<QColor> ScriptedPrompts::pickColor(QWidget *, const QColor &)
{
    // A queued empty optional plays a cancelled dialog and is not counted as unexpected; only an
    // empty queue is.
    if (colors.isEmpty()) {
        unexpected << QStringLiteral("colour dialog");
        return std::nullopt;
    }
    return colors.takeFirst();
}

int ScriptedPrompts::choose(
    const QString &caption, const QString &text, const QStringList &buttons, int, int escapeButton)
{
    questions << caption + QLatin1Char('|') + text;
    // With buttons "Keep" and "Discard", a queued "Discard" gives 1. An empty queue and a label
    // not among the buttons both give -1, though the unmatched label is used up.
    const int chosen = choices.isEmpty() ? -1 : static_cast<int>(buttons.indexOf(choices.takeFirst()));
    if (chosen < 0) {
        unexpected << text;
        return escapeButton;
    }
    return chosen;
}

std::unique_ptr<ProgressReport> ScriptedPrompts::showProgress(const QString &caption, const QString &text, qint64 total)
{
    progress << caption + QLatin1Char('|') + text;
    if (realProgress) {
        // The temporary QtPrompts may go at once, as the progress window keeps no reference to it.
        return QtPrompts().showProgress(caption, text, total);
    }
    return std::make_unique<ScriptedProgress>(this);
}
