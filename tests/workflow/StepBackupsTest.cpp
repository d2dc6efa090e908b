/*
 * Checks when a unit's presets are backed up before a step that may overwrite them, and what the
 * backup consists of. A GuardedStep carries the reason text and, for a store, the slot it writes.
 * Needed weighs the step against the unit's stored flags, Keep writes only if that says so, and
 * Write writes regardless. The files go to a temporary folder, and List and Find read them back
 * with their notes. The time is passed in, so file names can be compared exactly.
 */
#include "workflow/StepBackups.h"

#include "WorkflowTestUnits.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kNoon(QDate(2026, 12, 31), QTime(12, 0, 0));
const BackupSource kSource { QStringLiteral("/dev/ttyUSB0"), QStringLiteral("V1.0"), {} };

// A file that can't be opened reads as empty, so a missing backup shows up as a mismatch with the
// expected bytes.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(StepBackups, NeededOnlyWhenTheStepLosesAStoredPreset)
{
    // A download or factory default touches every slot, so one stored preset is enough to need a
    // backup. A store touches its own slot alone: Store(4) loses nothing when just slot 3 is
    // filled, but does when slot 4 is filled too.
    const struct {
        std::initializer_list<int> stored;
        GuardedStep step;
        bool needed;
    } cases[] = {
        { {}, GuardedStep::Download(), false },
        { { 3 }, GuardedStep::Download(), true },
        { { 3 }, GuardedStep::FactoryDefault(), true },
        { { 3 }, GuardedStep::Store(4), false },
        { { 3, 4 }, GuardedStep::Store(4), true },
        { {}, GuardedStep::Store(4), false },
    };
    for (const auto& c : cases) {
        // A new unit for each case, so no slot content is carried over from the case before.
        LUnitControl unit;
        StoreSlots(unit, c.stored);
        EXPECT_EQ(StepBackups::Needed(unit, c.step), c.needed) << c.step.reason.toStdString();
    }
}

TEST(StepBackups, StepsNameTheirReason)
{
    EXPECT_EQ(GuardedStep::Download().reason, "download");
    EXPECT_EQ(GuardedStep::FactoryDefault().reason, "factory-default");
    // The index counts from 0 and the shown name from 1, so index 4 is U05.
    EXPECT_EQ(GuardedStep::Store(4).reason, "store U05");
    EXPECT_EQ(GuardedStep::Store(4).storeIndex, 4);
}

// The slots are taken from the unit directly; they must be what its unit file holds.
TEST(StepBackups, UserSlotsAreTheLinesOfTheUnitsFile)
{
    LUnitControl unit;
    StoreSlots(unit, { 0, 7, 15 });
    // A slot the unit reports stored keeps its bytes, even when foreign.
    UserSlot odd = StoredSlot(7);
    odd[0] = 42;
    unit.SetUserSlot(7, odd);
    // A slot not stored is filler, whatever was left in it.
    unit.SetUserSlot(2, StoredSlot(2));
    // Building the file and parsing it again gives the expected lines by a second route,
    // independent of UserSlotsOf.
    const UnitFileResult parsed = ParseUnitFile(BuildUnitFile(unit));
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(UserSlotsOf(unit), parsed.userSlots);
}

TEST(StepBackups, KeepWritesTheUnitFileAndANoteWithTheRoom)
{
    QTemporaryDir dir;
    LUnitControl unit;
    StoreSlots(unit, { 1, 4 });
    const StepBackups backups(dir.path());
    BackupSource source = kSource;
    source.room = QStringLiteral("Room 7");
    // Slot 4 is stored and about to be overwritten, which is what makes Keep write here.
    const KeptBackup kept = backups.Keep(unit, source, GuardedStep::Store(4), kNoon);
    ASSERT_TRUE(kept.problem.isEmpty()) << kept.problem.toStdString();
    // The name is the time, with dashes in place of the colons, followed by the last part of the
    // port path.
    EXPECT_EQ(kept.path, dir.filePath("2026-12-31T12-00-00-ttyUSB0.unt"));
    const ByteVector file = BuildUnitFile(unit);
    EXPECT_EQ(Read(kept.path),
        QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size())));
    // The slots as they were before the step are handed back too, so a caller need not read the
    // file again.
    ASSERT_TRUE(kept.before);
    EXPECT_EQ(*kept.before, UserSlotsOf(unit));

    const std::vector<BackupInfo> list = backups.List();
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].room, "Room 7");
    EXPECT_EQ(list[0].reason, "store U05");
    EXPECT_EQ(list[0].port, "/dev/ttyUSB0");
    EXPECT_TRUE(list[0].stored[1]);
    EXPECT_TRUE(list[0].stored[4]);
    ASSERT_TRUE(backups.Find(QStringLiteral("latest")));
    EXPECT_EQ(backups.Find(QStringLiteral("latest"))->path, kept.path);
}

