/*
 * Supplies the fixed data behind the tool panel's snippet buttons and maps a dialog kind to its
 * class name. Each table row takes one of two routes: with DialogKind::None its StartTag and
 * EndTag carry the text, which Snippet::tags() wraps in byte arrays; with another kind both texts
 * are empty, opensDialog() is true and dialogClassName() turns the kind into a name. The rows hold
 * plain pointers to string literals or to the reset style sheet, so nothing here is owned or
 * freed. The table is built once and is constant afterwards.
 */
#include "core/snippets.h"

// The adjacent literals are joined into one array with nothing put between them, so each piece has
// to bring its own "\r\n"; leaving one out would run two CSS lines together. The header's extern
// declaration must be seen before this definition, because a const array at namespace scope is
// otherwise private to its source file and other users would fail to link. Code that sees just the
// header doesn't know the array's size and has to rely on the terminating zero.
const char kResetStyleSheet[]
    = "body,div,dl,dt,dd,ul,ol,li,h1,h2,h3,h4,h5,h6,pre,form,fieldset,input,textarea,p,blockquote,th,td {\r\n"
      "margin:0;\r\n"
      "padding:0;\r\n"
      "}\r\n"
      "table {\r\n"
      "border-collapse:collapse;\r\n"
      "border-spacing:0;\r\n"
      "}\r\n"
      "fieldset,img {\r\n"
      "border:0;\r\n"
      "}\r\n"
      "address,caption,cite,code,dfn,em,strong,th,var {\r\n"
      "font-style:normal;\r\n"
      "font-weight:normal;\r\n"
      "}\r\n"
      "ol,ul {\r\n"
      "list-style:none;\r\n"
      "}\r\n"
      "caption,th {\r\n"
      "text-align:left;\r\n"
      "}\r\n"
      "h1,h2,h3,h4,h5,h6 {\r\n"
      "font-size:100%;\r\n"
      "font-weight:normal;\r\n"
      "}\r\n"
      "q:before,q:after {\r\n"
      "content:'';\r\n"
      "}\r\n"
      "abbr,acronym {\r\n"
      "border:0;\r\n"
      "}";

// Returns a pointer to a string literal, never null, which stays valid for the whole run and must
// not be freed or written to. In each case the name is "TfInsert" followed by the enumerator's own
// spelling, so DialogKind::Textarea gives "TfInsertTextarea".
const char *dialogClassName(DialogKind dialog)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added to DialogKind but not given a name.
    switch (dialog) {
    case DialogKind::None:
        return "";
    case DialogKind::Div:
        return "TfInsertDiv";
    case DialogKind::Link:
        return "TfInsertLink";
    case DialogKind::Image:
        return "TfInsertImage";
    case DialogKind::Paragraph:
        return "TfInsertParagraph";
    case DialogKind::Flash:
        return "TfInsertFlash";
    case DialogKind::Bullet:
        return "TfInsertBullet";
    case DialogKind::Table:
        return "TfInsertTable";
    case DialogKind::Span:
        return "TfInsertSpan";
    case DialogKind::Form:
        return "TfInsertForm";
    case DialogKind::Textbox:
        return "TfInsertTextbox";
    case DialogKind::Checkbox:
        return "TfInsertCheckbox";
    case DialogKind::Password:
        return "TfInsertPassword";
    case DialogKind::Radio:
        return "TfInsertRadio";
    case DialogKind::Button:
        return "TfInsertButton";
    case DialogKind::Select:
        return "TfInsertSelect";
    case DialogKind::Textarea:
        return "TfInsertTextarea";
    case DialogKind::File:
        return "TfInsertFile";
    case DialogKind::Hidden:
        return "TfInsertHidden";
    case DialogKind::Fieldset:
        return "TfInsertFieldset";
    }
    // Reached only when the value matches no enumerator, for example after a cast from an integer.
    // The result is the same empty string as for None, so a caller can't tell the two apart by the
    // name alone.
    return "";
}

