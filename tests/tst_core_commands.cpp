/*
 * Checks the order in which commands are listed for a typed filter, the scores behind that order,
 * and that the real command table has no clashing rows. The ranking rows pass the fixed labels, a
 * filter and recently used indexes to rankCommands and compare the indexes it returns. The score
 * rows call matchScore directly and compare two labels under one filter, so they pin which is
 * better and not the numbers themselves. Expected orders are positions in kLabels, so a label put
 * in the middle shifts them.
 */
#include "core/commandmatch.h"
#include "core/commands.h"

#include <QSet>
#include <QTest>

namespace
{
// A small command list of its own, so the expected orders do not move when commands are added.
const QStringList kLabels = {
    "Open…", // 0
    "Save", // 1
    "Save As…", // 2
    "Save All", // 3
    "Close", // 4
    "Close All", // 5
    "Select All", // 6
    "HTML › Paragraph…", // 7
    "HTML › Comment", // 8
    "CSS › Comment", // 9
    "CSS › Reset CSS", // 10
    "Header › Charset", // 11
    "New › HTML › XHTML 1.0 Strict", // 12
    "New › HTML › HTML 4.01 Strict", // 13
    "Color Tool › Copy to clipboard", // 14
    "Copy", // 15
    "Header › FavIcon", // 16
    "CSS › IF <= IE 6", // 17
};

// Gives 0 to 17, the order expected when nothing is filtered and nothing was used recently.
QList<int> all()
{
    QList<int> order;
    for (int i = 0; i < kLabels.size(); ++i) {
        order << i;
    }
    return order;
}
}

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableRowsAreDistinct();
    void ranking_data();
    void ranking();
    void scores_data();
    void scores();
};

// Rows added by hand must neither share a control nor a label the user could not tell apart.
void TestCommands::tableRowsAreDistinct()
{
    // Ids and aliases share one set, so an alias equal to another row's id fails too. An alias may
    // be empty, an id may not.
    QSet<QString> controls;
    QSet<QString> labels;
    for (const Command &c : commandTable()) {
        QVERIFY2(!c.id.isEmpty() && !c.caption.isEmpty(), qPrintable(c.label()));
        for (const QString &control : { c.id, c.alias }) {
            if (!control.isEmpty()) {
                QVERIFY2(!controls.contains(control), qPrintable(control + " runs two commands"));
                controls << control;
            }
        }
        QVERIFY2(!labels.contains(c.label()), qPrintable(c.label() + " twice"));
        labels << c.label();
        // Just a comma followed by a blank is refused, so a shortcut on the comma key itself, such
        // as "Ctrl+,", still passes.
        QVERIFY2(!c.shortcut.contains(", "), qPrintable(c.label() + ": alternatives are separated by \"; \""));
    }
}