TEST(StepBackups, KeepWritesNothingWhenNothingIsLost)
{
    QTemporaryDir dir;
    LUnitControl unit;
    StoreSlots(unit, { 1 });
    const StepBackups backups(dir.path());
    // Slot 4 is empty, so the store loses nothing. An empty path with an empty problem means that
    // no backup was needed; a failed write has an empty path and a problem text.
    const KeptBackup kept = backups.Keep(unit, kSource, GuardedStep::Store(4), kNoon);
    EXPECT_TRUE(kept.path.isEmpty());
    EXPECT_TRUE(kept.problem.isEmpty());
    EXPECT_FALSE(kept.before);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Write does not ask.
    EXPECT_FALSE(backups.Write(unit, kSource, GuardedStep::Store(4), kNoon).path.isEmpty());
}

TEST(StepBackups, AFailedWriteSaysWhyAndHoldsNothing)
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath("blocked");
    // A plain file stands where the backup folder should be, so no backup can be created below it.
    // ReplaceFile returns an empty text on success.
    ASSERT_TRUE(ReplaceFile(blocked, ByteVector { 'x' }).isEmpty());
    LUnitControl unit;
    StoreSlots(unit, { 0 });
    const KeptBackup kept
        = StepBackups(blocked).Keep(unit, kSource, GuardedStep::Download(), kNoon);
    EXPECT_TRUE(kept.path.isEmpty());
    EXPECT_FALSE(kept.problem.isEmpty());
    // No slots are handed back without a file, so a caller can't take the failed backup for one
    // that exists.
    EXPECT_FALSE(kept.before);
}

TEST(StepBackups, TheServicesStepsNameTheirReason)
{
    EXPECT_EQ(GuardedStep::Restore(QStringLiteral("2026-12-31T12-00-00-ttyUSB0.unt")).reason,
        "restore 2026-12-31T12-00-00-ttyUSB0.unt");
    // -1 means that the step is not limited to one slot.
    EXPECT_EQ(GuardedStep::Restore(QStringLiteral("x.unt")).storeIndex, -1);
    EXPECT_EQ(GuardedStep::Backup().reason, "backup");
    // A backup asked for is taken whenever anything is stored, as before a download.
    LUnitControl unit;
    EXPECT_FALSE(StepBackups::Needed(unit, GuardedStep::Backup()));
    StoreSlots(unit, { 9 });
    EXPECT_TRUE(StepBackups::Needed(unit, GuardedStep::Backup()));
    EXPECT_TRUE(StepBackups::Needed(unit, GuardedStep::Restore(QStringLiteral("x.unt"))));
}

TEST(StepBackups, AListOfOnePortLeavesTheOthersOut)
{
    QTemporaryDir dir;
    LUnitControl unit;
    StoreSlots(unit, { 0 });
    const StepBackups backups(dir.path());
    BackupSource other = kSource;
    other.port = QStringLiteral("/dev/ttyUSB1");
    // Another port whose file name part is the same must not count either.
    BackupSource alike = kSource;
    alike.port = QStringLiteral("/other/ttyUSB0");
    // The four backups get different times, from 60 seconds before noon to 60 after. Two ports
    // share the name part ttyUSB0, so equal times would give them equal file names.
    const QString first
        = backups.Write(unit, kSource, GuardedStep::Download(), kNoon.addSecs(-60)).path;
    ASSERT_FALSE(backups.Write(unit, other, GuardedStep::Download(), kNoon).path.isEmpty());
    ASSERT_FALSE(
        backups.Write(unit, alike, GuardedStep::Download(), kNoon.addSecs(30)).path.isEmpty());
    const QString last
        = backups.Write(unit, kSource, GuardedStep::Backup(), kNoon.addSecs(60)).path;
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(last.isEmpty());

    const std::vector<BackupInfo> mine = backups.List(kSource.port);
    // The file name can't tell /dev/ttyUSB0 from /other/ttyUSB0, so the filter has to go by the
    // full port kept with the backup. Of the three files ending in ttyUSB0, two belong to this
    // port, listed oldest first.
    ASSERT_EQ(mine.size(), 2U);
    EXPECT_EQ(mine[0].path, first);
    EXPECT_EQ(mine[1].path, last);
    EXPECT_EQ(mine[1].reason, "backup");
    EXPECT_EQ(backups.List(other.port).size(), 1U);
    EXPECT_TRUE(backups.List(QStringLiteral("/dev/ttyUSB9")).empty());
    // Without a port the list holds all four.
    EXPECT_EQ(backups.List().size(), 4U);
}
