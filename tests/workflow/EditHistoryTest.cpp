// The working set's history without a window: steps, drags as one step,
// the undone steps a new change throws away, the limit, and what an undo
// sends when its set is made the working set again.

#include "workflow/EditHistory.h"
#include "catalog/Commands.h"
#include "unit/ChannelIndex.h"
#include "unit/LUnitControl.h"

#include <gtest/gtest.h>

namespace {

PresetRecord WithGain(std::uint8_t inA, std::uint8_t inB = 0)
{
    PresetRecord record = DefaultPreset();
    record.inAGain = inA;
    record.inBGain = inB;
    return record;
}

} // namespace

TEST(EditHistoryTest, StepsAreUndoneAndRedoneInTurn)
{
    EditHistory history;
    EXPECT_EQ(history.PushSet(WithGain(0), WithGain(0), 0), EditHistory::Pushed::Nothing);
    EXPECT_FALSE(history.CanUndo());

    EXPECT_EQ(history.PushSet(WithGain(0), WithGain(10), 0), EditHistory::Pushed::New);
    EXPECT_EQ(history.PushSet(WithGain(10), WithGain(20), 0), EditHistory::Pushed::New);
    history.PushCompare();
    ASSERT_EQ(history.Count(), 3u);

    EXPECT_EQ(history.Undo()->kind, EditHistory::Kind::Compare);
    const std::optional<EditHistory::Step> second = history.Undo();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->before.inAGain, 10);
    EXPECT_EQ(second->after.inAGain, 20);
    EXPECT_EQ(history.Undo()->before.inAGain, 0);
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.Redo()->after.inAGain, 10);
    EXPECT_EQ(history.Index(), 1u);

    // A new change throws the undone steps away.
    EXPECT_EQ(history.PushSet(WithGain(10), WithGain(15), 0), EditHistory::Pushed::New);
    EXPECT_EQ(history.Count(), 2u);
    EXPECT_FALSE(history.CanRedo());

    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Count(), 0u);
}

TEST(EditHistoryTest, OnePressIsOneStepAndABackAndForthDragIsNone)
{
    EditHistory history;
    // A drag of press 7 moves input A, then B as well: one step of both.
    EXPECT_EQ(history.PushSet(WithGain(0), WithGain(5), 7), EditHistory::Pushed::New);
    EXPECT_EQ(history.PushSet(WithGain(5), WithGain(9, 3), 7), EditHistory::Pushed::Merged);
    ASSERT_EQ(history.Count(), 1u);
    // Another press is another step, and so is a change under no press.
    EXPECT_EQ(history.PushSet(WithGain(9, 3), WithGain(9, 4), 8), EditHistory::Pushed::New);
    EXPECT_EQ(history.PushSet(WithGain(9, 4), WithGain(9, 6), 0), EditHistory::Pushed::New);
    EXPECT_EQ(history.PushSet(WithGain(9, 6), WithGain(9, 7), 0), EditHistory::Pushed::New);
    ASSERT_EQ(history.Count(), 4u);
    history.Undo();
    history.Undo();
    history.Undo();
    const std::optional<EditHistory::Step> drag = history.Undo();
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->before.inAGain, 0);
    EXPECT_EQ(drag->after.inAGain, 9);
    EXPECT_EQ(drag->after.inBGain, 3);
    EXPECT_EQ(drag->fields.size(), 2u);

    // Dragged there and back: the step is gone.
    history.Clear();
    history.PushSet(WithGain(0), WithGain(1), 0);
    EXPECT_EQ(history.PushSet(WithGain(1), WithGain(4), 9), EditHistory::Pushed::New);
    EXPECT_EQ(history.PushSet(WithGain(4), WithGain(1), 9), EditHistory::Pushed::Dropped);
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_EQ(history.Index(), 1u);
}

TEST(EditHistoryTest, AnOpenedFileIsAStepEvenWithoutANewValue)
{
    EditHistory history;
    PresetWork::FileState before;
    PresetWork::FileState after;
    after.file = QStringLiteral("room.prs");
    EXPECT_EQ(
        history.PushSet(WithGain(3), WithGain(3), 0, before, after), EditHistory::Pushed::New);
    // A drag right after it is no part of the opening.
    EXPECT_EQ(history.PushSet(WithGain(3), WithGain(4), 5), EditHistory::Pushed::New);
    EXPECT_EQ(history.Count(), 2u);
    history.Undo();
    const std::optional<EditHistory::Step> open = history.Undo();
    ASSERT_TRUE(open && open->fileBefore && open->fileAfter);
    EXPECT_TRUE(open->fields.empty());
    EXPECT_EQ(open->fileAfter->file, QStringLiteral("room.prs"));
}

TEST(EditHistoryTest, TheOldestStepsMakeRoom)
{
    EditHistory history(3);
    for (std::uint8_t gain = 1; gain <= 5; ++gain)
        history.PushSet(WithGain(gain - 1), WithGain(gain), 0);
    EXPECT_EQ(history.Count(), 3u);
    EXPECT_EQ(history.Index(), 3u);
    history.Undo();
    history.Undo();
    EXPECT_EQ(history.Undo()->before.inAGain, 2);
    EXPECT_FALSE(history.CanUndo());
}

// An undo makes its set the working set: only the values it changes go out.
TEST(EditHistoryTest, AnUndoSendsOnlyWhatTheStepChanged)
{
    LUnitControl unit;
    std::vector<LCmd> sent;
    unit.SetCommandSink([&](const LCmd& command, bool) { sent.push_back(command); });
    EditHistory history;
    const PresetRecord before = unit.Record();
    unit.SetGain(ChannelOfTag(Flat::InA), 30);
    history.PushSet(before, unit.Record(), 0);
    sent.clear();

    const std::optional<EditHistory::Step> step = history.Undo();
    ASSERT_TRUE(step);
    unit.ApplyDifference(step->before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, Cmd::Gain);
    EXPECT_EQ(unit.Record().inAGain, before.inAGain);
}
