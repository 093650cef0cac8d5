// The abbreviation engine's library: the official Emmet package (built in as a resource) run by
// Qt's JavaScript engine.
#include "platform/emmetengine.h"

#include <QFile>
#include <QJSEngine>
#include <QObject>

namespace
{
// Marks each place the expansion leaves for the user to fill in; never in a document.
const QChar kField(0x1);

// What the page around the package needs: the package is a CommonJS module, so it is given the
// module object it fills, and one call that finds the abbreviation and expands it.
const char kGlue[] = R"(
(function (emmet) {
    return function (line, column, type, syntax, newline, baseIndent) {
        var found = emmet.extract(line, column, { type: type, lookAhead: false });
        if (!found) {
            return null;
        }
        var text = emmet.default(found.abbreviation, { type: type, syntax: syntax, options: {
            'output.newline': newline,
            'output.baseIndent': baseIndent,
            'output.field': function (index, placeholder) { return '\u0001' + placeholder; }
        } });
        return { start: found.start, text: text };
    };
})
)";

// The engine with the package loaded and its expanding call, made when the library is loaded and
// kept while the application runs (the call goes before the engine it lives in).
class Expander
{
public:
    Expander()
    {
        QFile f(QStringLiteral(":/typing/emmet.cjs"));
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("The abbreviation engine is not built in");
            return;
        }
        const QString module
            = QStringLiteral("(function () { var module = { exports: {} }; var exports = module.exports;\n")
            + QString::fromUtf8(f.readAll()) + QStringLiteral("\nreturn module.exports; })()");
        const QJSValue emmet = engine.evaluate(module, QStringLiteral("emmet.cjs"));
        if (emmet.isError()) {
            error = emmet.toString();
            return;
        }
        expand = engine.evaluate(QString::fromUtf8(kGlue)).call({ emmet });
    }

    QJSEngine engine;
    QJSValue expand;
    QString error;
};

}

class EmmetPlugin : public QObject, public AbbreviationEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AbbreviationEngine_iid)
    Q_INTERFACES(AbbreviationEngine)

public:
    EmmetExpansion expand(const QString &line, int column, const EmmetOptions &options) override;

private:
    Expander m_engine;
};

EmmetExpansion EmmetPlugin::expand(const QString &line, int column, const EmmetOptions &options)
{
    EmmetExpansion out;
    const Expander *engine = &m_engine;
    QJSValue expand = engine->expand;
    if (!expand.isCallable()) {
        out.error = engine->error;
        return out;
    }
    const QJSValue result
        = expand.call({ line, column, options.stylesheet ? QStringLiteral("stylesheet") : QStringLiteral("markup"),
            options.syntax, options.newline, options.baseIndent });
    if (result.isError()) {
        out.error = result.property(QStringLiteral("message")).toString();
        return out;
    }
    if (!result.isObject()) {
        out.error = QStringLiteral("No abbreviation before the caret");
        return out;
    }
    QString text = result.property(QStringLiteral("text")).toString();
    out.start = result.property(QStringLiteral("start")).toInt();
    const qsizetype field = text.indexOf(kField);
    out.caret = field >= 0 ? static_cast<int>(field) : static_cast<int>(text.size());
    out.text = text.remove(kField);
    out.expanded = !out.text.isEmpty();
    if (!out.expanded) {
        out.error = QStringLiteral("The abbreviation expands to nothing");
    }
    return out;
}

#include "emmetplugin.moc"
