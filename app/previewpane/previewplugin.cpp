// The preview library's entry: the factory of the live preview pane, which the program loads the
// first time the pane is shown.
#include "app/previewpane/previewpane.h"
#include "app/previewpane/previewscheme.h"
#include "app/previewpane/previewview.h"

#include <QLoggingCategory>
#include <QObject>

class PreviewPlugin : public QObject, public PreviewPaneFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PreviewPaneFactory_iid)
    Q_INTERFACES(PreviewPaneFactory)

public:
    PreviewPlugin()
    {
        // The scheme must be known before the engine's first page.
        registerPreviewScheme();
        // The engine's account of its set-up is not for the user's terminal.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    }

    PreviewPane *createPane(QWidget *parent) override { return new PreviewView(parent); }
};

#include "previewplugin.moc"
