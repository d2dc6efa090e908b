/*
 * Drives LUnitControl without a device: a command sink copies what the unit sends into a vector,
 * and the tests compare those bytes with what the unit stored. One table of setters serves two
 * runs, first with sending on and then in refreshing mode, where the values must still be stored
 * but the sink stays silent. RecordInto has to run before the setters under test, since it
 * installs the sink. The other tests cover channels without storage, bypassed bands, the combined
 * echo command, stored flags, reset and the name payload.
 */
#include "unit/LUnitControl.h"

#include "catalog/Commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The append flag reaches the sink as an argument of its own, outside LCmd, so it is kept here
// beside the copied command.
struct Sent {
    std::uint8_t unitId;
    std::uint8_t code;
    ByteVector payload;
    bool append;
};

// The sink holds a reference to the vector, so the vector must still exist whenever the unit
// sends. Unit id 1 is set so that the table test can check that the id travels with the command.
void RecordInto(LUnitControl& unit, std::vector<Sent>& sent)
{
    unit.SetUnitId(1);
    unit.SetCommandSink([&sent](const LCmd& c, bool append) {
        sent.push_back({ c.unitId, c.code, c.payload, append });
    });
}

class UnitControlTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so a test begins with default values and an
    // empty list.
    void SetUp() override { RecordInto(unit, sent); }

    LUnitControl unit;
    std::vector<Sent> sent;
};

// One row is one setter call, the single command it must cause and the value to read back. The
// reader returns 32 bits so that byte and 16-bit fields share one comparison.
struct SetterCase {
    const char* name;
    std::function<void(LUnitControl&)> set;
    std::uint8_t code;
    ByteVector payload;
    std::function<std::uint32_t(const LUnitControl&)> stored; // read back
    std::uint32_t expected;
};

