/*
 * Sets the process environment before Qt starts and the locale after it, then runs GoogleTest.
 */
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testenv::PrepareProcess();
    QCoreApplication app(argc, argv);
    testenv::PrepareLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
