#include "platform/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace
{
Prompts *g_prompts = nullptr;

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}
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
    dialog.setFileMode(QFileDialog::ExistingFile);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtPrompts::pickColor(QWidget *parent, const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, parent ? parent : dialogParent());
    if (!c.isValid()) {
        return std::nullopt;
    }
    return c;
}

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
    return saveNames.takeFirst();
}

std::optional<QColor> ScriptedPrompts::pickColor(QWidget *, const QColor &)
{
    if (colors.isEmpty()) {
        unexpected << QStringLiteral("colour dialog");
        return std::nullopt;
    }
    return colors.takeFirst();
}
