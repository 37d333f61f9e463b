// The program block: the application with its error box, the font, the
// screen locale, Qt's German texts, the theme, and the main window.

#include "app/app_setup.h"
#include "app/hartlyn_application.h"
#include "app/mainform.h"
#include "app/reader_options.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    if (const int answered = AnswerInfoOptions(argc, argv); answered >= 0)
        return answered;
    QuietWebEngineLogging();
    // The Google map window embeds a web engine, which needs this before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    THartlynApplication app(argc, argv);
    PrepareApplication(app);
    TMainForm form;
    form.show();
    return app.exec();
}
