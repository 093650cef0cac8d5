#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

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
};

// A scripted double for tests: answers come from queues, every prompt is recorded.
// An unexpected prompt (empty queue) is recorded in `unexpected` and answered with Cancel.
class ScriptedPrompts : public Prompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    QList<Answer> answers;
    QStringList openNames;
    QStringList saveNames;
    QList<std::optional<QColor>> colors;

    QStringList questions; // "caption|text"
    QStringList errors;
    QStringList infos;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QStringList unexpected;

    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    void showError(const QString &text) override;
    void showInfo(const QString &caption, const QString &text) override;
    QString openFileName(QWidget *parent, const FileRequest &request) override;
    QString saveFileName(QWidget *parent, const FileRequest &request) override;
    std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) override;

private:
    Prompts *m_previous;
};
