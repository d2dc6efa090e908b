#include <QCoreApplication>

#include <gtest/gtest.h>

// The link hands frames to the thread that owns it through that thread's event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
