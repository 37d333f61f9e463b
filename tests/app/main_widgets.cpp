#include "app/app_setup.h"
#include "app/hartlyn_application.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testenv::PrepareProcess();
    // The Google map window's web engine: no sandbox (tests may run as root),
    // no GPU.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    THartlynApplication app(argc, argv);
    // The program's look and font, so that what the tests draw is what a
    // user sees; the error box records instead of waiting for a click.
    SetupFont(app);
    ApplyTheme(app);
    testenv::PrepareLocale();
    LoadQtTranslations(app);
    THartlynApplication::ShowError = [](const QString &message) { apptest::ErrorLog() << message; };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
