#include "tests/support/test_env.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests, the web engine among them: offscreen, no sandbox (the tests
// may run as root) and no GPU.
int main(int argc, char **argv)
{
    testenv::PrepareProcess();
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testenv::PrepareLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
