/*
 * Checks how port names are sorted and how named ports are merged into the system's own list. Both
 * tests rest on one order: by the number at the end, then by name, with unnumbered names last.
 */
#include "../support/LinkTestSupport.h"

#include "link/PortList.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
    QStringList given;
    QStringList ordered;
};

TEST(PortList, OrdersByTrailingNumberThenName)
{
    // In the second case ttyACM1 and ttyUSB1 tie on 1, so the name decides, while ttyS2 goes
    // before ttyS10 because 2 is less than 10.
    const std::vector<OrderCase> cases {
        { { "COM3", "COM1", "COM12" }, { "COM1", "COM3", "COM12" } },
        { { "/dev/ttyUSB1", "/dev/ttyS10", "/dev/ttyACM1", "/dev/ttyS2", "/dev/ttyUSB0" },
            { "/dev/ttyUSB0", "/dev/ttyACM1", "/dev/ttyUSB1", "/dev/ttyS2", "/dev/ttyS10" } },
        // Leading zeros and numbers too long for any integer type still compare by value.
        { { "/dev/x007", "/dev/y6", "/dev/z123456789012345678901234567890", "/dev/w8" },
            { "/dev/y6", "/dev/x007", "/dev/w8", "/dev/z123456789012345678901234567890" } },
        { { "/dev/serial", "COM2", "/dev/modem" }, { "COM2", "/dev/modem", "/dev/serial" } },
        { {}, {} },
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.given.join(u' ').toStdString());
        EXPECT_EQ(OrderPortNames(c.given), c.ordered);
    }
}

TEST(PortList, NamedPortsJoinTheSystemsOnceAndInOrder)
{
    PtyDevice device;
    ASSERT_TRUE(device.IsValid());
    const QString pty = device.SlavePath();
    const QStringList ports = ListPorts({ pty, pty, "ttyTUN77", "" });
    EXPECT_EQ(ports.count(pty), 1);
    EXPECT_EQ(ports.count("/dev/ttyTUN77"), 1);
    EXPECT_FALSE(ports.contains(QString()));
    // Sorting again must change nothing, which shows the list came back already in order.
    EXPECT_EQ(OrderPortNames(ports), ports);
}

} // namespace
