#pragma once

#include <QByteArray>

// Commenting lines out and back in, in the comment form of the language at the caret.
enum class CommentStyle {
    Markup, // "<!-- " ... " -->" around the lines
    Block, // "/* " ... " */" around the lines (CSS)
    Line, // "// " at the start of each line (PHP, JavaScript)
};

// The lines `lines` (whole lines, their line ends inside, none after the last) commented, or
// uncommented when they already are. Commenting then uncommenting gives the bytes back. `place`,
// a place in `lines`, is moved to where the same byte stands after (past what is put in right at
// it).
QByteArray toggleComment(const QByteArray &lines, CommentStyle style, qsizetype *place = nullptr);
