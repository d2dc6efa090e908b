/*
 * Follows what counts as the open file, as unsaved work and as the unit's set while files are
 * opened and saved, presets are shown and the unit is read. A PresetWork is told of an event with
 * a record, and for a file also with its path and image. It is then asked whether a given record
 * is Modified and which file name fits a given image. The records differ in inAGain alone, so a
 * single number tells which one a result came from.
 */
#include "workflow/PresetWork.h"

#include <gtest/gtest.h>

namespace {

PresetRecord WithGain(std::uint8_t gain)
{
    PresetRecord record = DefaultPreset();
    record.inAGain = gain;
    return record;
}

const QString kPath = QStringLiteral("/rooms/ktv7.prs");

} // namespace

TEST(PresetWork, AnOpenedFileHeadsTheSetUntilItIsChanged)
{
    PresetWork work;
    const PresetRecord opened = WithGain(30);
    work.FileOpened(kPath, opened, ToPresetImage(opened));
    EXPECT_EQ(work.OpenFile(), kPath);
    EXPECT_TRUE(work.FromFile());
    EXPECT_FALSE(work.Modified(opened));
    EXPECT_EQ(work.FileNameOf(ToPresetImage(opened)), "ktv7.prs");

    const PresetRecord edited = WithGain(31);
    EXPECT_TRUE(work.Modified(edited));
    // The name goes with the content: the path is still open, but an image with gain 31 no longer
    // matches the one opened with 30.
    EXPECT_TRUE(work.FileNameOf(ToPresetImage(edited)).isEmpty());

    // Saved under another name: that file is open now, and nothing is unsaved.
    work.FileSaved(QStringLiteral("/rooms/ktv8.prs"), edited, ToPresetImage(edited));
    EXPECT_FALSE(work.Modified(edited));
    EXPECT_EQ(work.FileNameOf(ToPresetImage(edited)), "ktv8.prs");
}

TEST(PresetWork, APresetOfTheUnitIsSavedWorkOnlyWithoutAFile)
{
    const PresetRecord stored = WithGain(40);
    PresetWork withoutFile;
    withoutFile.PresetShown(stored);
    EXPECT_FALSE(withoutFile.Modified(stored));
    EXPECT_EQ(withoutFile.Sets().UnitSet().inAGain, 40);

    // With a file open, a store into the unit does not save the file.
    PresetWork withFile;
    const PresetRecord opened = WithGain(30);
    withFile.FileOpened(kPath, opened, ToPresetImage(opened));
    // The path stays open while FromFile turns false, so a later save still has its target.
    // Modified keeps comparing with the file's 30, not the stored 40.
    withFile.PresetShown(stored);
    EXPECT_FALSE(withFile.FromFile());
    EXPECT_TRUE(withFile.Modified(stored));
    EXPECT_EQ(withFile.OpenFile(), kPath);
    EXPECT_EQ(withFile.Sets().UnitSet().inAGain, 40);
}

TEST(PresetWork, AChangedReadOfTheUnitClosesTheFile)
{
    const PresetRecord opened = WithGain(30);
    const PresetRecord read = WithGain(50);
    PresetWork work;
    work.FileOpened(kPath, opened, ToPresetImage(opened));
    // False says the read brought nothing new, so the file stays open.
    work.UnitSetRead(opened, false);
    EXPECT_EQ(work.OpenFile(), kPath);
    EXPECT_EQ(work.Sets().UnitSet().inAGain, 30);

    // Leaves side A first, so that the check for A below shows that the changed read resets the
    // live side.
    work.Sets().Switch(opened); // B is live
    work.UnitSetRead(read, true);
    EXPECT_TRUE(work.OpenFile().isEmpty());
    EXPECT_TRUE(work.FileNameOf(ToPresetImage(opened)).isEmpty());
    EXPECT_FALSE(work.Modified(read));
    EXPECT_EQ(work.Sets().LiveSide(), CompareSide::A);
    EXPECT_EQ(work.Sets().UnitSet().inAGain, 50);
}

TEST(PresetWork, AStateTakenBeforeAnOpenPutsEverythingBack)
{
    PresetWork work;
    const PresetRecord first = WithGain(20);
    work.FileOpened(QStringLiteral("/rooms/a.prs"), first, ToPresetImage(first));
    const PresetWork::FileState before = work.State();
    const PresetRecord second = WithGain(60);
    work.FileOpened(kPath, second, ToPresetImage(second));
    work.Restore(before);
    EXPECT_EQ(work.OpenFile(), "/rooms/a.prs");
    EXPECT_FALSE(work.Modified(first));
    // The state brings back the saved content as well as the path: 20 is the reference again, so
    // 60 counts as a change.
    EXPECT_TRUE(work.Modified(second));
    EXPECT_EQ(work.FileNameOf(ToPresetImage(first)), "a.prs");

    // A default FileState stands for no open file.
    work.Restore(PresetWork::FileState {});
    EXPECT_TRUE(work.OpenFile().isEmpty());
    EXPECT_FALSE(work.FromFile());
}
