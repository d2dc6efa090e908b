/*
 * Checks the comparison of what was sent to a unit with what the unit holds afterwards. An
 * expectation is set with ExpectDownload or ExpectApply, and Check then compares it with the unit
 * and returns the differences. The units are filled in memory, so a value that was not kept is
 * played by giving the unit and the expectation different content.
 */
#include "workflow/ReadBack.h"

#include "WorkflowTestUnits.h"

#include <gtest/gtest.h>

namespace {

// The stored flag decides, not the bytes: a slot that is not stored becomes a line of filler, as
// in a unit file.
UnitSlots SlotsOf(const LUnitControl& unit)
{
    UnitSlots lines {};
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (unit.IsStored(k))
            lines[static_cast<std::size_t>(k)] = unit.GetUserSlot(k);
        else
            lines[static_cast<std::size_t>(k)].fill(kUnitEmptyLineByte);
    }
    return lines;
}

} // namespace

TEST(ReadBack, ADownloadReadBackFindsEachPresetNotKept)
{
    LUnitControl unit;
    StoreSlots(unit, { 0, 3 });
    ReadBack check;
    check.ExpectDownload(SlotsOf(unit));
    EXPECT_EQ(check.Expected(), ReadBack::Kind::Download);
    EXPECT_TRUE(check.Check(unit).empty());
    // Check uses the expectation up, so a further check needs a new Expect call.
    EXPECT_FALSE(check.Expecting());

    // One value the unit changed, one preset it lost.
    UnitSlots sent = SlotsOf(unit);
    // The unit holds gain 0 here and nothing in slot 6. A changed value and a missing preset give
    // one difference each, and index 3 is shown as U04.
    sent[3] = StoredSlot(3, 30);
    sent[6] = StoredSlot(6);
    check.ExpectDownload(sent);
    const std::vector<ParamDiff> diffs = check.Check(unit);
    ASSERT_EQ(diffs.size(), 2U);
    EXPECT_EQ(diffs[0].slot, "U04");
    EXPECT_EQ(diffs[1].slot, "U07");
    EXPECT_EQ(DifferenceLines(diffs).size(), 2);
}

TEST(ReadBack, AnApplyReadBackComparesTheImageFieldsOnly)
{
    LUnitControl unit;
    PresetRecord applied = DefaultPreset();
    applied.inAGain = 40;
    applied.echoRepeat = 7;
    unit.ReplaceRecord(applied);
    ReadBack check;
    check.ExpectApply(ToPresetImage(applied));
    EXPECT_TRUE(check.Check(unit).empty());

    // The unit's own device-only values are no difference; a value it did not take is.
    PresetRecord held = applied;
    held.mute = 1;
    held.inSelect = 2;
    held.echoRepeat = 3;
    unit.ReplaceRecord(held);
    check.ExpectApply(ToPresetImage(applied));
    const std::vector<ParamDiff> diffs = check.Check(unit);
    ASSERT_EQ(diffs.size(), 1U);
    // Before is the value sent, after is the value the unit holds.
    EXPECT_EQ(diffs[0].rawBefore, 7U);
    EXPECT_EQ(diffs[0].rawAfter, 3U);
}

TEST(ReadBack, NothingExpectedFindsNothing)
{
    LUnitControl unit;
    StoreSlots(unit, { 0 });
    ReadBack check;
    EXPECT_TRUE(check.Check(unit).empty());
    check.ExpectDownload(UnitSlots {});
    // Clear drops an expectation that was never checked, so the stored preset is not reported.
    check.Clear();
    EXPECT_FALSE(check.Expecting());
    EXPECT_TRUE(check.Check(unit).empty());
}
