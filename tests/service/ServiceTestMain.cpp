#include "../support/PrivateDataHome.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// The response pictures need QtGui's application; no display is used.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    UsePrivateDataHome();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
