#include <QCoreApplication>

#include "PrivateDataHome.h"

#include <gtest/gtest.h>

// Core tests: timers and the link deliver through the main thread's event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    UsePrivateDataHome();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
