#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The skeletons a new document can start from, in the order of the New menu: the six HTML 4.01 and
// XHTML ones (nine lines each), then HTML5 (eleven lines). Every line is ended by CR LF; the editor
// holds them with its own line end.
struct DocumentTemplate {
    QString name; // as the New menu shows it, e.g. "XHTML 1.0 Strict"
    QByteArray text;
};

const QList<DocumentTemplate> &documentTemplates();
// The template of that menu name; empty text for an unknown name.
QByteArray templateText(const QString &name);
