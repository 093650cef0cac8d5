/*
 * Two independent readers turn checker output into Problem lists, one by walking a JSON tree, the
 * other by matching lines of text. They share no state and keep the order of their input. Only the
 * JSON reader can say that its input was no report; the text reader returns an empty list for
 * output it does not recognise.
 */
#include "core/checkerreports.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace
{
Severity nuSeverity(const QJsonObject &message)
{
    // A missing type reads as an empty string and so counts as an error, as does an unknown one.
    const QString type = message.value(QLatin1String("type")).toString();
    if (type != QLatin1String("info")) {
        return Severity::Error;
    }
    return message.value(QLatin1String("subType")).toString() == QLatin1String("warning") ? Severity::Warning
                                                                                          : Severity::Info;
}

// The first of the two numbers the message has, 0 when it has neither.
qint64 firstOf(const QJsonObject &message, QLatin1String first, QLatin1String last)
{
    // Presence alone decides: a first key holding no whole number gives 0, without trying the
    // last.
    const QJsonValue value = message.contains(first) ? message.value(first) : message.value(last);
    return value.toInteger(0);
}
} // namespace

std::optional<QList<Problem>> parseNuReport(QByteArrayView json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    const QJsonValue messages = document.object().value(QLatin1String("messages"));
    // An empty messages array passes and gives an empty list, which callers can tell from nullopt.
    if (error.error != QJsonParseError::NoError || !messages.isArray()) {
        return std::nullopt;
    }
    QList<Problem> problems;
    for (const QJsonValue &value : messages.toArray()) {
        const QJsonObject message = value.toObject();
        Problem problem;
        problem.line = std::max<qint64>(1, firstOf(message, QLatin1String("firstLine"), QLatin1String("lastLine")));
        problem.column = firstOf(message, QLatin1String("firstColumn"), QLatin1String("lastColumn"));
        problem.severity = nuSeverity(message);
        problem.message = message.value(QLatin1String("message")).toString();
        problem.extract = message.value(QLatin1String("extract")).toString();
        problems << problem;
    }
    return problems;
}

QList<Problem> parsePhpLint(QByteArrayView output)
{
    static const QRegularExpression kMessage(
        QStringLiteral("^(?:PHP )?([A-Za-z ]+?): +(.*) in Standard input code on line (\\d+)$"),
        QRegularExpression::MultilineOption);
    QList<Problem> problems;
    const QString text = QString::fromUtf8(output);
    for (auto it = kMessage.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString kind = match.captured(1);
        const bool warning = kind == QLatin1String("Warning") || kind == QLatin1String("Deprecated")
            || kind == QLatin1String("Notice");
        problems << Problem { match.captured(3).toLongLong(), 0, warning ? Severity::Warning : Severity::Error,
            kind + QStringLiteral(": ") + match.captured(2) };
    }
    return problems;
}
