#pragma once

#include "core/tagcontext.h"
#include "core/textpieces.h"

#include <QObject>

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
    // Comments or uncomments the selected lines (or the caret's line) as one undo step.
    void toggleComment();

    // Tells the user something in the window's status bar for a few seconds.
    void say(const QString &message) const;

    // The document's bytes as the component keeps them, read in place.
    TextPieces pieces() const;
    LanguagePlace languageAtCaret() const;
    DocumentEditor *editor() const { return m_editor; }

private:
    void onCharAdded(int ch);
    void onUpdateUi(int updated);
    void completeEndTag(qint64 caret);
    void markMatchingTags();
    qint64 caret() const;
    void replaceRange(qint64 from, qint64 to, const QByteArray &text);

    DocumentEditor *m_editor;
    bool m_marked = false;
};

// Gives an editor its typing help.
void installTypingHelp(DocumentEditor *editor);
