// tunsora-cli doctor on ports that are fine, missing, no serial device, held
// by another program or without a unit.

#include "../support/CliProcess.h"
#include "../support/HeldPty.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The report line of one check of port.
QString CheckLine(const CliRun& run, const QString& port, const QString& check)
{
    for (const QString& line : run.out.split('\n')) {
        // The status column is nine characters wide: "PROBLEM" plus two spaces, or "ok" plus
        // seven. Skipping it lets one search find a check whether it passed or failed, and the
        // caller still gets the whole line with its status.
        if (line.mid(9).startsWith(port + ": " + check + " - "))
            return line;
    }
    // A null string marks a check the report doesn't mention. It fails a startsWith on expected
    // text and satisfies isEmpty, so callers can test for either.
    return QString();
}

TEST(CliDoctor, PathsThatAreNoPortSayWhy)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("ttyUSB7");
    struct Case {
        QString port;
        QString check;
        QString line;
    };
    // The directory appears twice because one run reports two failed checks for it. Each expected
    // line is only a prefix, so the last case, ending at "fix: ", leaves the advice itself open.
    const Case cases[] = {
        { missing, "exists",
            "PROBLEM  " + missing + ": exists - " + missing
                + ": No such file or directory; fix: plug the adapter in" },
        { dir.path(), "is a serial device",
            "PROBLEM  " + dir.path() + ": is a serial device - " + dir.path()
                + " is not a character device; fix: name the serial device itself" },
        { dir.path(), "opens read-write",
            "PROBLEM  " + dir.path() + ": opens read-write - Is a directory; fix: " },
    };
    for (const Case& c : cases) {
        const CliRun run = Cli({ "doctor", "--port", c.port });
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
        EXPECT_TRUE(CheckLine(run, c.port, c.check).startsWith(c.line)) << run.out.toStdString();
        // The leading newline ties the verdict to the start of a line.
        EXPECT_TRUE(run.out.contains("\nVerdict: no unit answered. First problem: " + c.port))
            << run.out.toStdString();
        EXPECT_TRUE(CheckLine(run, c.port, "unit answers").isEmpty())
            << "asked a port it cannot open";
    }
}

TEST(CliDoctor, HeldPortIsNamedWithItsHolderAndRefused)
{
    SimProcess sim;
    ASSERT_FALSE(sim.Port().isEmpty());
    const QString port = sim.Port();
    // This run is the baseline: with the same port passing here, the later refusal can only come
    // from the holder.
    const CliRun free = Cli({ "doctor", "--port", port });
    ASSERT_EQ(free.exitCode, 0) << free.out.toStdString();
    const QStringList okChecks { "exists", "is a serial device", "opens read-write",
        "this user may use it", "not held by another program", "lock file" };
    for (const QString& check : okChecks)
        EXPECT_TRUE(CheckLine(free, port, check).startsWith("ok ")) << check.toStdString();
    EXPECT_EQ(CheckLine(free, port, "unit answers"),
        "ok       " + port + ": unit answers - identified as 4CHTUNSORA D010M");
    EXPECT_TRUE(
        free.out.contains("\nVerdict: a unit answers on " + port + " (4CHTUNSORA D010M).\n"));

    // Another program has the port open: a child that only sleeps on it.
    QProcess holder;
    // The port becomes the child's standard input, which has to be set before start. As sleep
    // never reads it, the child holds the port without taking any of the unit's answers.
    holder.setStandardInputFile(port);
    holder.start("sleep", { "30" });
    ASSERT_TRUE(holder.waitForStarted(kProgramSafetyMs));
    // Read while the child runs, since QProcess reports 0 once it has ended.
    const qint64 holderPid = holder.processId();
    const CliRun held = Cli({ "doctor", "--port", port });
    holder.kill();
    holder.waitForFinished();
    // The second arg fills both %2 places: PID 4242 gives "(PID 4242)" and "kill 4242".
    EXPECT_EQ(CheckLine(held, port, "not held by another program"),
        QString("PROBLEM  %1: not held by another program - held by sleep (PID %2); fix: close "
                "that program, or end it: kill %2")
            .arg(port)
            .arg(holderPid))
        << held.out.toStdString();
    // Opened elsewhere, the port is refused rather than shared, and says by whom.
    EXPECT_EQ(held.exitCode, 2);
    EXPECT_TRUE(CheckLine(held, port, "unit answers").startsWith("PROBLEM "));
    EXPECT_TRUE(CheckLine(held, port, "unit answers").contains(QString("PID %1").arg(holderPid)))
        << held.out.toStdString();
}

TEST(CliDoctor, PortWithoutUnitFailsTheIdentifyExchange)
{
    int master = -1;
    int slave = -1;
    QString path;
    ASSERT_TRUE(OpenHeldPty(master, slave, path));
    ::close(slave); // only the master end stays here; nobody answers on it
    // The master has to stay open until this run returns, because the slave path stops working
    // once it is closed.
    const CliRun run = Cli({ "doctor", "--port", path });
    ::close(master);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(CheckLine(run, path, "opens read-write").startsWith("ok "));
    // This needs the slave closed before the run; otherwise the test process would itself hold the
    // port, as sleep does above.
    EXPECT_TRUE(CheckLine(run, path, "not held by another program").startsWith("ok "))
        << run.out.toStdString();
    EXPECT_TRUE(CheckLine(run, path, "unit answers")
                    .startsWith("PROBLEM  " + path + ": unit answers - no answer to the identify"))
        << run.out.toStdString();
    // Naming this check as the first problem also shows that no earlier one failed.
    EXPECT_TRUE(
        run.out.contains("Verdict: no unit answered. First problem: " + path + ": unit answers"));
}

} // namespace
