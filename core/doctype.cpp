/*
 * Reads the document type declaration at the top of a text, picks the way of checking that fits
 * it, and words the line that reports the check. findDoctype steps over the prologue, then takes
 * the root name, keyword and identifiers in order through a Reader. planValidation stores that
 * result in a plan, and checkDescription joins the plan with a summary of the check. No state is
 * kept between calls, so the plan carries the declaration along.
 */
#include "core/doctype.h"

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool hasAt(QByteArrayView text, qsizetype at, QByteArrayView word, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    // The size test comes first because sliced() needs a range inside the text; `at` itself must
    // lie between 0 and the text's size.
    return text.size() - at >= word.size() && text.sliced(at, word.size()).compare(word, cs) == 0;
}

bool containsNoCase(QByteArrayView text, QByteArrayView word)
{
    return text.toByteArray().toLower().contains(word.toByteArray().toLower());
}

// "<!DOCTYPE html>", in any letter case, or its form for XML tools ("about:legacy-compat").
bool declaresHtml5(const Doctype &d)
{
    // A public identifier rules HTML5 out even when the root is html, so XHTML declarations that
    // have one fail here. Only the root ignores letter case; the system identifier must match
    // exactly.
    return d.present && d.publicId.isEmpty() && d.root.compare("html", Qt::CaseInsensitive) == 0
        && (d.systemId.isEmpty() || d.systemId == "about:legacy-compat");
}

// Reads the document's text from `at`, one piece after another.
class Reader
{
public:
    Reader(QByteArrayView text, qsizetype at)
        : m_text(text)
        , m_at(at)
    {
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && isBlank(m_text[m_at])) {
            ++m_at;
        }
    }

    // A run up to a blank, ">" or "[" (the root name, PUBLIC, SYSTEM).
    QByteArray word()
    {
        skipBlanks();
        const qsizetype from = m_at;
        // Stops in front of ">" or "[" without consuming it, so a further call there returns an
        // empty text: "<!DOCTYPE html>" gives the root html and then an empty keyword.
        while (m_at < m_text.size() && !isBlank(m_text[m_at]) && m_text[m_at] != '>' && m_text[m_at] != '[') {
            ++m_at;
        }
        return m_text.sliced(from, m_at - from).toByteArray();
    }

    // A text in double or single quotes, without them; empty when none comes next. An unclosed
    // quote runs to the end of the text.
    QByteArray quoted()
    {
        skipBlanks();
        if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\'')) {
            return QByteArray();
        }
        const char quote = m_text[m_at++];
        qsizetype end = m_text.indexOf(quote, m_at);
        if (end < 0) {
            end = m_text.size();
        }
        const QByteArray value = m_text.sliced(m_at, end - m_at).toByteArray();
        // An unclosed quote leaves `end` at the text's size; the limit keeps m_at from passing it,
        // which later slices rely on.
        m_at = qMin(end + 1, m_text.size());
        return value;
    }

private:
    QByteArrayView m_text;
    qsizetype m_at;
};

// Where the first markup after the blanks, XML declaration, processing instructions and comments
// at the top starts; -1 when one of those is not closed.
qsizetype prologueEnd(QByteArrayView bytes)
{
    qsizetype at = hasAt(bytes, 0, "\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (at < bytes.size() && isBlank(bytes[at])) {
            ++at;
        }
        QByteArrayView close;
        if (hasAt(bytes, at, "<!--")) {
            close = "-->";
        } else if (hasAt(bytes, at, "<?")) {
            close = "?>";
        } else {
            return at;
        }
        // Searching from two bytes in lets "<!-->" close itself, as its "-->" starts at `at` + 2,
        // while in "<?>" the opening question mark cannot also serve as the closing one.
        const qsizetype end = bytes.indexOf(close, at + 2);
        if (end < 0) {
            return -1;
        }
        at = end + close.size();
    }
}
} // namespace

Doctype findDoctype(QByteArrayView bytes)
{
    const qsizetype at = prologueEnd(bytes);
    // The negative case must be tested first, since hasAt would otherwise slice at -1.
    if (at < 0 || !hasAt(bytes, at, "<!DOCTYPE", Qt::CaseInsensitive)) {
        return Doctype();
    }
    Reader reader(bytes, at + 9);
    Doctype doctype;
    doctype.present = true;
    doctype.root = reader.word();
    const QByteArray keyword = reader.word().toUpper();
    if (keyword == "PUBLIC") {
        // When no quote follows, quoted() skips only blanks and returns an empty text, so a lone
        // public identifier leaves systemId empty.
        doctype.publicId = reader.quoted();
        doctype.systemId = reader.quoted();
    } else if (keyword == "SYSTEM") {
        doctype.systemId = reader.quoted();
    }
    return doctype;
}

