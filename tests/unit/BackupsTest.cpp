/*
 * Checks that backups of a unit's user presets get predictable names, are pruned port by port and
 * can be found again, and that a write that cannot finish leaves the older backups in place.
 * Hand-built unit file bytes go through WriteBackup into a temporary folder, and ListBackups and
 * FindBackup read the result back. The times all derive from one fixed noon, so the expected names
 * can be spelled out in full.
 */
#include "unit/Backups.h"

#include "../support/TestFiles.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kNoon(QDate(2026, 12, 31), QTime(12, 0, 0));

// Builds 16 mark bytes and one line per user preset, each ended by CR and LF: 16 + 16 * (222 + 2)
// = 3600 bytes. Only the line of storedSlot is marked as stored; a number past the last slot would
// leave every line empty.
ByteVector UnitBytes(std::uint8_t storedSlot)
{
    ByteVector bytes(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize);
    for (int k = 0; k < kUserPresetCount; ++k) {
        ByteVector line(kUserSlotSize, kUnitEmptyLineByte);
        if (k == storedSlot) {
            line.assign(kUserSlotSize, 0);
            line[0] = static_cast<std::uint8_t>(k + kFirstUserPreset);
            line[1] = kBlockStored;
        }
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back(13);
        bytes.push_back(10);
    }
    return bytes;
}

} // namespace

TEST(Backups, FileNamesKeepOnlyAPlainPortName)
{
    // A leading /dev/ is dropped and a deeper slash becomes an underscore, while the /tmp path
    // keeps just its last part. The space and both brackets become one underscore each, and a bare
    // ".." gets one in front.
    const struct {
        const char* port;
        const char* name;
    } cases[] = {
        { "/dev/ttyUSB0", "2026-12-31T12-00-00-ttyUSB0.unt" },
        { "/dev/pts/3", "2026-12-31T12-00-00-pts_3.unt" },
        { "/tmp/../etc/unit", "2026-12-31T12-00-00-unit.unt" },
        { "..", "2026-12-31T12-00-00-_...unt" },
        { "COM3 (USB)", "2026-12-31T12-00-00-COM3__USB_.unt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupFileName(kNoon, c.port), QString(c.name)) << c.port;
}

TEST(Backups, WrittenListedFoundAndLimited)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("a/backups");
    for (int i = 0; i < 5; ++i) {
        // Two in the same second get names of their own.
        const QDateTime time = kNoon.addSecs(i / 2);
        // i / 2 gives offsets of 0, 0, 1, 1 and 2 seconds. With a limit of 3, the fourth and fifth
        // writes each push out the oldest, so i = 2, 3 and 4 remain.
        const BackupResult r = WriteBackup(folder, UnitBytes(static_cast<std::uint8_t>(i)),
            "/dev/ttyUSB0", "4CHTUNSORA D010M", "download", time, 3);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(ReadAll(r.path).size(), 3600);
    }
    // Not one of ours: never listed, never removed.
    ASSERT_TRUE(WriteAll(folder + "/room.unt", "x"));
    // Another port's backup, older than all: the limit counts per port.
    ASSERT_TRUE(
        WriteBackup(folder, UnitBytes(0), "/dev/ttyUSB1", "v", "download", kNoon.addSecs(-60), 3)
            .ok);

    std::vector<BackupInfo> list = ListBackups(folder);
    ASSERT_EQ(list.size(), 4u) << "the oldest two of ttyUSB0 were removed";
    // The list runs from oldest to newest, so the backup from 11:59:00 comes first; erasing it
    // leaves the three of ttyUSB0.
    EXPECT_EQ(list[0].port, "/dev/ttyUSB1");
    list.erase(list.begin());
    EXPECT_EQ(list[0].name, "2026-12-31T12-00-01-ttyUSB0.unt");
    EXPECT_EQ(list[1].name, "2026-12-31T12-00-01_2-ttyUSB0.unt");
    EXPECT_EQ(list[2].name, "2026-12-31T12-00-02-ttyUSB0.unt");
    for (int i = 0; i < 3; ++i) {
        const BackupInfo& info = list[static_cast<std::size_t>(i)];
        EXPECT_TRUE(info.readable);
        EXPECT_EQ(info.port, "/dev/ttyUSB0");
        EXPECT_EQ(info.version, "4CHTUNSORA D010M");
        EXPECT_EQ(info.reason, "download");
        // Entry i was written with storedSlot i + 2, because the first two writes are gone.
        for (int k = 0; k < kUserPresetCount; ++k)
            EXPECT_EQ(info.stored[static_cast<std::size_t>(k)], k == i + 2) << i << " " << k;
    }
    EXPECT_FALSE(QFile::exists(folder + "/2026-12-31T12-00-00-ttyUSB0.unt.info"));
    EXPECT_TRUE(QFile::exists(folder + "/room.unt"));

    EXPECT_EQ(FindBackup(folder, "latest")->name, list[2].name);
    EXPECT_EQ(FindBackup(folder, "2026-12-31T12-00-01-ttyUSB0")->name, list[0].name);
    EXPECT_FALSE(FindBackup(folder, "room"));
    EXPECT_FALSE(FindBackup(dir.filePath("none"), "LATEST"));
}

TEST(Backups, AFailedWriteSaysWhyAndRemovesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("backups");
    ASSERT_TRUE(WriteBackup(folder, UnitBytes(0), "p", "v", "download", kNoon, 1).ok);
    // A file where the folder should be.
    ASSERT_TRUE(WriteAll(dir.filePath("blocked"), "x"));
    const BackupResult blocked
        = WriteBackup(dir.filePath("blocked/backups"), UnitBytes(0), "p", "v", "download", kNoon);
    EXPECT_FALSE(blocked.ok);
    EXPECT_TRUE(blocked.message.contains("blocked")) << blocked.message.toStdString();

    // A folder in the way of the new note: no half backup, and the old one
    // is not pruned for it.
    const QString next = folder + "/" + BackupFileName(kNoon.addSecs(1), "p");
    ASSERT_TRUE(QDir().mkpath(next + kBackupNoteSuffix));
    const std::vector<BackupInfo> before = ListBackups(folder);
    // With a limit of 1, a finished write would push out the noon backup, so finding it afterwards
    // shows that a failed write prunes nothing.
    const BackupResult failed
        = WriteBackup(folder, UnitBytes(0), "p", "v", "download", kNoon.addSecs(1), 1);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.startsWith("Cannot write the backup"))
        << failed.message.toStdString();
    EXPECT_FALSE(QFile::exists(next));
    ASSERT_EQ(ListBackups(folder).size(), 1u);
    EXPECT_EQ(ListBackups(folder)[0].path, before[0].path);
}
