/*
 * Writes and reads the description at the head of a recovery copy. The format is a row of
 * NUL-ended fields: the magic, then key=value entries, then an empty field after which the
 * document's bytes begin. The decoder gathers the entries by key before it checks them, so their
 * order does not matter, and the first thing wrong refuses the whole note with a reason.
 */
#include "core/recoverynote.h"

#include <QHash>

#include <algorithm>

namespace
{
// The first field, with the NUL byte that ends it.
const QByteArray kMagic = QByteArrayLiteral("vellumark-recovery-copy-1");

// The NUL belongs to the comparison in decodeRecoveryNote: without it, a magic ending in "-10"
// would pass for one ending in "-1".
QByteArray magicField()
{
    return kMagic + '\0';
}

// Nothing is escaped, so a value must hold no NUL byte. An equals sign in it does no harm, as the
// decoder splits at the first one, and keys contain none.
void field(QByteArray &out, const char *key, QByteArrayView value)
{
    out += key;
    out += '=';
    out += value;
    out += '\0';
}

// Empty text is no number either, which is how the decoder notices a missing caret, changed or
// size field.
std::optional<qint64> number(const QByteArray &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<DecodedNote> refuse(QString *why, const char *reason)
{
    if (why) {
        *why = QString::fromLatin1(reason);
    }
    return std::nullopt;
}
}

QByteArray encodeRecoveryNote(const RecoveryNote &note)
{
    QByteArray out = magicField();
    field(out, "path", note.path);
    field(out, "name", note.name.toUtf8());
    field(out, "syntax", note.syntax.toUtf8());
    field(out, "line-end", note.lineEnd == LineEnd::CrLf ? "crlf" : "lf");
    field(out, "caret", QByteArray::number(note.caret));
    field(out, "changed", QByteArray::number(note.changedAt));
    field(out, "size", QByteArray::number(note.textSize));
    QByteArray stamp;
    for (const qint64 n : note.diskStamp) {
        stamp += (stamp.isEmpty() ? "" : " ") + QByteArray::number(n);
    }
    // Written even when the stamp is empty, because the decoder insists on the key. Two numbers 5
    // and 7 give "disk=5 7".
    field(out, "disk", stamp);
    out += '\0';
    return out;
}

bool operator==(const RecoveryNote &a, const RecoveryNote &b)
{
    return a.path == b.path && a.name == b.name && a.syntax == b.syntax && a.lineEnd == b.lineEnd && a.caret == b.caret
        && a.changedAt == b.changedAt
        && a.textSize == b.textSize
        // Element by element: Qt's own comparison hands a null pointer to memcmp for empty lists.
        && a.diskStamp.size() == b.diskStamp.size()
        && std::equal(a.diskStamp.cbegin(), a.diskStamp.cend(), b.diskStamp.cbegin());
}

// Every field must be there and make sense; a field of a later version is passed over.
std::optional<DecodedNote> decodeRecoveryNote(QByteArrayView head, QString *why)
{
    // Bounds the search for NUL bytes, so a damaged note does not send it through a long text; a
    // note that does not end within the limit counts as cut short.
    head = head.first(std::min(head.size(), kMaxRecoveryNote));
    if (!head.startsWith(magicField())) {
        return refuse(why, "it is not a recovery copy of this program's");
    }
    QHash<QByteArray, QByteArray> fields;
    qsizetype at = kMagic.size() + 1;
    for (;;) {
        const qsizetype end = head.indexOf('\0', at);
        if (end < 0) {
            return refuse(why, "its description is cut short");
        }
        // Two NUL bytes in a row make the empty field; the byte after it is the first of the
        // document's text.
        if (end == at) {
            at = end + 1;
            break;
        }
        const QByteArray entry = head.sliced(at, end - at).toByteArray();
        const qsizetype equals = entry.indexOf('=');
        if (equals <= 0) {
            return refuse(why, "its description is damaged");
        }
        // A key that comes twice keeps its last value.
        fields.insert(entry.left(equals), entry.mid(equals + 1));
        at = end + 1;
    }
    DecodedNote decoded;
    RecoveryNote &note = decoded.note;
    const std::optional<qint64> caret = number(fields.value("caret"));
    const std::optional<qint64> changed = number(fields.value("changed"));
    const std::optional<qint64> size = number(fields.value("size"));
    const QByteArray lineEnd = fields.value("line-end");
    if (!fields.contains("path") || !fields.contains("name") || !caret || !changed || !size || *size < 0
        || (lineEnd != "lf" && lineEnd != "crlf") || !fields.contains("disk")) {
        return refuse(why, "its description lacks a field or holds a wrong one");
    }
    note.path = fields.value("path");
    note.name = QString::fromUtf8(fields.value("name"));
    note.syntax = QString::fromUtf8(fields.value("syntax"));
    note.lineEnd = lineEnd == "crlf" ? LineEnd::CrLf : LineEnd::Lf;
    note.caret = *caret;
    note.changedAt = *changed;
    note.textSize = *size;
    // Splitting an empty value still gives one empty part, so empty parts are skipped and "disk="
    // reads as an empty stamp.
    for (const QByteArray &part : fields.value("disk").split(' ')) {
        const std::optional<qint64> n = part.isEmpty() ? std::nullopt : number(part);
        if (!part.isEmpty() && !n) {
            return refuse(why, "its description holds a wrong file stamp");
        }
        if (n) {
            note.diskStamp << *n;
        }
    }
    // textSize is not compared with what follows, since `head` may hold only the start of the
    // copy.
    decoded.textOffset = at;
    return decoded;
}
