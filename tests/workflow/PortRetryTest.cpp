#include "../support/SpinEvents.h"

#include "workflow/PortRetry.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A loopback port nothing listens on, until the test opens it again.
quint16 ClosedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

} // namespace

TEST(PortRetry, ADeviceServerThatAnswersIsTriedAtOnceNotAtTheNextInterval)
{
    const quint16 port = ClosedPort();
    ASSERT_NE(port, 0);
    int tries = 0;
    int back = 0;
    PortRetry* self = nullptr;
    PortRetry retry([&] {
        ++tries;
        if (self->PortIsBack())
            ++back;
    });
    self = &retry;
    // No tick comes while the test runs: only the probe's answer brings a try.
    retry.SetInterval(600000);
    retry.Start(QString("tcp://127.0.0.1:%1").arg(port));
    EXPECT_TRUE(retry.Pending());

    EXPECT_FALSE(retry.PortIsBack()); // the probe goes out; nothing listens
    SpinFor(200);
    EXPECT_EQ(tries, 0);

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    EXPECT_FALSE(retry.PortIsBack()); // asked again; the answer comes later
    ASSERT_TRUE(SpinUntil([&] { return back == 1; }, 10000));
    EXPECT_EQ(tries, 1);
    // Taken once: the next look asks the server again.
    EXPECT_FALSE(retry.PortIsBack());
    retry.Stop();
}

TEST(PortRetry, StoppedItForgetsThePortAndAProbeUnderWay)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int tries = 0;
    PortRetry retry([&] { ++tries; });
    retry.SetInterval(600000);
    retry.Start(QString("tcp://127.0.0.1:%1").arg(server.serverPort()));
    EXPECT_FALSE(retry.PortIsBack());
    retry.Stop();
    EXPECT_FALSE(retry.Pending());
    EXPECT_TRUE(retry.Port().isEmpty());
    SpinFor(300);
    EXPECT_EQ(tries, 0);

    // An empty port is never tried.
    retry.Start(QString());
    EXPECT_FALSE(retry.Pending());
}

TEST(PortRetry, ALocalPortIsBackWhenItsDeviceIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString device = dir.filePath("ttyUSB0");
    PortRetry retry([] {});
    retry.Start(device);
    EXPECT_FALSE(retry.PortIsBack());
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(retry.PortIsBack());
    retry.Stop();
}