void TestCommands::ranking_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("recent");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("no filter: the table's order") << "" << QList<int>() << all();
    QList<int> recentFirst = { 9, 2 };
    for (int i : all()) {
        if (i != 9 && i != 2) {
            recentFirst << i;
        }
    }
    QTest::newRow("no filter: the last used first") << "" << QList<int> { 9, 2 } << recentFirst;
    // Index 5 moves to the front, then come 0 to 4 and 6 to 17, so it is not listed twice.
    QTest::newRow("blanks alone are no filter")
        << "   " << QList<int> { 5 } << QList<int> { 5 } + all().mid(0, 5) + all().mid(6);
    // Recent indexes have to be checked against the list before a label is read: 99 lies past its
    // end and -1 before its start.
    QTest::newRow("unknown recent index is passed over") << "" << QList<int> { 99, -1 } << all();

    QTest::newRow("one word of a caption") << "para" << QList<int>() << QList<int> { 7 };
    QTest::newRow("letter case ignored") << "PaRa" << QList<int>() << QList<int> { 7 };
    QTest::newRow("letters out of order do not match") << "ypoc" << QList<int>() << QList<int>();
    QTest::newRow("nothing matches") << "zz" << QList<int>() << QList<int>();
    // Save As… and Save All match at two word starts and, at eight characters each, stay in table
    // order. Save has the letters side by side, Select All has six characters between them, and
    // the s of Close All stands inside a word.
    QTest::newRow("word starts beat a run inside a word") << "sa" << QList<int>() << QList<int> { 2, 3, 1, 6, 5 };
    QTest::newRow("whole caption first, then the longer ones") << "save" << QList<int>() << QList<int> { 1, 2, 3 };
    QTest::newRow("runs across words") << "sall" << QList<int>() << QList<int> { 3, 6, 5 };
    // "CSS › Comment" has 13 characters and "HTML › Comment" 14, so index 9 precedes index 8
    // against the table's order.
    QTest::newRow("equal scores: shorter label first") << "comment" << QList<int>() << QList<int> { 9, 8 };
    QTest::newRow("group and caption") << "html comment" << QList<int>() << QList<int> { 8 };
    // Labels 12 and 13 also hold an h and later a c, but that c is inside Strict, so the blank
    // rules them out.
    QTest::newRow("a blank makes the next letter start a word") << "h c" << QList<int>() << QList<int> { 8, 11 };
    QTest::newRow("a capital inside a word starts one") << "h i" << QList<int>() << QList<int> { 16 };
    QTest::newRow("a digit after letters starts a word") << "4 strict" << QList<int>() << QList<int> { 13 };
    // "<" does not begin a word, so the word-start rule after a blank must not apply to signs or
    // this label would be lost.
    QTest::newRow("signs typed after a blank match where they stand")
        << "if <= ie" << QList<int>() << QList<int> { 17 };
    QTest::newRow("template by its own words") << "xhtml strict" << QList<int>() << QList<int> { 12 };
    QTest::newRow("a caption's own start beats a letter of its group") << "cp" << QList<int>() << QList<int> { 15, 14 };
    // Index 8 was used last and still comes second: recent use counts when there is no filter.
    QTest::newRow("recent use does not reorder matches") << "comment" << QList<int> { 8 } << QList<int> { 9, 8 };
    // The longest label has 30 characters, so 40 letters cannot fit and the result must be empty.
    QTest::newRow("filter longer than every label") << QString(40, u'a') << QList<int>() << QList<int>();
}

void TestCommands::ranking()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, recent);
    QFETCH(QList<int>, expected);
    const QList<int> order = rankCommands(kLabels, filter, recent);
    // The labels are collected just for the failure message, since bare indexes would be hard to
    // read.
    QStringList shown;
    for (int i : order) {
        shown << kLabels.at(i);
    }
    QVERIFY2(order == expected, qPrintable(shown.join(" | ")));
}

// Scores against one another: what makes a match better.
void TestCommands::scores_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("better");
    QTest::addColumn<QString>("worse");
    QTest::newRow("word start over mid-word") << "a"
                                              << "Save All"
                                              << "Paste";
    QTest::newRow("run over scattered letters") << "cop"
                                                << "Copy"
                                                << "Color Tool › Paste";
    // Both labels match at word starts. Save Bar skips 4 characters between S and B, the other at
    // least 8, counted from the S of Somewhat.
    QTest::newRow("short gap over long gap") << "sb"
                                             << "Save Bar"
                                             << "Save Somewhat Bar";
    QTest::newRow("early over late") << "t"
                                     << "Table"
                                     << "HTML › Table";
    // "Tool" has no a, so the value for no match must lie below that of a real match.
    QTest::newRow("a match over none") << "tab"
                                       << "Table"
                                       << "Tool";
}

void TestCommands::scores()
{
    QFETCH(QString, filter);
    QFETCH(QString, better);
    QFETCH(QString, worse);
    const int a = matchScore(better, filter);
    const int b = matchScore(worse, filter);
    // A match must score 0 or more, while the worse label may be negative. Equal scores fail.
    QVERIFY2(a >= 0 && a > b, qPrintable(QString("%1 against %2").arg(a).arg(b)));
}

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_core_commands.moc"