ValidationPlan planValidation(QByteArrayView bytes, const QString &syntax)
{
    ValidationPlan plan;
    plan.syntax = syntax;
    // PHP and CSS return before any declaration is looked for, so their plan's doctype stays not
    // present.
    if (syntax == QLatin1String("php") || syntax == QLatin1String("css")) {
        plan.method = syntax == QLatin1String("php") ? ValidationMethod::Php : ValidationMethod::Css;
        return plan;
    }
    plan.doctype = findDoctype(bytes);
    // A document without a declaration counts as HTML5. Of the others, "-//W3C//DTD HTML 4.01//EN"
    // goes to Tidy's rules, while "-//W3C//DTD XHTML 1.0 Strict//EN" does not contain "//DTD HTML
    // " and goes to the DTD check.
    if (!plan.doctype.present || declaresHtml5(plan.doctype)) {
        plan.method = ValidationMethod::Html5;
    } else if (containsNoCase(plan.doctype.publicId, "//DTD HTML ")) {
        plan.method = ValidationMethod::TidyRules;
    } else {
        plan.method = ValidationMethod::XmlDtd;
    }
    return plan;
}

QString doctypeLabel(const Doctype &doctype)
{
    if (declaresHtml5(doctype)) {
        return QStringLiteral("HTML5");
    }
    if (!doctype.publicId.isEmpty()) {
        const qsizetype dtd = doctype.publicId.indexOf("//DTD ");
        if (dtd >= 0) {
            // In "-//W3C//DTD XHTML 1.0 Strict//EN" the marker is at 6, so the name runs from 12
            // to 28 and mid() takes 16 bytes. Without a closing "//" the length -1 takes the rest.
            const qsizetype from = dtd + 6;
            const qsizetype end = doctype.publicId.indexOf("//", from);
            return QString::fromUtf8(doctype.publicId.mid(from, end < 0 ? -1 : end - from));
        }
        return QString::fromUtf8(doctype.publicId);
    }
    return QString::fromUtf8(doctype.systemId.isEmpty() ? doctype.root : doctype.systemId);
}

namespace
{
QString html5Description(const ValidationPlan &plan, const CheckSummary &summary)
{
    const QString by
        = summary.checker == Checker::Nu ? QStringLiteral("the Nu Html Checker") : QStringLiteral("HTML Tidy");
    QString text = plan.doctype.present ? QStringLiteral("HTML5, checked by %1").arg(by)
                                        : QStringLiteral("No document type declared: checked as HTML5 by %1").arg(by);
    if (summary.missing.isEmpty()) {
        return text + u'.';
    }
    return text + QStringLiteral(" (%1).").arg(summary.missing);
}

QString xmlDescription(const ValidationPlan &plan, bool dtdFound)
{
    const QString label = doctypeLabel(plan.doctype);
    return dtdFound
        ? QStringLiteral("%1, validated against its DTD by libxml2.").arg(label)
        : QStringLiteral("%1: its DTD is not available offline, so libxml2 checks well-formedness only.").arg(label);
}
} // namespace

QString checkDescription(const ValidationPlan &plan, const CheckSummary &summary)
{
    switch (plan.method) {
    case ValidationMethod::Html5:
        return html5Description(plan, summary);
    case ValidationMethod::TidyRules:
        return QStringLiteral("%1, checked by HTML Tidy's own rules for it, not against its DTD.")
            .arg(doctypeLabel(plan.doctype));
    case ValidationMethod::XmlDtd:
        return xmlDescription(plan, summary.dtdFound);
    case ValidationMethod::Css:
        return summary.checker == Checker::Nu ? QStringLiteral("CSS, checked by the Nu Html Checker.")
                                              : QStringLiteral("CSS not checked: %1.").arg(summary.missing);
    case ValidationMethod::Php:
        // Leaves the switch for the return below, so the function ends in a return whatever the
        // method's value.
        break;
    }
    return summary.checker == Checker::Php ? QStringLiteral("PHP, syntax checked by php -l.")
                                           : QStringLiteral("PHP not checked: %1.").arg(summary.missing);
}
