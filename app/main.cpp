// The program block: the application with its error box, the font, the
// screen locale, Qt's German texts, the theme, and the main window.

#include "app/app_setup.h"
#include "app/hartlyn_application.h"
#include "app/mainform.h"

int main(int argc, char **argv)
{
    THartlynApplication app(argc, argv);
    PrepareApplication(app);
    TMainForm form;
    form.show();
    return app.exec();
}
