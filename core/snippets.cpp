/*
 * Holds the data behind the snippet buttons: a row for each button with its panel, names, click
 * handler and either fixed texts or the name of a dialog class. Nothing is inserted or opened
 * here; the rows only describe what a button does, and tags() turns a row's two texts into the
 * pair for InsertEditor. The reset style sheet is a constant of its own, declared in the header,
 * and also serves as the StartTag of one row. The table is built on the first call to
 * snippetTable() and shared by all later calls.
 */
#include "core/snippets.h"

// The pieces are joined into one literal, so each line carries its own \r\n, and a rule added at
// the end must first give the present last brace one. A const array at namespace scope is private
// to its source file unless declared extern, so this definition depends on the header's extern
// declaration being seen before it.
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

// Rows are filled by position, in the order of Snippet's members: panel, button, caption, handler,
// StartTag, EndTag, dialog. All seven are const char pointers, so two values in the wrong order
// still compile. An unused text is written as "" and an unused dialog as nullptr. A caption alone
// does not identify a row, since "Comment" stands in both tool2 and tool5; the button name does.
const QList<Snippet> &snippetTable()
{
    // The rows store pointers, not copies, so whatever they point to must live as long as the
    // table, as string literals and kResetStyleSheet do. Row order carries meaning and does not
    // follow the numbers in the button names: SpeedButton20 comes before SpeedButton13. With
    // "word" selected, the Strong row gives <strong>word</strong>, while the Line Break row, whose
    // EndTag is empty, puts <br /> in its place.
    static const QList<Snippet> table = {
        { "tool1", "SpeedButton7", "Title", "SpeedButton7Click", "<title>", "</title>", nullptr },
        { "tool1", "SpeedButton8", "Charset", "SpeedButton8Click",
            "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />", "", nullptr },
        { "tool1", "SpeedButton9", "Description", "SpeedButton9Click", "<meta name=\"description\" content=\"\" />", "",
            nullptr },
        { "tool1", "SpeedButton10", "Keywords", "SpeedButton10Click", "<meta name=\"keywords\" content=\"\" />", "",
            nullptr },
        { "tool1", "SpeedButton11", "FavIcon", "SpeedButton11Click", "<link rel=\"icon\" href=\"\" />", "", nullptr },
        { "tool1", "SpeedButton12", "RSS / XML", "SpeedButton12Click",
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\" title=\"\" />", "", nullptr },
        { "tool1", "SpeedButton36", "JS Source", "SpeedButton36Click", "<script type=\"text/javascript\" src=\"\">",
            "</script>", nullptr },
        { "tool1", "SpeedButton37", "CSS Source", "SpeedButton37Click",
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"\" media=\"all\" />", "", nullptr },
        { "tool2", "SpeedButton20", "Strong", "SpeedButton20Click", "<strong>", "</strong>", nullptr },
        { "tool2", "SpeedButton13", "Emphasis", "SpeedButton13Click", "<em>", "</em>", nullptr },
        { "tool2", "SpeedButton16", "Underline", "SpeedButton16Click", "<u>", "</u>", nullptr },
        { "tool2", "SpeedButton22", "Division", "SpeedButton22Click", "", "", "TfInsertDiv" },
        { "tool2", "SpeedButton19", "Link", "SpeedButton19Click", "", "", "TfInsertLink" },
        { "tool2", "SpeedButton14", "Image", "SpeedButton14Click", "", "", "TfInsertImage" },
        { "tool2", "SpeedButton15", "Line Break", "SpeedButton15Click", "<br />", "", nullptr },
        { "tool2", "SpeedButton21", "Paragraph", "SpeedButton21Click", "", "", "TfInsertParagraph" },
        { "tool2", "SpeedButton23", "Flash", "SpeedButton23Click", "", "", "TfInsertFlash" },
        { "tool2", "SpeedButton24", "Bullet", "SpeedButton24Click", "", "", "TfInsertBullet" },
        { "tool2", "SpeedButton25", "Table", "SpeedButton25Click", "", "", "TfInsertTable" },
        { "tool2", "SpeedButton26", "Span", "SpeedButton26Click", "", "", "TfInsertSpan" },
        { "tool2", "SpeedButton27", "Comment", "SpeedButton27Click", "<!-- ", " -->", nullptr },
        { "tool3", "SpeedButton30", "Form", "SpeedButton30Click", "", "", "TfInsertForm" },
        // Textbox, Password, Radio and Button are bound to handlers named after other buttons
        // (SpeedButton2Click, 3, 4 and 6).
        { "tool3", "SpeedButton17", "Textbox", "SpeedButton2Click", "", "", "TfInsertTextbox" },
        { "tool3", "SpeedButton5", "Checkbox", "SpeedButton5Click", "", "", "TfInsertCheckbox" },
        { "tool3", "SpeedButton18", "Password", "SpeedButton3Click", "", "", "TfInsertPassword" },
        { "tool3", "SpeedButton28", "Radio", "SpeedButton4Click", "", "", "TfInsertRadio" },
        { "tool3", "SpeedButton29", "Button", "SpeedButton6Click", "", "", "TfInsertButton" },
        { "tool3", "SpeedButton31", "Select", "SpeedButton31Click", "", "", "TfInsertSelect" },
        { "tool3", "SpeedButton32", "Textarea", "SpeedButton32Click", "", "", "TfInsertTextarea" },
        { "tool3", "SpeedButton33", "File", "SpeedButton33Click", "", "", "TfInsertFile" },
        { "tool3", "SpeedButton34", "Hidden", "SpeedButton34Click", "", "", "TfInsertHidden" },
        { "tool3", "SpeedButton35", "Fieldset", "SpeedButton35Click", "", "", "TfInsertFieldset" },
        { "tool5", "SpeedButton38", "Tag", "SpeedButton38Click", "RENAME {\r\n\r\n}\r\n", "", nullptr },
        { "tool5", "SpeedButton39", "Class", "SpeedButton39Click", ".RENAME {\r\n\r\n}\r\n", "", nullptr },
        { "tool5", "SpeedButton40", "Reset CSS", "SpeedButton40Click", kResetStyleSheet, "", nullptr },
        { "tool5", "SpeedButton41", "ID", "SpeedButton41Click", "#RENAME {\r\n\r\n}\r\n", "", nullptr },
        { "tool5", "SpeedButton42", "Comment", "SpeedButton42Click", "/* ", " */", nullptr },
        { "tool5", "SpeedButton43", "IF = IE 6", "SpeedButton43Click", "<!--[if IE 6]>", "<![endif]-->", nullptr },
        { "tool5", "SpeedButton44", "IF <= IE 6", "SpeedButton44Click", "<!--[if lte IE 6]>", "<![endif]-->", nullptr },
        { "tool5", "SpeedButton45", "Inline Style", "SpeedButton45Click",
            "<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>", "", nullptr },
        { "tool5", "SpeedButton46", "IF >= IE 6", "SpeedButton46Click", "<!--[if gte IE 6]>", "<![endif]-->", nullptr },
    };
    // Callers get a reference to the one constant list, so a pointer to a row stays valid until
    // the program's static objects are destroyed.
    return table;
}