// Rows use values that differ from the defaults where the command carries neighbours, so a swapped
// byte shows. Some stored values differ from the sent form: SetPolarity(4, 2) stores 2 but sends {
// 4, 1 }, and a limit set on EffectLimit goes out as { 0, 6 } yet lands in out5Limit.
std::vector<SetterCase> SetterCases()
{
    using U = LUnitControl;
    // Two-byte values go out low byte first: 278 is 0x0116, sent as 22, 1. Channel commands start
    // with two bytes that pick the channel, such as { 0, 0 } for InA and { 1, 2 } for Out3. The
    // cut filters send frequency before type, the reverse of the setter's arguments. Echo is sent
    // whole as delay (two bytes), repeat, level and double, so the untouched defaults 198, 48, 50
    // and 10 appear around the changed value.
    return {
        { "micGain", [](U& u) { u.SetGain(Channel::InA, 100); }, Cmd::Gain, { 0, 0, 100 },
            [](const U& u) { return u.Gain(Channel::InA); }, 100 },
        { "wooferGain", [](U& u) { u.SetGain(Channel::Out3, 12); }, Cmd::Gain, { 1, 2, 12 },
            [](const U& u) { return u.Record().out3Gain; }, 12 },
        { "band",
            [](U& u) {
                // Sent as channel pair { 1, 1 }, band index 2, gain 30, frequency 22, 1, the third
                // value 40, type 3, and last the bypass flag, 0 here.
                u.SetBand(Channel::Out2, 2, Band { 30, 278, 40, 3 }, false);
            },
            Cmd::Peq, { 1, 1, 2, 30, 22, 1, 40, 3, 0 },
            [](const U& u) { return u.Record().out2Peq[2].freq; }, 278 },
        { "effectReturnBand",
            [](U& u) {
                u.SetBand(Channel::Out5, 4, Band { 20, 7, 5, 1 }, false);
            },
            Cmd::Peq, { 1, 4, 4, 20, 7, 0, 5, 1, 0 },
            [](const U& u) { return u.Record().out5Peq[4].gain; }, 20 },
        { "micLowCut", [](U& u) { u.SetLowCut(Channel::InA, 4, 61); }, Cmd::HighPass,
            { 0, 0, 61, 0, 4 }, [](const U& u) { return u.LowCut(Channel::InA).type; }, 4 },
        { "wooferHighCut", [](U& u) { u.SetHighCut(Channel::Out3, 3, 90); }, Cmd::LowPass,
            { 1, 2, 90, 0, 3 }, [](const U& u) { return u.HighCut(Channel::Out3).freq; }, 90 },
        { "reverbHighCut", [](U& u) { u.SetHighCut(Channel::Out5, 2, 243); }, Cmd::LowPass,
            { 1, 4, 243, 0, 2 }, [](const U& u) { return u.Record().out5HighCut.freq; }, 243 },
        { "musicLimit", [](U& u) { u.SetLimit(Channel::InB, 80); }, Cmd::Limit, { 0, 1, 80 },
            [](const U& u) { return u.Record().inBLimit; }, 80 },
        { "effectLimitAsLiveEditor", [](U& u) { u.SetLimit(Channel::EffectLimit, 60); }, Cmd::Limit,
            { 0, 6, 60 }, [](const U& u) { return u.Record().out5Limit; }, 60 },
        { "compressor",
            [](U& u) {
                // The release time, 600, is the only two-byte part: 0x0258 goes out as 0x58, 0x02
                // between the second value and the last.
                u.SetCompressor(Channel::Out1, Compressor { 3, 10, 600, 150 });
            },
            Cmd::Comp, { 1, 0, 3, 10, 0x58, 0x02, 150 },
            [](const U& u) { return u.GetCompressor(Channel::Out1).release; }, 600 },
        { "balance", [](U& u) { u.SetBalance(Channel::Out3, 150); }, Cmd::Bal, { 1, 2, 150 },
            [](const U& u) { return u.Balance(Channel::Out3); }, 150 },
        { "leftDelay", [](U& u) { u.SetDelay(Channel::Out1Left, 480); }, Cmd::Delay,
            { 0, 7, 0xE0, 0x01 }, [](const U& u) { return u.Record().out1LeftDelay; }, 480 },
        { "rightDelay", [](U& u) { u.SetDelay(Channel::Out1Right, 2); }, Cmd::Delay, { 0, 8, 2, 0 },
            [](const U& u) { return u.Record().out1RightDelay; }, 2 },
        { "echoDelay", [](U& u) { u.SetDelay(Channel::EchoDelay, 300); }, Cmd::Delay,
            { 0, 0, 44, 1 }, [](const U& u) { return u.Record().echoDelay; }, 300 },
        { "outputPolarity", [](U& u) { u.SetPolarity(4, 2); }, Cmd::Polarity, { 4, 1 },
            [](const U& u) { return u.Polarity(4); }, 2 },
        { "fbt", [](U& u) { u.SetFbt(6); }, Cmd::Fbt, { 6 }, [](const U& u) { return u.Fbt(); },
            6 },
        { "echoLevelSendsWholeEcho", [](U& u) { u.SetEchoLevel(70); }, Cmd::Echo,
            { 198, 0, 48, 70, 10 }, [](const U& u) { return u.EchoLevel(); }, 70 },
        { "echoRepeat", [](U& u) { u.SetEchoRepeat(5); }, Cmd::Echo, { 198, 0, 5, 50, 10 },
            [](const U& u) { return u.EchoRepeat(); }, 5 },
        { "echoDouble", [](U& u) { u.SetEchoDouble(99); }, Cmd::Echo, { 198, 0, 48, 50, 99 },
            [](const U& u) { return u.EchoDouble(); }, 99 },
        { "rvbPreDelay", [](U& u) { u.SetRvbPreDelay(250); }, Cmd::RvbPredly, { 250 },
            [](const U& u) { return u.RvbPreDelay(); }, 250 },
        { "rvbTime", [](U& u) { u.SetRvbTime(0); }, Cmd::RvbTime, { 0 },
            [](const U& u) { return u.RvbTime(); }, 0 },
        { "rvbLevel", [](U& u) { u.SetRvbLevel(70); }, Cmd::Rvb, { 70 },
            [](const U& u) { return u.RvbLevel(); }, 70 },
        { "rvbExciter", [](U& u) { u.SetRvbExciter(16); }, Cmd::RvbExciter, { 16 },
            [](const U& u) { return u.RvbExciter(); }, 16 },
        { "effectLevel", [](U& u) { u.SetEffectLevel(70); }, Cmd::Effect, { 70 },
            [](const U& u) { return u.Gain(Channel::Out5); }, 70 },
        { "agc", [](U& u) { u.SetAgc(25); }, Cmd::Agc, { 25 }, [](const U& u) { return u.Agc(); },
            25 },
        { "inputSelect", [](U& u) { u.SetInputSelect(2); }, Cmd::InSel, { 2 },
            [](const U& u) { return u.InputSelect(); }, 2 },
        { "mute", [](U& u) { u.SetMute(1); }, Cmd::Mute, { 1 }, [](const U& u) { return u.Mute(); },
            1 },
        { "bgmGain", [](U& u) { u.SetPreGain(1, 45); }, Cmd::PreGain, { 1, 45 },
            [](const U& u) { return u.PreGain(1); }, 45 },
        { "micEffectOff", [](U& u) { u.SetMicEffect(0); }, Cmd::MicEffect, { 1, 1, 0 },
            [](const U& u) { return u.MicEffect(); }, 0 },
    };
}

