/*
 * Puts a file through a series of checks and then reads it into an editor. openDocumentFile weighs
 * the size against the limit and the free memory before it hands the file out, and leaves by
 * exception on refusal. The question about content that is not text is only installed there and is
 * asked during the reading that readDocumentFile starts, so the two run in that order on the same
 * SourceFile.
 */
#include "app/openfile.h"

#include "core/openchecks.h"
#include "platform/documenteditor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace
{
const QString kCaption = QStringLiteral("Vellumark");

// The answer is an index into the button list, so only Open, index 0, counts as agreement.
bool agreed(const QString &text, int defaultButton)
{
    const QStringList buttons = { QStringLiteral("Open"), QStringLiteral("Cancel") };
    return prompts().choose(kCaption, text, buttons, defaultButton, 1) == 0;
}

QString whyNotText(TextKind kind)
{
    switch (kind) {
    case TextKind::NulBytes:
        return QStringLiteral("it holds NUL bytes");
    case TextKind::Utf16:
        return QStringLiteral("it starts with a UTF-16 byte-order mark");
    case TextKind::Utf32:
        return QStringLiteral("it starts with a UTF-32 byte-order mark");
    case TextKind::Text:
        break;
    }
    return QString();
}
}

std::unique_ptr<SourceFile> openDocumentFile(const QString &path)
{
    auto file = std::make_unique<SourceFile>(path);
    const qint64 size = file->size();
    const qint64 memory = availableMemory();
    switch (judgeSize(size, memory)) {
    case SizeVerdict::TooLarge:
        throw openError(path,
            QStringLiteral("The file is too large to edit (%1; the editor holds files of less than %2)")
                .arg(sizeText(size), sizeText(kMaxDocumentBytes)));
    case SizeVerdict::TooLittleMemory:
        throw openError(path,
            QStringLiteral("Not enough free memory to edit it (it needs about %1, %2 is free)")
                .arg(sizeText(memoryToEdit(size)), sizeText(memory)));
    // Open is the default here, whereas the question about content that is not text defaults to
    // Cancel (1).
    case SizeVerdict::Ask:
        if (!agreed(QStringLiteral("The file \"%1\" is large (%2). Opening it takes a while and needs about %3 of "
                                   "memory.\n\nOpen it?")
                        .arg(path, sizeText(size), sizeText(memoryToEdit(size))),
                0)) {
            throw SilentAbort();
        }
        break;
    case SizeVerdict::Fine:
        break;
    }
    // Asked while the file is read, as soon as its bytes show it; Cancel stops the reading.
    file->setNotTextCheck([path](TextKind kind) {
        // Runs after openDocumentFile has returned, which is why path is captured by value.
        return agreed(QStringLiteral("The file \"%1\" does not look like text: %2.\n\nSaving it from the editor can "
                                     "change its line ends and damage it. Open it anyway?")
                          .arg(path, whyNotText(kind)),
            1);
    });
    return file;
}

bool readDocumentFile(DocumentEditor *editor, SourceFile &file, bool reload)
{
    std::unique_ptr<ProgressReport> progress;
    // A file of exactly kLargeDocumentBytes or less gets no window, and progress stays null.
    if (file.size() > kLargeDocumentBytes) {
        progress = prompts().showProgress(
            kCaption, QStringLiteral("Reading \"%1\" (%2)...").arg(file.path(), sizeText(file.size())), file.size());
    }
    // Without a window the reading is told to carry on each time; with one, the window's answer
    // decides.
    auto advance = [&progress](qint64 done) { return !progress || progress->advance(done); };
    return reload ? editor->reloadFile(file, advance) : editor->loadFile(file, advance);
}
