#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// A PHP page as a browser would be given it if none of its PHP ran: the text outside its PHP blocks
// (`<?php`, `<?=` and the short `<?` followed by a blank, each to its `?>` or the end of the text).
// A `?>` inside a PHP string, a block comment or a heredoc does not end the block; in a line comment
// it does, as PHP reads it. `<?xml` and other processing instructions stay.
struct PhpStripped {
    QByteArray text;
    // The pieces kept: piece i starts at keptAt[i] in `text` and came from keptFrom[i] of the page.
    QList<qint64> keptAt;
    QList<qint64> keptFrom;

    // Where a byte of `text` came from in the page.
    qint64 pagePosition(qint64 textPosition) const;
};

PhpStripped stripPhp(QByteArrayView page);
