#pragma once

#include "core/completiondata.h"

#include <QHash>
#include <QObject>

class TypingHelp;

// The completion lists of one editor, in the component's own list: element names after "<",
// attributes in a start tag, known values in an attribute's quotes, CSS properties, values,
// at-rules and pseudo-classes, PHP's functions, keywords and the variables used near the caret;
// the data's description of the current name shows beside the list.
// The list keeps to what matches the name typed so far; Enter or Tab takes the choice, Escape
// leaves the list. The tables are read on first use.
class CompletionLists : public QObject
{
    Q_OBJECT

public:
    explicit CompletionLists(TypingHelp *help);

    // The list for the caret's context; false when it offers nothing there.
    bool show();
    // A character was typed: open, narrow or leave the list.
    void charAdded(int ch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList offered(const QString &prefix) const;
    QStringList described(const QList<CompletionEntry> &entries, const QString &prefix) const;
    // Shows the description of the list's name at `row` beside the list.
    void describe(int row);
    QStringList valuesOffered(const QString &prefix) const;
    // The list as the character `typed` asks for it (0: asked for by the user).
    bool open(char typed);
    bool showList(const QStringList &names, qint64 typed);
    void narrow();
    void completed(const char *text, int position);
    bool listActive() const;

    TypingHelp *m_help;
    CompletionRequest m_request;
    // The descriptions of the names offered, from the tables.
    mutable QHash<QString, QString> m_descriptions;
};
