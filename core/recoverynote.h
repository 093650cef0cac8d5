#pragma once

#include "core/docfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// What a recovery copy says about the document whose unsaved text it holds. A copy is one file: this
// note, then the document's bytes as the editor holds them.
struct RecoveryNote {
    QByteArray path; // the document's file name as bytes; empty for a document never saved
    QString name; // the name on its tab ("index.html", "Untitled-3")
    QString syntax; // its colouring ("html", "css", "php")
    LineEnd lineEnd = LineEnd::Lf;
    qint64 caret = 0;
    qint64 changedAt = 0; // milliseconds since the epoch
    qint64 textSize = 0; // the bytes that follow the note
    // The document's file as it was loaded or last saved (numbers of the editor's disk stamp), so
    // that a save after a restore still asks when another program changed the file meanwhile.
    QList<qint64> diskStamp;
};

bool operator==(const RecoveryNote &a, const RecoveryNote &b);

// The note as it starts a copy: fields ended by NUL bytes, then an empty field.
QByteArray encodeRecoveryNote(const RecoveryNote &note);

// A note read back from the start of a copy, and where the document's bytes begin.
struct DecodedNote {
    RecoveryNote note;
    qsizetype textOffset = 0;
};

// Reads the note at the start of `head` (the first bytes of a copy). Nothing when it is not a
// whole note of this program's: `why` then says what is wrong with it.
std::optional<DecodedNote> decodeRecoveryNote(QByteArrayView head, QString *why);

// The largest note a copy can start with.
constexpr qsizetype kMaxRecoveryNote = 1 << 16;
