/*
 * Checks that a port held open by another process is reported with that process's name and pid,
 * and that the link refuses to open it until the process is gone. The test follows one port from
 * free to held and back to free.
 */
#include "../support/LinkTestSupport.h"

#include "link/LComm.h"
#include "link/PortHolders.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Another program that opens the port the plain way: no lock, no exclusive mode.
class HoldingChild {
public:
    explicit HoldingChild(const QString& path)
    {
        // The path arrives as $0, so the shell does not parse it as part of the command. The
        // second exec turns the shell itself into sleep, which keeps descriptor 3 and the pid that
        // QProcess knows.
        child.start(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("exec 3<>\"$0\"; exec sleep 30"), path });
    }
    ~HoldingChild()
    {
        child.kill();
        child.waitForFinished(3000);
    }
    qint64 Pid() const { return child.processId(); }
    void End()
    {
        child.kill();
        child.waitForFinished(3000);
    }

private:
    QProcess child;
};

TEST(PortHolders, PortOpenInAnotherProgramIsRefusedWithItsNameAndPid)
{
    PtyDevice device;
    ASSERT_TRUE(device.IsValid());
    // This process holds the pair itself; that is no other program.
    EXPECT_TRUE(PortHolders(device.SlavePath()).isEmpty());

    HoldingChild holder(device.SlavePath());
    // Starting the child does not wait for it to open the port, and until the second exec the
    // holder is still the shell.
    ASSERT_TRUE(SpinUntil(
        [&] {
            const QList<PortHolder> held = PortHolders(device.SlavePath());
            return held.size() == 1 && held[0].name == QLatin1String("sleep");
        },
        5000));
    EXPECT_EQ(PortHolders(device.SlavePath())[0].pid, holder.Pid());

    LinkRecorder recorder;
    LComm link(&recorder);
    EXPECT_FALSE(link.Open(device.SlavePath()));
    EXPECT_EQ(link.OpenFailure(),
        QStringLiteral("%1 is in use by another program: sleep (PID %2).")
            .arg(device.SlavePath())
            .arg(holder.Pid()));

    holder.End();
    EXPECT_TRUE(PortHolders(device.SlavePath()).isEmpty());
    EXPECT_TRUE(link.Open(device.SlavePath())) << link.OpenFailure().toStdString();
}

} // namespace
