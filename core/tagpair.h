#pragma once

#include <QByteArray>

// The two texts a tool hands to InsertEditor: a selection goes between them, and an empty
// EndTag makes StartTag replace the selection. Bytes as they go into the document (UTF-8).
struct TagPair {
    QByteArray StartTag;
    QByteArray EndTag;

    bool operator==(const TagPair &o) const { return StartTag == o.StartTag && EndTag == o.EndTag; }
};
