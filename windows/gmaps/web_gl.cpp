#include "windows/gmaps/web_gl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's global share context, the one the web engine fills in unless one is
// there (exported by Qt GUI, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace gmaps {

void DeferWebEngineGl()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qt_gl_global_share_context() != nullptr)
        return;
    qt_gl_set_global_share_context(new QOpenGLContext);
    // Goes with the application object, as the web engine's own would.
    qAddPostRoutine([] {
        delete qt_gl_global_share_context();
        qt_gl_set_global_share_context(nullptr);
    });
}

void PrepareWebEngineGl()
{
    QOpenGLContext *context = qt_gl_global_share_context();
    if (context == nullptr || context->isValid())
        return;
    // Made before there was a screen; as the web engine makes its own.
    context->setScreen(QGuiApplication::primaryScreen());
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL (the offscreen platform) the web engine draws without
    // it, as it does when its own context fails.
    context->create();
}

} // namespace gmaps