TEST(UnitSetters, StoreThenSendReplaceable)
{
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.name);
        // A new unit for each row keeps the rows independent. The echoDelay row stores 300, and on
        // a shared unit the echo rows after it would send 44, 1 instead of the 198, 0 they expect.
        LUnitControl unit;
        std::vector<Sent> sent;
        RecordInto(unit, sent);
        c.set(unit);
        EXPECT_EQ(c.stored(unit), c.expected);
        // Exactly one command per call; the assertion also guards the sent[0] reads below.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].unitId, 1);
        EXPECT_EQ(sent[0].code, c.code);
        EXPECT_EQ(sent[0].payload, c.payload);
        EXPECT_FALSE(sent[0].append);
    }
}

// A key the field table does not know would make its setter, and the unit, drop the value.
TEST(UnitSetters, CatalogueFieldsAreOneByteValues)
{
    for (const CommandRow& row : CommandCatalogue()) {
        if (row.field == nullptr) {
            // The lookup by code must agree with the row: no field there means no field here.
            EXPECT_EQ(CommandField(row.code), nullptr) << row.logName;
            continue;
        }
        SCOPED_TRACE(row.logName);
        const FieldInfo* field = FindField(row.field);
        ASSERT_NE(field, nullptr) << row.field;
        EXPECT_EQ(CommandField(row.code), field);
        // Width 1 and a raw maximum of 255 together mean that the value fits the single payload
        // byte.
        EXPECT_EQ(field->width, 1);
        EXPECT_LE(field->maxRaw, 255u);
    }
}

// Only a code whose row names a field has a one-byte form; anything else would go out
// as a frame the unit refuses.
TEST_F(UnitControlTest, ByteParameterOfAnotherCommandDoesNothing)
{
    const PresetImage before = unit.ToPresetImage();
    // Gain and Echo take three and five payload bytes in the setter table, so a lone 5 under their
    // codes would be malformed. Neither the stored image nor the sink may see it.
    for (std::uint8_t code : { Cmd::Gain, Cmd::Echo, Cmd::Identify, std::uint8_t { 0x77 } })
        unit.SetByteParameter(code, 5);
    EXPECT_EQ(unit.ToPresetImage(), before);
    EXPECT_TRUE(sent.empty());
}

TEST_F(UnitControlTest, RefreshingStoresButSendsNothing)
{
    unit.SetRefreshing(true);
    // One unit can serve the whole table here, because each row is read back at once and no echo
    // payload is compared.
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.name);
        c.set(unit);
        EXPECT_EQ(c.stored(unit), c.expected);
    }
    // Checked apart from the table, whose rows expect a replaceable command, while this setter
    // appends.
    unit.SetParameterBackup(1);
    EXPECT_EQ(unit.ParameterBackup(), 1);
    EXPECT_TRUE(sent.empty());

    unit.SetRefreshing(false);
    unit.SetGain(Channel::InB, 3);
    // A count of one also shows that the values stored while refreshing are not sent afterwards.
    EXPECT_EQ(sent.size(), 1u);
}

