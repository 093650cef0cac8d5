#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A regular expression of the find bar, in the syntax the README lists (the editor component's
// POSIX form: one line at a time, no alternation, no counted repeat, repeats of one character or
// set), checked and written out for the matching library (PCRE2 over bytes, one line as the
// subject). A word character is a letter or digit of ASCII, `_`, or any byte from 0x80 on, as the
// editor tells words. Unless case must match, ASCII letters match in either case: the pattern says
// so itself (the library's own folding would search a long line again for each match).
struct RegexSyntax {
    // The library's pattern; empty when the expression is invalid.
    QByteArray pattern;
    // Why the expression is invalid ("( is not closed"); empty when it is valid.
    QString error;
    // How many groups `(` `)` the expression holds.
    int groups = 0;
    bool isValid() const { return error.isEmpty(); }
};

RegexSyntax translateRegex(QByteArrayView expression, bool matchCase);

// What the find bar says of an invalid expression.
QString invalidRegexText(const QString &error);
