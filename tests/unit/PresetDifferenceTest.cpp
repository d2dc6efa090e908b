// Sending only what differs between two working sets.

#include "unit/LUnitControl.h"

#include "protocol/Commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

std::vector<std::uint8_t> Codes(const std::vector<LCmd>& commands)
{
    std::vector<std::uint8_t> codes;
    for (const LCmd& c : commands)
        codes.push_back(c.code);
    return codes;
}

TEST(PresetDifference, EqualSetsNeedNoCommand)
{
    const PresetRecord r = DefaultPreset();
    EXPECT_TRUE(DifferingCommands(r, r, 1).empty());
    EXPECT_TRUE(ChangedFields(r, r).empty());
}

TEST(PresetDifference, EachChangeSendsItsOwnCommandOnly)
{
    struct Case {
        const char* what;
        std::function<void(PresetRecord&)> change;
        LCmd expected;
    };
    const Case cases[] = {
        { "gain", [](PresetRecord& r) { r.out2Gain = 77; }, CM_MCS_GAIN(1, 1, 1, 77) },
        { "one band of nine",
            [](PresetRecord& r) {
                r.inAPeq[6] = { 30, 150, 20, 1 };
            },
            CM_MCS_PEQ(1, 0, 0, 6, 30, 150, 20, 1, false) },
        { "effect return band goes to (1, 4)", [](PresetRecord& r) { r.out5Peq[0].gain = 10; },
            CM_MCS_PEQ(1, 1, 4, 0, 10, DefaultPreset().out5Peq[0].freq,
                DefaultPreset().out5Peq[0].q, DefaultPreset().out5Peq[0].type, false) },
        { "echo repeat sends the whole echo", [](PresetRecord& r) { r.echoRepeat = 3; },
            CM_MCS_ECHO(1, static_cast<std::uint16_t>(DefaultPreset().echoDelay), 3,
                DefaultPreset().echoLevel, DefaultPreset().echoDouble) },
        { "fbt alone, not the name command that also carries it",
            [](PresetRecord& r) { r.fbt = 4; }, CM_MCS_FBT(1, 4) },
        { "polarity", [](PresetRecord& r) { r.polarity4 = 1; }, CM_MCS_POLARITY(1, 4, 1) },
        { "delay", [](PresetRecord& r) { r.out1RightDelay = 480; },
            CM_MCS_DELAY(1, Channel::Out1Right.group, Channel::Out1Right.number, 480) },
        { "compressor", [](PresetRecord& r) { r.out3Comp.ratio = 2; },
            CM_MCS_COMP(1, 1, 2, 2, DefaultPreset().out3Comp.attack,
                DefaultPreset().out3Comp.release, DefaultPreset().out3Comp.threshold) },
        { "woofer high cut",
            [](PresetRecord& r) {
                r.out3HighCut = { 3, 50 };
            },
            CM_MCS_LOW_PASS(1, 1, 2, 50, 3) },
        { "mute, device-only", [](PresetRecord& r) { r.mute = 1; }, CM_MCS_MUTE(1, 1) },
        { "source select, device-only", [](PresetRecord& r) { r.inSelect = 2; },
            CM_MCS_IN_SEL(1, 2) },
        { "BGM gain, device-only", [](PresetRecord& r) { r.preGain1 = 40; },
            CM_MCS_PRE_GAIN(1, 1, 40) },
    };
    const PresetRecord from = DefaultPreset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetRecord to = from;
        c.change(to);
        const std::vector<LCmd> commands = DifferingCommands(from, to, 1);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].unitId, 1);
        EXPECT_EQ(commands[0].code, c.expected.code);
        EXPECT_EQ(commands[0].payload, c.expected.payload);
        EXPECT_FALSE(ChangedFields(from, to).empty());
    }
}

TEST(PresetDifference, SeveralChangesGoInApplyOrderAndTheNameOnlyWhenItChanged)
{
    const PresetRecord from = DefaultPreset();
    PresetRecord to = from;
    to.out3Gain = 10; // late in the apply order
    to.name = MakePresetName("ROOM12");
    to.inBGain = 50;
    to.rvbTime = 90;
    to.mute = 1;
    const std::vector<LCmd> commands = DifferingCommands(from, to, 0);
    EXPECT_EQ(Codes(commands),
        (std::vector<std::uint8_t> {
            Cmd::PresetName, Cmd::RvbTime, Cmd::Gain, Cmd::Gain, Cmd::Mute }));
    EXPECT_EQ(commands[2].payload, CM_MCS_GAIN(0, 0, 1, 50).payload);
    EXPECT_EQ(commands[3].payload, CM_MCS_GAIN(0, 1, 2, 10).payload);
    // Names differ: their field is the first of the table.
    EXPECT_EQ(ChangedFields(from, to).front(), 0u);
}

TEST(PresetDifference, ApplyDifferenceAppendsTheCommandsAndKeepsTheBackupFlag)
{
    LUnitControl unit;
    unit.SetUnitId(2);
    std::vector<std::pair<LCmd, bool>> sent;
    unit.SetCommandSink([&sent](const LCmd& c, bool append) { sent.emplace_back(c, append); });
    unit.SetParameterBackup(1);
    sent.clear();

    PresetRecord target = unit.Record();
    target.inAGain = 3;
    target.out1Balance = 150;
    target.paramBackup = 0;
    EXPECT_EQ(unit.ApplyDifference(target), 2u);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& s : sent)
        EXPECT_TRUE(s.second) << "replaceable lane keeps only the newest frame";
    EXPECT_EQ(sent[0].first.payload, CM_MCS_GAIN(2, 0, 0, 3).payload);
    EXPECT_EQ(sent[1].first.payload, CM_MCS_BAL(2, 1, 0, 150).payload);
    EXPECT_EQ(unit.Record().inAGain, 3);
    EXPECT_EQ(unit.ParameterBackup(), 1);

    // While the pages are filled nothing goes out, but the set is taken.
    sent.clear();
    target.inAGain = 9;
    unit.SetRefreshing(true);
    EXPECT_EQ(unit.ApplyDifference(target), 0u);
    unit.SetRefreshing(false);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(unit.Record().inAGain, 9);
}

} // namespace
