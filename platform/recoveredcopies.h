#pragma once

#include "core/recoverynote.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class Descriptor;
class DocumentEditor;

// A recovery copy that a run of the program left behind when it was killed (see
// recoverycopies.h). Its run's file stays locked by this process while the object lives, so no
// other start offers it too; a copy that stays is offered again at the next start.
struct LeftCopy {
    QByteArray file;
    // Empty when the copy cannot be read: `problem` then says why.
    QString problem;
    RecoveryNote note;
    qsizetype textOffset = 0;
    QByteArray runFile;
    std::shared_ptr<Descriptor> runLock;
};

// The copies of runs that no longer live, oldest change first. A run's file without copies is
// removed.
QList<LeftCopy> leftCopies();

// Puts a copy's document into an editor that holds nothing yet: its bytes, file name, line end,
// caret and disk stamp, modified (nothing is written until it is saved). Throws OsError when the
// copy cannot be read; the editor is left empty then.
void restoreCopy(DocumentEditor *editor, const LeftCopy &copy);

// Removes a copy, and its run's file once no copy of the run is left. Throws OsError when it
// cannot be removed.
void removeCopy(const LeftCopy &copy);
