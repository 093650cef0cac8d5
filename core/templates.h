#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The six HTML and XHTML skeletons a new document can start from: nine lines, each ended by CR LF.
struct DocumentTemplate {
    QString name; // as the New menu shows it, e.g. "XHTML 1.0 Strict"
    QByteArray text;
};

const QList<DocumentTemplate> &documentTemplates();
// The template of that menu name; empty text for an unknown name.
QByteArray templateText(const QString &name);
