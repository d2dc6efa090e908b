#include "unit/StepRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kNoon(QDate(2026, 12, 31), QTime(12, 0, 5));

} // namespace

// What the user reads, and the command that puts the unit back.
TEST(StepRecords, SentenceAndRestoreByStepAndBackup)
{
    const QString backup = "/data/tunsora/backups/2026-12-31T12-00-00-ttyUSB0.unt";
    const struct {
        StepRecord record;
        const char* sentence;
        const char* restore;
    } cases[] = {
        { { "/dev/ttyUSB0", "download", kNoon, "U06", backup, "/rooms/a.unt" },
            "The last download to this unit was interrupted at U06 (2026-12-31 12:00:05); the "
            "backup 2026-12-31T12-00-00-ttyUSB0.unt holds what the unit had before.",
            "tunsora-cli download --backup 2026-12-31T12-00-00-ttyUSB0.unt --port /dev/ttyUSB0" },
        { { "rfc2217://10.1.0.12:4001", "download", kNoon, "U01", "", "/my rooms/a.unt" },
            "The last download to this unit was interrupted at U01 (2026-12-31 12:00:05); no "
            "backup was taken before it.",
            "tunsora-cli download '/my rooms/a.unt' --port rfc2217://10.1.0.12:4001" },
        { { "/dev/ttyS0", "factory-default", kNoon, "", backup, "" },
            "The last factory default of this unit was interrupted (2026-12-31 12:00:05); the "
            "backup 2026-12-31T12-00-00-ttyUSB0.unt holds what the unit had before.",
            "tunsora-cli download --backup 2026-12-31T12-00-00-ttyUSB0.unt --port /dev/ttyS0" },
        { { "/dev/ttyS0", "factory-default", kNoon, "", "", "" },
            "The last factory default of this unit was interrupted (2026-12-31 12:00:05); no "
            "backup was taken before it.",
            "tunsora-cli factory-default --yes --port /dev/ttyS0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(InterruptedStepText(c.record), QString(c.sentence));
        EXPECT_EQ(RestoreCommand(c.record), QString(c.restore));
    }
}

// Written before the step, moved on with it, gone when it ends well; a port
// of its own for each, however alike their names.
TEST(StepRecords, RecorderKeepsOneRecordPerPortUntilTheEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("unfinished");
    StepRecorder tcp(folder);
    ASSERT_EQ(tcp.Begin("tcp://10.0.0.5:4001", "download", "first.unt", "a.unt", "U01"), "");
    StepRecorder rfc(folder);
    ASSERT_EQ(rfc.Begin("rfc2217://10.0.0.5:4001", "factory-default", "", "", ""), "");
    ASSERT_EQ(tcp.Advance("U09"), "");

    std::optional<StepRecord> read = ReadStepRecord(folder, "tcp://10.0.0.5:4001");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at, "U09");
    EXPECT_EQ(read->backup, "first.unt");
    EXPECT_EQ(read->source, "a.unt");
    EXPECT_TRUE(read->time.isValid());
    ASSERT_TRUE(ReadStepRecord(folder, "rfc2217://10.0.0.5:4001"));
    EXPECT_EQ(ReadStepRecord(folder, "rfc2217://10.0.0.5:4001")->step, "factory-default");
    EXPECT_FALSE(ReadStepRecord(folder, "/dev/ttyUSB0"));

    // Cut short again: the first backup still holds what the unit had; the
    // one taken now holds only what the first step left.
    StepRecorder again(folder);
    ASSERT_EQ(again.Begin("tcp://10.0.0.5:4001", "download", "second.unt", "a.unt", "U01"), "");
    EXPECT_EQ(ReadStepRecord(folder, "tcp://10.0.0.5:4001")->backup, "first.unt");
    again.End();
    EXPECT_FALSE(ReadStepRecord(folder, "tcp://10.0.0.5:4001"));
    EXPECT_TRUE(ReadStepRecord(folder, "rfc2217://10.0.0.5:4001"));
    // Nothing but the records and no temporary left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A symlink and the device it leads to are one unit.
TEST(StepRecords, ALinkAndItsDeviceShareTheRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString device = dir.filePath("ttyUSB0");
    const QString link = dir.filePath("by-id-usb-FTDI");
    QFile node(device);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    ASSERT_TRUE(QFile::link(device, link));
    StepRecorder record(dir.filePath("unfinished"));
    ASSERT_EQ(record.Begin(link, "download", "", "a.unt", "U03"), "");
    const std::optional<StepRecord> read = ReadStepRecord(dir.filePath("unfinished"), device);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->port, link);
}
