#pragma once

#include <QByteArray>
#include <QString>

// The three attribute fields every element dialog shares.
struct CommonFields {
    QString tclass;
    QString tid;
    QString tinline;
};

// Appends ` name="value"` when the value is not empty. The value is written exactly as typed:
// no trimming, no escaping (a text of spaces counts as filled).
void appendAttribute(QByteArray &out, const char *name, const QString &value);

// Appends the class, id and style attributes, in that order, each only when filled.
void appendCommonAttributes(QByteArray &out, const CommonFields &common);
