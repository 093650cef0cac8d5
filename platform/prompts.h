#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

enum class Answer { Yes, No, Cancel };

// What a file dialog is asked for. An empty filter lists every file.
struct FileRequest {
    QString title;
    QString filter; // Qt form: "HTML Document (*.html *.htm);;All Files (*)"
    QString proposedName;
    bool pictures = false; // a picture-open dialog, with a preview where the platform has one
    bool confirmOverwrite = false; // save dialogs: ask before replacing an existing file
    bool folder = false; // open dialogs: a folder is chosen rather than a file
};

// A progress window for a long task, closed when destroyed.
class ProgressReport
{
public:
    virtual ~ProgressReport() = default;
    // Shows how far the task has come (out of the total it was shown with); false once the user
    // has asked to cancel it.
    virtual bool advance(qint64 done) = 0;
};

// Every question the program puts to the user, behind one interface so tests can answer them.
class Prompts
{
public:
    virtual ~Prompts() = default;
    // Yes/No/Cancel question with the question icon, Yes the default; Escape answers Cancel.
    virtual Answer askYesNoCancel(const QString &caption, const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
    virtual void showInfo(const QString &caption, const QString &text) = 0;
    // Empty when cancelled.
    virtual QString openFileName(QWidget *parent, const FileRequest &request) = 0;
    virtual QString saveFileName(QWidget *parent, const FileRequest &request) = 0;
    virtual std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) = 0;
    // A question with buttons of its own (the question icon): returns the index of the button
    // chosen; Escape and the close box choose `escapeButton`.
    virtual int choose(
        const QString &caption, const QString &text, const QStringList &buttons, int defaultButton, int escapeButton)
        = 0;
    // A modal progress window with a Cancel button, for a task of `total` steps.
    virtual std::unique_ptr<ProgressReport> showProgress(const QString &caption, const QString &text, qint64 total) = 0;
};

// The prompts in use: real dialogs unless a test installed its own.
Prompts &prompts();
void setPrompts(Prompts *p);

// Real message boxes and file dialogs.
class QtPrompts : public Prompts
{
public:
    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    void showError(const QString &text) override;
    void showInfo(const QString &caption, const QString &text) override;
    QString openFileName(QWidget *parent, const FileRequest &request) override;
    QString saveFileName(QWidget *parent, const FileRequest &request) override;
    std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) override;
    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton,
        int escapeButton) override;
    std::unique_ptr<ProgressReport> showProgress(const QString &caption, const QString &text, qint64 total) override;
};

// A scripted double for tests: answers come from queues, every prompt is recorded (choose()
// records its question in `questions` too). An unexpected prompt (empty queue, or a choice that
// is not among the buttons) is recorded in `unexpected` and answered with Cancel (choose(): the
// escape button).
class ScriptedPrompts : public Prompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    QList<Answer> answers;
    QStringList openNames;
    // Names typed into save dialogs, and the filter chosen in each (the request's first when none
    // is queued): a name typed without an extension gets the filter's, as in the real dialog.
    QStringList saveNames;
    QStringList saveFilters;
    QList<std::optional<QColor>> colors;
    // Answers to choose(), as the text of the button chosen.
    QStringList choices;
    // A progress window reports Cancel once it has been advanced this many times (-1: never).
    int cancelProgressAfter = -1;
    // A progress window is the real one, whose Cancel a test or benchmark presses (still recorded
    // in `progress`).
    bool realProgress = false;

    QStringList questions; // "caption|text"
    QStringList errors;
    QStringList infos;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    // The names a save dialog asked about replacing (the answer is always to replace).
    QStringList replaceQuestions;
    QStringList unexpected;
    QStringList progress; // "caption|text" of every progress window
    int progressSteps = 0;

    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    void showError(const QString &text) override;
    void showInfo(const QString &caption, const QString &text) override;
    QString openFileName(QWidget *parent, const FileRequest &request) override;
    QString saveFileName(QWidget *parent, const FileRequest &request) override;
    std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) override;
    int choose(const QString &caption, const QString &text, const QStringList &buttons, int defaultButton,
        int escapeButton) override;
    std::unique_ptr<ProgressReport> showProgress(const QString &caption, const QString &text, qint64 total) override;

private:
    Prompts *m_previous;
};
