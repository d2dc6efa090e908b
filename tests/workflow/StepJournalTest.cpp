/*
 * Checks the record that stays on disk while a download or factory default is under way, so that
 * an interrupted step can be found later. A Begin call writes the record for a port,
 * FollowDownload moves its position on as presets are passed, and End removes it. Unfinished
 * returns the record as long as it exists. Calls that write return a problem text, which is empty
 * when nothing went wrong.
 */
#include "workflow/StepJournal.h"

#include "WorkflowTestUnits.h"
#include "unit/Backups.h"
#include "unit/PresetFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPort = QStringLiteral("/dev/ttyUSB0");

// The lines are first filled with the empty-line byte, because a zeroed line would not count as an
// empty slot.
UnitSlots FileWith(std::initializer_list<int> stored)
{
    UnitSlots file {};
    for (UserSlot& line : file)
        line.fill(kUnitEmptyLineByte);
    for (const int k : stored)
        file[static_cast<std::size_t>(k)] = StoredSlot(k);
    return file;
}

} // namespace

TEST(StepJournal, ADownloadIsFollowedToItsEnd)
{
    QTemporaryDir dir;
    StepJournal journal(dir.path());
    ASSERT_TRUE(
        journal.BeginDownload(kPort, FileWith({ 2, 5 }), "/b/backup.unt", "/f/room.unt").isEmpty());
    EXPECT_TRUE(journal.Active());
    std::optional<StepRecord> record = journal.Unfinished(kPort);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->step, "download");
    // The position starts at the first stored line, not at the first slot: index 2 is U03.
    EXPECT_EQ(record->at, "U03");
    EXPECT_EQ(record->backup, "/b/backup.unt");
    EXPECT_EQ(record->source, "/f/room.unt");

    // Past U03 the next stored line is U06; past that nothing is left to say.
    EXPECT_TRUE(journal.FollowDownload(kFirstUserPreset + 3).isEmpty());
    EXPECT_EQ(journal.Unfinished(kPort)->at, "U06");
    // Index 9 lies past the last stored line, so the record keeps U06 until End removes it.
    journal.FollowDownload(kFirstUserPreset + 9);
    EXPECT_EQ(journal.Unfinished(kPort)->at, "U06");

    journal.End();
    EXPECT_FALSE(journal.Active());
    EXPECT_FALSE(journal.Unfinished(kPort));
}

TEST(StepJournal, AFileTheSessionRefusesIsNotRecorded)
{
    QTemporaryDir dir;
    StepJournal journal(dir.path());
    UnitSlots foreign = FileWith({ 2 });
    foreign[2][0] = kFirstUserPreset + 7; // the line of another slot
    const UnitSlots cases[] = { FileWith({}), foreign };
    for (const UnitSlots& file : cases) {
        // An empty return does not prove that a record was begun. A file with no stored line, or
        // with a line numbered for another slot, leaves the journal inactive without a problem
        // text, so Active has to be asked.
        EXPECT_TRUE(journal.BeginDownload(kPort, file, QString(), QString()).isEmpty());
        EXPECT_FALSE(journal.Active());
        // Following without a begun record does nothing and is no problem, so a caller need not
        // check first.
        EXPECT_TRUE(journal.FollowDownload(kFirstUserPreset).isEmpty());
        EXPECT_FALSE(journal.Unfinished(kPort));
    }
}

TEST(StepJournal, AFactoryDefaultIsRecordedWithoutAPreset)
{
    QTemporaryDir dir;
    StepJournal journal(dir.path());
    ASSERT_TRUE(journal.BeginFactoryDefault(kPort, "/b/backup.unt").isEmpty());
    // Nothing to follow: the unit resets in one step.
    EXPECT_TRUE(journal.FollowDownload(kFirstUserPreset + 3).isEmpty());
    const std::optional<StepRecord> record = journal.Unfinished(kPort);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->step, "factory-default");
    // A reset has no position to resume from, so the backup path is what the record has to offer.
    EXPECT_TRUE(record->at.isEmpty());
    EXPECT_EQ(record->backup, "/b/backup.unt");
}

TEST(StepJournal, AnUnwritableFolderIsAProblemAndNoRecord)
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath("blocked");
    QFile file(blocked);
    // A plain file takes the place of the folder, so the record can't be written into it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    StepJournal journal(blocked);
    EXPECT_FALSE(journal.BeginDownload(kPort, FileWith({ 0 }), QString(), QString()).isEmpty());
    EXPECT_FALSE(journal.Active());
}

TEST(StepJournal, RecordsBesideBackupsAreKeptInTheirSiblingFolder)
{
    // The record folder replaces the last part of the backup path, with or without a slash at the
    // end. An empty path gives the default record folder, as the default backup folder does.
    const struct {
        QString backups;
        QString records;
    } cases[] = {
        { BackupFolder(), StepRecordFolder() },
        { QStringLiteral("/srv/state/backups"), QStringLiteral("/srv/state/unfinished") },
        { QStringLiteral("/srv/state/backups/"), QStringLiteral("/srv/state/unfinished") },
        { QString(), StepRecordFolder() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepRecordFolderBeside(c.backups), c.records) << c.backups.toStdString();

    // A journal given that folder writes its record there.
    QTemporaryDir dir;
    StepJournal journal(StepRecordFolderBeside(dir.filePath("backups")));
    ASSERT_TRUE(journal.BeginDownload(kPort, FileWith({ 0 }), {}, {}).isEmpty());
    // Reads the folder directly instead of asking the journal, which shows that the record is
    // really on disk there and that End deletes it.
    EXPECT_TRUE(ReadStepRecord(dir.filePath("unfinished"), kPort));
    journal.End();
    EXPECT_FALSE(ReadStepRecord(dir.filePath("unfinished"), kPort));
}
