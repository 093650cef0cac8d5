#include "app/previewloader.h"

#include "app/previewpane/previewpane.h"
#include "platform/builtlibraries.h"
#include "platform/errors.h"
#include "platform/ownlibrary.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <unistd.h>

// Qt's context that every OpenGL context of the program shares. The browser engine needs it made
// before it is loaded; made at start-up (Qt::AA_ShareOpenGLContexts) it would cost every start the
// loading of OpenGL, so it is made here, on the preview's first use, before any window uses OpenGL.
void qt_gl_set_global_share_context(QOpenGLContext *context);
QOpenGLContext *qt_gl_global_share_context();

namespace
{
// The browser engine's renderers run in a sandbox, which refuses to start for the root user and
// ends the whole program when asked to; the user may turn the sandbox off for such a run.
void checkSandbox()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        throw OsError(QStringLiteral("The live preview cannot run as the root user: its renderer's sandbox "
                                     "refuses to start. Set QTWEBENGINE_DISABLE_SANDBOX=1 to run it without."));
    }
}

void shareOpenGl()
{
    if (qt_gl_global_share_context()) {
        return;
    }
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create()) {
        delete context;
        throw OsError(QStringLiteral("The live preview needs OpenGL, which this display does not offer."));
    }
    qt_gl_set_global_share_context(context);
}
}

PreviewPaneFactory *previewPaneFactory()
{
    static PreviewPaneFactory *factory = nullptr;
    if (factory) {
        return factory;
    }
    checkSandbox();
    shareOpenGl();
    // The library stays loaded for the rest of the run: the engine cannot be unloaded.
    QString error;
    factory = qobject_cast<PreviewPaneFactory *>(ownLibraryInstance(QStringLiteral(VELLUMARK_BUILT_PREVIEW),
        QStringLiteral(VELLUMARK_INSTALLED_PREVIEW), &error, LibraryLife::KeptLoaded));
    if (!factory) {
        throw OsError(QStringLiteral("The live preview could not be loaded: ") + error);
    }
    return factory;
}