// Out4 has a wire address, { 1, 3 }, but no place in the record. Its setters still send, the image
// stays equal, and its getters return zero instead of the value just set.
TEST_F(UnitControlTest, Out4IsSentButNotStored)
{
    const PresetImage before = unit.ToPresetImage();
    unit.SetGain(Channel::Out4, 50);
    unit.SetBalance(Channel::Out4, 20);
    unit.SetDelay(Channel::Out4, 100);
    unit.SetBand(Channel::Out4, 0, Band { 30, 100, 20, 1 }, false);
    EXPECT_EQ(unit.ToPresetImage(), before);
    EXPECT_EQ(unit.Gain(Channel::Out4), 0);
    EXPECT_EQ(unit.Balance(Channel::Out4), 0);
    EXPECT_EQ(unit.Delay(Channel::Out4), 0u);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].payload, (ByteVector { 1, 3, 50 }));
    EXPECT_EQ(sent[1].payload, (ByteVector { 1, 3, 20 }));
    EXPECT_EQ(sent[2].payload, (ByteVector { 1, 3, 100, 0 }));
    EXPECT_EQ(sent[3].payload, (ByteVector { 1, 3, 0, 30, 100, 0, 20, 1, 0 }));
}

// A channel, band or index without storage is ignored by the store but not by the sender: the six
// setters below change nothing in the image and still send six commands.
TEST_F(UnitControlTest, MissingCombinationsReadZeroAndStoreNothing)
{
    const PresetImage before = unit.ToPresetImage();
    unit.SetLowCut(Channel::Out1, 3, 5);
    unit.SetHighCut(Channel::InA, 3, 5);
    unit.SetLimit(Channel::Out2, 5);
    unit.SetCompressor(Channel::InA, Compressor { 1, 1, 1, 1 });
    unit.SetBand(Channel::Out1, 3, Band { 1, 1, 1, 1 }, false); // Out1 has three bands
    unit.SetPolarity(6, 1);
    EXPECT_EQ(unit.ToPresetImage(), before);
    EXPECT_EQ(sent.size(), 6u);
    EXPECT_EQ(unit.LowCut(Channel::Out1).freq, 0u);
    EXPECT_EQ(unit.HighCut(Channel::InA).type, 0u);
    EXPECT_EQ(unit.Limit(Channel::Out2), 0);
    EXPECT_EQ(unit.GetCompressor(Channel::InA).threshold, 0);
    EXPECT_EQ(unit.GetBand(Channel::Out1, 3).gain, 0);
    // A negative band index must be caught as well as one past the end.
    EXPECT_EQ(unit.GetBand(Channel::InA, -1).freq, 0);
    EXPECT_EQ(unit.Polarity(6), 0);
    // Out1's delays are stored under Out1Left and Out1Right, so plain Out1 has none to read.
    EXPECT_EQ(unit.Delay(Channel::Out1), 0u);
    EXPECT_EQ(unit.PreGain(2), 0);
}

TEST_F(UnitControlTest, BypassedBandSendsFlatPeakButKeepsItsValues)
{
    const Band band { 36, 200, 50, 3 };
    unit.SetBand(Channel::InA, 1, band, true);
    ASSERT_EQ(sent.size(), 1u);
    // Gain 36 is replaced by 0x18 (24) and type 3 by 0, while frequency 200 and the third value 50
    // go out unchanged; the last byte, 1, marks the bypass.
    EXPECT_EQ(sent[0].payload, (ByteVector { 0, 0, 1, 0x18, 200, 0, 50, 0, 1 }));
    const Band kept = unit.GetBand(Channel::InA, 1);
    EXPECT_EQ(kept.gain, 36);
    EXPECT_EQ(kept.type, 3);

    // Lifting the bypass relies on the getter having returned the real values: they go out again
    // with the flag at 0.
    unit.SetBand(Channel::InA, 1, kept, false);
    EXPECT_EQ(sent[1].payload, (ByteVector { 0, 0, 1, 36, 200, 0, 50, 3, 0 }));
}