// The returned reference is to one shared list, so pointers to its rows remain usable until static
// objects are destroyed at exit. Callers that want the rows of one panel have to filter on the
// panel field, as the groups simply follow one another in the list.
const QList<Snippet> &snippetTable()
{
    // Built on the first call, which the language makes thread-safe. Rows are filled by position:
    // panel, button, caption, handler, StartTag, EndTag, dialog. The first six are all const char
    // *, so swapping two of them still compiles. Take the Title row: its texts are "<title>" and
    // "</title>", so a selected Home becomes <title>Home</title>; the Charset row has an empty
    // EndTag, so its text replaces the selection instead.
    static const QList<Snippet> table = {
        { "tool1", "SpeedButton7", "Title", "SpeedButton7Click", "<title>", "</title>", DialogKind::None },
        { "tool1", "SpeedButton8", "Charset", "SpeedButton8Click",
            "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />", "", DialogKind::None },
        { "tool1", "SpeedButton9", "Description", "SpeedButton9Click", "<meta name=\"description\" content=\"\" />", "",
            DialogKind::None },
        { "tool1", "SpeedButton10", "Keywords", "SpeedButton10Click", "<meta name=\"keywords\" content=\"\" />", "",
            DialogKind::None },
        { "tool1", "SpeedButton11", "FavIcon", "SpeedButton11Click", "<link rel=\"icon\" href=\"\" />", "",
            DialogKind::None },
        { "tool1", "SpeedButton12", "RSS / XML", "SpeedButton12Click",
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\" title=\"\" />", "", DialogKind::None },
        { "tool1", "SpeedButton36", "JS Source", "SpeedButton36Click", "<script type=\"text/javascript\" src=\"\">",
            "</script>", DialogKind::None },
        { "tool1", "SpeedButton37", "CSS Source", "SpeedButton37Click",
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"\" media=\"all\" />", "", DialogKind::None },
        { "tool2", "SpeedButton20", "Strong", "SpeedButton20Click", "<strong>", "</strong>", DialogKind::None },
        { "tool2", "SpeedButton13", "Emphasis", "SpeedButton13Click", "<em>", "</em>", DialogKind::None },
        { "tool2", "SpeedButton16", "Underline", "SpeedButton16Click", "<u>", "</u>", DialogKind::None },
        { "tool2", "SpeedButton22", "Division", "SpeedButton22Click", "", "", DialogKind::Div },
        { "tool2", "SpeedButton19", "Link", "SpeedButton19Click", "", "", DialogKind::Link },
        { "tool2", "SpeedButton14", "Image", "SpeedButton14Click", "", "", DialogKind::Image },
        { "tool2", "SpeedButton15", "Line Break", "SpeedButton15Click", "<br />", "", DialogKind::None },
        { "tool2", "SpeedButton21", "Paragraph", "SpeedButton21Click", "", "", DialogKind::Paragraph },
        { "tool2", "SpeedButton23", "Flash", "SpeedButton23Click", "", "", DialogKind::Flash },
        { "tool2", "SpeedButton24", "Bullet", "SpeedButton24Click", "", "", DialogKind::Bullet },
        { "tool2", "SpeedButton25", "Table", "SpeedButton25Click", "", "", DialogKind::Table },
        { "tool2", "SpeedButton26", "Span", "SpeedButton26Click", "", "", DialogKind::Span },
        { "tool2", "SpeedButton27", "Comment", "SpeedButton27Click", "<!-- ", " -->", DialogKind::None },
        { "tool3", "SpeedButton30", "Form", "SpeedButton30Click", "", "", DialogKind::Form },
        // Textbox, Password, Radio and Button are bound to handlers named after other buttons
        // (SpeedButton2Click, 3, 4 and 6).
        { "tool3", "SpeedButton17", "Textbox", "SpeedButton2Click", "", "", DialogKind::Textbox },
        { "tool3", "SpeedButton5", "Checkbox", "SpeedButton5Click", "", "", DialogKind::Checkbox },
        { "tool3", "SpeedButton18", "Password", "SpeedButton3Click", "", "", DialogKind::Password },
        { "tool3", "SpeedButton28", "Radio", "SpeedButton4Click", "", "", DialogKind::Radio },
        { "tool3", "SpeedButton29", "Button", "SpeedButton6Click", "", "", DialogKind::Button },
        { "tool3", "SpeedButton31", "Select", "SpeedButton31Click", "", "", DialogKind::Select },
        { "tool3", "SpeedButton32", "Textarea", "SpeedButton32Click", "", "", DialogKind::Textarea },
        { "tool3", "SpeedButton33", "File", "SpeedButton33Click", "", "", DialogKind::File },
        { "tool3", "SpeedButton34", "Hidden", "SpeedButton34Click", "", "", DialogKind::Hidden },
        { "tool3", "SpeedButton35", "Fieldset", "SpeedButton35Click", "", "", DialogKind::Fieldset },
        { "tool5", "SpeedButton38", "Tag", "SpeedButton38Click", "RENAME {\r\n\r\n}\r\n", "", DialogKind::None },
        { "tool5", "SpeedButton39", "Class", "SpeedButton39Click", ".RENAME {\r\n\r\n}\r\n", "", DialogKind::None },
        { "tool5", "SpeedButton40", "Reset CSS", "SpeedButton40Click", kResetStyleSheet, "", DialogKind::None },
        { "tool5", "SpeedButton41", "ID", "SpeedButton41Click", "#RENAME {\r\n\r\n}\r\n", "", DialogKind::None },
        { "tool5", "SpeedButton42", "Comment", "SpeedButton42Click", "/* ", " */", DialogKind::None },
        { "tool5", "SpeedButton43", "IF = IE 6", "SpeedButton43Click", "<!--[if IE 6]>", "<![endif]-->",
            DialogKind::None },
        { "tool5", "SpeedButton44", "IF <= IE 6", "SpeedButton44Click", "<!--[if lte IE 6]>", "<![endif]-->",
            DialogKind::None },
        { "tool5", "SpeedButton45", "Inline Style", "SpeedButton45Click",
            "<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>", "", DialogKind::None },
        { "tool5", "SpeedButton46", "IF >= IE 6", "SpeedButton46Click", "<!--[if gte IE 6]>", "<![endif]-->",
            DialogKind::None },
    };
    // Copying a row out copies six pointers and an enum, not the texts; the copy stays valid
    // because the texts have static storage.
    return table;
}
