#include "link/NetworkPort.h"
#include "link/PortList.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkPort, ParsesDeviceServerAddresses)
{
    const struct {
        const char* name;
        NetworkPort::Kind kind;
        const char* host;
        int port;
        const char* room = "";
    } cases[] = {
        { "tcp://10.1.0.12:4001", NetworkPort::RawTcp, "10.1.0.12", 4001 },
        { "rfc2217://room12.ktv.lan:2217", NetworkPort::ComPortControl, "room12.ktv.lan", 2217 },
        { "RFC2217://127.0.0.1:65535", NetworkPort::ComPortControl, "127.0.0.1", 65535 },
        { "tcp://[::1]:4001", NetworkPort::RawTcp, "::1", 4001 },
        { "tcp://10.1.0.12:4001/", NetworkPort::RawTcp, "10.1.0.12", 4001 },
        // Not usable: no port, port out of range, extra parts, no host.
        { "tcp://10.1.0.12", NetworkPort::None, "", 0 },
        { "tcp://10.1.0.12:0", NetworkPort::None, "", 0 },
        { "tcp://10.1.0.12:70000", NetworkPort::None, "", 0 },
        { "tcp://user@10.1.0.12:4001", NetworkPort::None, "", 0 },
        { "tcp://10.1.0.12:4001/dev/ttyS0", NetworkPort::None, "", 0 },
        { "rfc2217://:4001", NetworkPort::None, "", 0 },
        // A room through the venue service: the room's name is decoded, and it is needed.
        { "tunsora://10.1.0.2:8750/Room%2012", NetworkPort::Service, "10.1.0.2", 8750, "Room 12" },
        { "TUNSORA://[::1]:8750/%E5%8C%85%E5%8E%A2", NetworkPort::Service, "::1", 8750,
            "\xe5\x8c\x85\xe5\x8e\xa2" },
        { "tunsora://10.1.0.2:8750/a%2Fb", NetworkPort::Service, "10.1.0.2", 8750, "a/b" },
        { "tunsora://10.1.0.2:8750/", NetworkPort::None, "", 0 },
        { "tunsora://10.1.0.2:8750", NetworkPort::None, "", 0 },
        { "tunsora://10.1.0.2/Room", NetworkPort::None, "", 0 },
        // A token has no place in the name: it would be in every log and history.
        { "tunsora://secret@10.1.0.2:8750/Room", NetworkPort::None, "", 0 },
        { "tunsora://10.1.0.2:8750/Room?token=secret", NetworkPort::None, "", 0 },
        // Not network names at all.
        { "/dev/ttyUSB0", NetworkPort::None, "", 0 },
        { "udp://10.1.0.12:4001", NetworkPort::None, "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const NetworkPort parsed = ParseNetworkPort(QString::fromLatin1(c.name), &error);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.host, QString::fromLatin1(c.host));
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.room, QString::fromUtf8(c.room));
        EXPECT_EQ(error.isEmpty(), c.kind != NetworkPort::None) << error.toStdString();
    }
    EXPECT_TRUE(IsNetworkPortName("tcp://10.1.0.12"));
    EXPECT_FALSE(IsNetworkPortName("/dev/tcp://x"));
}

TEST(PortDetails, DescriptionAndSerialNumberBesideThePath)
{
    const struct {
        const char* description;
        const char* serial;
        const char* shown;
    } cases[] = {
        { "USB-Serial Controller", "A10K3XYZ", "USB-Serial Controller, S/N A10K3XYZ" },
        { "FT232R USB UART ", "", "FT232R USB UART" },
        { "", "0001", "S/N 0001" },
        { "", " ", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(
            PortDetailsText(QString::fromLatin1(c.description), QString::fromLatin1(c.serial)),
            QString::fromLatin1(c.shown));
    }
    // A path the system does not list has nothing to add; a network port says what it is.
    EXPECT_EQ(DescribePorts(
                  { "/nonexistent/ttyTUN0", "tcp://10.1.0.12:4001", "rfc2217://10.1.0.12:4001" }),
        QStringList({ "", "device server, raw TCP", "device server, RFC 2217" }));
}

} // namespace