// The delay is sent by its own command and again inside Echo. Echo must therefore be built from
// the stored delay, 400 or 0x0190, or a level change would send the default 198 in its place.
TEST_F(UnitControlTest, EchoCarriesTheLatestEchoDelay)
{
    unit.SetDelay(Channel::EchoDelay, 400);
    unit.SetEchoLevel(15);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, Cmd::Delay);
    EXPECT_EQ(sent[1].code, Cmd::Echo);
    EXPECT_EQ(sent[1].payload, (ByteVector { 0x90, 0x01, 48, 15, 10 }));
}

TEST_F(UnitControlTest, ParameterBackupIsAPlainAppendedCommand)
{
    unit.SetParameterBackup(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, Cmd::ParameterBackup);
    EXPECT_EQ(sent[0].payload, (ByteVector { 1 }));
    EXPECT_TRUE(sent[0].append);
}

TEST_F(UnitControlTest, NoSinkIsHarmless)
{
    // The fixture's unit already has a sink, so a separate one is needed.
    LUnitControl quiet;
    quiet.SetGain(Channel::InA, 10);
    EXPECT_EQ(quiet.Gain(Channel::InA), 10);
}

TEST(UnitStore, StoredFlagsTakeOnly255)
{
    LUnitControl unit;
    // Sixteen slots, 0 to 15; the values below test both ends and the near miss 254.
    ByteVector flags(16, 0);
    flags[0] = 255;
    flags[1] = 254;
    flags[15] = 255;
    unit.SetStoredFlags(flags);
    EXPECT_TRUE(unit.IsStored(0));
    EXPECT_FALSE(unit.IsStored(1));
    EXPECT_TRUE(unit.IsStored(15));

    // A short report clears the flags it does not carry.
    unit.SetStoredFlags(ByteVector { 255 });
    EXPECT_TRUE(unit.IsStored(0));
    EXPECT_FALSE(unit.IsStored(15));
    unit.SetStoredFlags(ByteVector {});
    EXPECT_FALSE(unit.IsStored(0));

    unit.MarkStored(3);
    EXPECT_TRUE(unit.IsStored(3));
    // Slots just outside the range are ignored when marked and read as not stored.
    unit.MarkStored(16);
    unit.MarkStored(-1);
    EXPECT_FALSE(unit.IsStored(16));
    EXPECT_FALSE(unit.IsStored(-1));
}

TEST(UnitStore, ResetToDefaultsRestoresTheWorkingSetOnly)
{
    LUnitControl unit;
    // A new unit already equals the default preset, so the same comparison after the reset proves
    // a full return.
    EXPECT_EQ(unit.ToPresetImage(), ToPresetImage(DefaultPreset()));
    unit.SetGain(Channel::InA, 1);
    unit.SetMute(1);
    unit.MarkStored(2);
    unit.SetUserName(2, MakePresetName("Party"));
    unit.ResetToDefaults();
    EXPECT_EQ(unit.ToPresetImage(), ToPresetImage(DefaultPreset()));
    EXPECT_EQ(unit.Mute(), 0);
    // Stored flags and user names belong to the preset slots, not to the working set, so the reset
    // leaves them alone.
    EXPECT_TRUE(unit.IsStored(2));
    EXPECT_EQ(unit.UserName(2), MakePresetName("Party"));
    EXPECT_EQ(unit.UserName(3), MakePresetName("Default"));
}

TEST(UnitStore, PresetNamePayload)
{
    LUnitControl unit;
    // The zero inside the name must be sent as an ordinary character, not end the name: its seven
    // bytes come first and seven more follow.
    unit.SetPresetName({ 'A', 0, 'C', ' ', ' ', ' ', ' ' });
    EXPECT_EQ(unit.PresetNamePayload(),
        (ByteVector { 'A', 0, 'C', ' ', ' ', ' ', ' ', 1, 1, 0, 0, 10, 0, 0 }));
}

} // namespace
