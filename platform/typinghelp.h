#pragma once

#include "core/tagcontext.h"
#include "core/textpieces.h"

#include <QObject>

class CompletionLists;
class DocumentEditor;

// Typing help of one editor that knows HTML, CSS and PHP: "</" finishes the end tag of the element
// still open, the tags around the caret are marked and can be gone to or selected, lines are
// commented in the language at the caret, completion lists open as the context asks, and
// abbreviations expand. Everything reads outwards from the caret.
class TypingHelp : public QObject
{
    Q_OBJECT

public:
    explicit TypingHelp(DocumentEditor *editor);
    ~TypingHelp() override;

    // The help of an editor (made with the editor).
    static TypingHelp *of(DocumentEditor *editor);

    // The caret to the partner of the tag it is in; false when it is in none or none is found.
    bool goToMatchingTag();
    // Selects the element around the caret, start and end tags included; with an element
    // selected, its parent. False when there is none.
    bool selectElement();
    // Comments or uncomments the selected lines (or the caret's line) as one undo step; false in a
    // document with no comment form (plain text).
    bool toggleComment();

    // The completion list for the caret's context; false when the context offers none.
    bool showCompletions();

    // Expands the abbreviation before the caret; false (and the reason in the status bar) when
    // there is none, leaving the text as it was.
    bool expandAbbreviation();

    // Tells the user something in the window's status bar for a few seconds.
    void say(const QString &message) const;

    // The document's bytes as the component keeps them, read in place.
    TextPieces pieces() const;
    LanguagePlace languageAtCaret() const;
    DocumentEditor *editor() const { return m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onCharAdded(int ch);
    void onUpdateUi(int updated);
    bool completeEndTag(qint64 caret);
    void markMatchingTags();
    void replaceRange(qint64 from, qint64 to, const QByteArray &text);

    DocumentEditor *m_editor;
    CompletionLists *m_lists;
    bool m_marked = false;
    // The end tag's text just completed before the caret at m_completedAt: typing the same
    // characters next (m_typedOut of them so far) goes over it rather than doubling it.
    QByteArray m_completed;
    qint64 m_completedAt = -1;
    qsizetype m_typedOut = 0;
};

// Gives an editor its typing help.
void installTypingHelp(DocumentEditor *editor);
