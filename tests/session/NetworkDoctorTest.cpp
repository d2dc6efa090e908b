/*
 * Runs the network checks against real sockets on this machine and compares the report line by
 * line. Failures come from a closed port, an unresolvable name and a name without a port;
 * successes come from a ser2net server on a pseudo-terminal. ExpectLines also pins the number of
 * lines, which shows at which step the checks stopped.
 */
#include "../support/HeldPty.h"
#include "../support/Ser2NetFixture.h"

#include "session/ConnectionDoctor.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kTimeoutMs = 3000;

std::string Show(const QList<DoctorLine>& lines)
{
    std::string text;
    for (const DoctorLine& line : lines)
        text += (line.ok ? "ok " : "problem ") + line.check.toStdString() + ": "
            + line.detail.toStdString() + " / " + line.fix.toStdString() + "\n";
    return text;
}

// Port 0 lets the system pick a free port. The probe stops listening when it is destroyed on
// return, so a later connection to that number is refused.
quint16 ClosedPort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// Both texts are substrings to look for, so an empty one matches anything and leaves that field
// unchecked.
struct Expected {
    const char* check;
    bool ok;
    const char* inDetail;
    const char* inFix;
};

void ExpectLines(const QList<DoctorLine>& lines, const std::vector<Expected>& expected)
{
    SCOPED_TRACE(Show(lines));
    // A wrong count ends this function before the loop could index past the end of lines.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DoctorLine& line = lines[static_cast<qsizetype>(i)];
        EXPECT_EQ(line.check, QLatin1String(expected[i].check));
        EXPECT_EQ(line.ok, expected[i].ok);
        EXPECT_TRUE(line.detail.contains(QLatin1String(expected[i].inDetail)));
        EXPECT_TRUE(line.fix.contains(QLatin1String(expected[i].inFix)));
    }
}

TEST(DoctorNetwork, PortNobodyListensOnIsAConnectionProblem)
{
    const quint16 port = ClosedPort();
    for (const char* scheme : { "tcp", "rfc2217" }) {
        SCOPED_TRACE(scheme);
        ExpectLines(DoctorNetworkChecks(
                        QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port),
                        kTimeoutMs),
            { { "name resolution", true, "127.0.0.1 is an address", "" },
                { "connection", false, "refused", "Nothing listens on port" } });
    }
}

TEST(DoctorNetwork, NamesThatLeadNowhere)
{
    // The .invalid domain is reserved and never resolves, so the report ends after its first line.
    ExpectLines(DoctorNetworkChecks(QStringLiteral("rfc2217://nosuch.invalid:4001"), kTimeoutMs),
        { { "name resolution", false, "nosuch.invalid", "IP address" } });
    ExpectLines(DoctorNetworkChecks(QStringLiteral("tcp://10.1.0.12"), kTimeoutMs),
        { { "port name", false, "tcp://10.1.0.12", "tcp://HOST:PORT" } });
    // A local device path is no network name and yields no lines at all.
    EXPECT_TRUE(DoctorNetworkChecks(QStringLiteral("/dev/ttyUSB0"), kTimeoutMs).isEmpty());
}

class DoctorSer2NetTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Ser2Net::Installed())
            GTEST_SKIP() << "ser2net is not installed";
        ASSERT_TRUE(OpenHeldPty(master, slaveHold, slavePath));
    }
    void TearDown() override
    {
        // TearDown runs even after a skip or a failed SetUp, so the descriptors start at -1 and
        // are closed only if they were opened.
        server.Stop();
        if (master >= 0)
            ::close(master);
        if (slaveHold >= 0)
            ::close(slaveHold);
    }

    int master = -1;
    int slaveHold = -1;
    QString slavePath;
    Ser2Net server;
};

TEST_F(DoctorSer2NetTest, ComPortControlNegotiationIsReported)
{
    QString error;
    ASSERT_TRUE(server.Start(slavePath, Ser2Net::Rfc2217, &error)) << error.toStdString();
    ExpectLines(DoctorNetworkChecks(server.PortName(), kTimeoutMs),
        { { "name resolution", true, "", "" }, { "connection", true, "connected to 127.0.0.1", "" },
            { "RFC 2217 negotiation", true, "line set to 9600 8N1", "" } });
}

// The same raw server is checked under two names. As rfc2217 it connects but fails the
// negotiation, and the fix offers the tcp name; as tcp it passes, and its ok line still carries
// text in fix, here the 9600 baud setting.
TEST_F(DoctorSer2NetTest, RawPortNamedAsComPortControlIsAProblemWithTheFix)
{
    QString error;
    ASSERT_TRUE(server.Start(slavePath, Ser2Net::Raw, &error)) << error.toStdString();
    const QString rfc = QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.Port());
    ExpectLines(DoctorNetworkChecks(rfc, 1500),
        { { "name resolution", true, "", "" }, { "connection", true, "", "" },
            { "RFC 2217 negotiation", false, "did not take up COM port control",
                "tcp://127.0.0.1:" } });
    // Named as what it is, it is fine; the line is the server's own.
    ExpectLines(DoctorNetworkChecks(server.PortName(), kTimeoutMs),
        { { "name resolution", true, "", "" }, { "connection", true, "", "" },
            { "line settings", true, "raw TCP", "9600 baud" } });
}

} // namespace
