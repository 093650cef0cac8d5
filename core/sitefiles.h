#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// Which files of a folder a site search and the folder pane look at.

// The file patterns Find in Files starts with.
QString defaultFilePatterns();

// The patterns of a file-pattern field: shell wildcards ("*.html", "index.*", "page?.php")
// separated by semicolons, commas or blanks. An empty field gives no pattern: every file.
QList<QByteArray> parseFilePatterns(const QString &text);

// Whether a file's name (without its folder) fits one of the patterns, letter case included;
// every name fits an empty list.
bool fitsFilePatterns(const QByteArray &name, const QList<QByteArray> &patterns);

// Whether an entry of a folder is left out of the tree and of searches whatever the ignore files
// say: hidden entries (a name starting with a dot, .git among them) and node_modules folders.
bool isLeftOutByName(QStringView name, bool isFolder);
