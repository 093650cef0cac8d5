#pragma once

#include "core/tagpair.h"

#include <QByteArray>

// The one routine through which every tool puts text into the active document. With nothing
// selected it types StartTag then EndTag at the caret; with a selection it puts the selection
// between them, or replaces it by StartTag when EndTag is empty. Line breaks in the texts become
// line breaks of the document's own kind. The caret ends after the inserted text.
void InsertEditor(const QByteArray &StartTag, const QByteArray &EndTag);
void InsertEditor(const TagPair &tags);
