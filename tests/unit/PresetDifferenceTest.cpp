// Sending only what differs between two working sets.

#include "unit/LUnitControl.h"

#include "catalog/Commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps just the command codes, in order, for tests where the sequence matters and payloads are
// compared apart or not at all.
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

// Edits one field of the default preset per case and expects exactly one command, equal to what
// the matching CM_MCS builder gives for unit 1. Where a command carries several values, the
// expected one takes the unchanged ones from DefaultPreset, so a wrong neighbour shows up in the
// payload.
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
                // The record holds 3 and then 50, while the command takes them the other way
                // round.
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
        // A fresh copy for each case keeps earlier edits from adding commands.
        PresetRecord to = from;
        c.change(to);
        const std::vector<LCmd> commands = DifferingCommands(from, to, 1);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].unitId, 1);
        EXPECT_EQ(commands[0].code, c.expected.code);
        EXPECT_EQ(commands[0].payload, c.expected.payload);
        // ChangedFields also reports mute, source select and BGM gain, which DriftFields leaves
        // out.
        EXPECT_FALSE(ChangedFields(from, to).empty());
    }
}

TEST(PresetDifference, SeveralChangesGoInApplyOrderAndTheNameOnlyWhenItChanged)
{
    const PresetRecord from = DefaultPreset();
    // The edits are made in a different order from the one expected below, so the result cannot
    // simply follow the order of assignment.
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
    // Both gains share one code, so only the payloads show which came first: 50 for (0, 1), then
    // 10 for (1, 2).
    EXPECT_EQ(commands[2].payload, CM_MCS_GAIN(0, 0, 1, 50).payload);
    EXPECT_EQ(commands[3].payload, CM_MCS_GAIN(0, 1, 2, 10).payload);
    // Names differ: their field is the first of the table.
    EXPECT_EQ(ChangedFields(from, to).front(), 0u);
}

// ApplyDifference compares the target with the unit's own record, sends what differs through the
// sink, takes the new values over and returns the number of commands sent. The backup flag stays
// out of this: the unit keeps its 1 although the target says 0.
TEST(PresetDifference, ApplyDifferenceAppendsTheCommandsAndKeepsTheBackupFlag)
{
    LUnitControl unit;
    unit.SetUnitId(2);
    std::vector<std::pair<LCmd, bool>> sent;
    unit.SetCommandSink([&sent](const LCmd& c, bool append) { sent.emplace_back(c, append); });
    unit.SetParameterBackup(1);
    // Drops whatever the set-up sent, so that the counts below cover ApplyDifference alone.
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
    // The record changes even though 0 is returned, so a caller must not read 0 as "the sets were
    // equal".
    EXPECT_EQ(unit.ApplyDifference(target), 0u);
    unit.SetRefreshing(false);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(unit.Record().inAGain, 9);
}

// Drift: the running preset against the one the room should be running.
TEST(PresetDifference, DriftNamesTheChangedFieldsByTheirShowKeys)
{
    const PresetRecord house = DefaultPreset();
    EXPECT_TRUE(DriftFields(house, house).empty());

    using Keys = std::vector<std::string>;
    const std::pair<Keys, std::function<void(PresetRecord&)>> cases[] = {
        { { "mic.gain" }, [](PresetRecord& r) { r.inAGain += 1; } },
        // In table order, whatever order they changed in.
        { { "name", "lr.peq2.freq", "woofer.comp.release" },
            [](PresetRecord& r) {
                // Edited from the last expected key to the first. Band index 1 shows as peq2,
                // since the keys count bands from one.
                r.out3Comp.release = 500;
                r.out1Peq[1].freq += 3;
                r.name = MakePresetName("DRIFTED");
            } },
        { { "effect.echo.delay", "center.delay" },
            [](PresetRecord& r) {
                r.echoDelay = 300;
                r.out2Delay = 4800;
            } },
        // The room's own switches are no preset's business.
        { {},
            [](PresetRecord& r) {
                r.mute = 1;
                r.inSelect = 2;
                r.preGain0 += 5;
                r.paramBackup = 1;
            } },
    };
    for (const auto& [keys, change] : cases) {
        PresetRecord running = house;
        change(running);
        EXPECT_EQ(DriftFields(running, house), keys);
        // Swapping the two records must give the same keys in the same order.
        EXPECT_EQ(DriftFields(house, running), keys);
        for (const std::string& key : keys)
            EXPECT_NE(FindField(key), nullptr) << key;
    }
}

} // namespace

// A unit may answer with values outside their range; whatever the working set
// holds, no command carries one back, and every other command still goes.
TEST(PresetDifference, NoCommandCarriesAValueOutsideItsRange)
{
    // Six fields go out of range but seven kinds of command each lose one, as fbt travels both in
    // its own command and in the name command.
    PresetRecord bad = DefaultPreset();
    bad.inAGain = 200;
    bad.echoDelay = 500;
    bad.out1Comp.ratio = 255;
    bad.out3LowCut.type = 0;
    bad.inAPeq[2].q = 101;
    bad.fbt = 7; // also carried by the name command
    // Applies a record to a new unit as a whole preset image and counts the commands by code. A
    // new unit each time keeps the two runs independent.
    const auto codes = [](const PresetRecord& record) {
        LUnitControl unit;
        std::map<std::uint8_t, int> count;
        unit.SetCommandSink([&](const LCmd& c, bool) { ++count[c.code]; });
        const PresetImage image = ToPresetImage(record);
        unit.ApplyPresetImage(image.data(), image.size());
        return count;
    };
    // The whole set, as a file would send it: one command fewer of each
    // kind that holds a bad value.
    std::map<std::uint8_t, int> expected = codes(DefaultPreset());
    for (const std::uint8_t code :
        { Cmd::Gain, Cmd::Echo, Cmd::Comp, Cmd::HighPass, Cmd::Peq, Cmd::Fbt, Cmd::PresetName }) {
        // A code whose count falls to 0 must leave the map, because codes(bad) has no entry at all
        // for a command that was never sent.
        if (--expected[code] == 0)
            expected.erase(code);
    }
    EXPECT_EQ(codes(bad), expected);

    // Only what differs, as undo and compare send it.
    PresetRecord from = DefaultPreset();
    from.inAGain = 50;
    from.echoDelay = 100;
    // Each field that differs belongs to a command that would carry a bad value, so nothing is
    // left to send, not even for the gain and delay that start from 50 and 100.
    EXPECT_TRUE(DifferingCommands(from, bad, 0).empty());

    // A page sends one value with the others of its command from the set.
    LUnitControl unit;
    unit.ReplaceRecord(bad);
    std::vector<LCmd> sent;
    unit.SetCommandSink([&](const LCmd& c, bool) { sent.push_back(c); });
    // Repeat 40 would travel with the stored delay of 500, so the command is held back. The
    // compressor below is stopped in the same way by its ratio of 255.
    unit.SetEchoRepeat(40);
    Compressor comp = unit.GetCompressor(Channel::Out1);
    comp.attack = 10;
    unit.SetCompressor(Channel::Out1, comp);
    unit.SetLowCut(Channel::Out3, 0, 20);
    EXPECT_TRUE(sent.empty());
    // A delay of 300 clears the way: the same SetEchoRepeat(40) now sends, and so does the
    // compressor once its ratio is 3.
    unit.SetDelay(Channel::EchoDelay, 300);
    unit.SetEchoRepeat(40);
    comp.ratio = 3;
    unit.SetCompressor(Channel::Out1, comp);
    EXPECT_EQ(Codes(sent), (std::vector<std::uint8_t> { Cmd::Delay, Cmd::Echo, Cmd::Comp }));
}
