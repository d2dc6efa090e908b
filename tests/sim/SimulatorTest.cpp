/*
 * Drives the Simulator directly with decoded commands, without a terminal or a thread, and
 * compares its answers and its memory with what the editor would see. Most commands go through Ask
 * or AnswerCode into Handle, and ReadBlock puts a preset together again from its pieces. The
 * fixture's sim keeps its state from one command to the next, so the order of steps within a test
 * matters. Tests that loop over independent cases put a new Simulator in its place for each one.
 */
#include "sim/Simulator.h"

#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "sim/DeviceFrames.h"
#include "sim/FactoryPresets.h"
#include "sim/FrameLog.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Makes a command from a raw code and whatever payload is given, right or wrong, which is how the
// tests for refused arguments get theirs.
LCmd Bare(std::uint8_t code, ByteVector payload = {}, std::uint8_t unit = 1)
{
    LCmd cmd(unit, code);
    cmd.payload = std::move(payload);
    return cmd;
}

// Two-byte fields hold the high byte first: 0x01 0x2C reads as 300.
std::uint32_t BlockValue(const DeviceBlock& block, const FieldInfo& field)
{
    const auto at = static_cast<std::size_t>(field.blockOffset);
    return field.width == 2 ? (block[at] << 8) | block[at + 1] : block[at];
}

class SimulatorTest : public ::testing::Test {
protected:
    std::optional<LCmd> Ask(const LCmd& cmd) { return sim.Handle(cmd); }

    // Silence comes back as 0, so a command that gets no answer also fails a comparison with Ack
    // or Nak.
    std::uint8_t AnswerCode(const LCmd& cmd)
    {
        const std::optional<LCmd> answer = sim.Handle(cmd);
        return answer ? answer->code : 0;
    }

    // Reads a block the way the editor does: six requests, six pieces.
    DeviceBlock ReadBlock(std::uint8_t request, std::uint8_t answerCode)
    {
        DeviceBlock block {};
        std::size_t filled = 0;
        // Five pieces of 40 bytes and a last one of 22 make the 222 bytes of a block. Each answer
        // starts with the number of its piece, which is checked before the data is used.
        for (std::uint8_t piece = 0; piece <= kLastPiece; ++piece) {
            const std::optional<LCmd> answer = sim.Handle(Bare(request, { piece }));
            if (!answer || answer->code != answerCode || answer->payload.empty()
                || answer->payload[0] != piece) {
                ADD_FAILURE() << "piece " << int(piece) << " not answered as expected";
                return block;
            }
            const std::size_t data = answer->payload.size() - 1;
            EXPECT_EQ(data, piece == kLastPiece ? 22u : 40u);
            // The second condition keeps an answer that is too long from writing past the block.
            // The sizes are reported as failures by the EXPECT above.
            for (std::size_t i = 0; i < data && filled < block.size(); ++i)
                block[filled++] = answer->payload[1 + i];
        }
        EXPECT_EQ(filled, block.size());
        return block;
    }

    DeviceBlock ReadRunning() { return ReadBlock(Cmd::ReadWorkingBlock, Msg::PresetData); }
    DeviceBlock ReadStored(std::uint8_t preset)
    {
        // The read requests carry a piece number but no preset, so the preset has to be selected
        // first.
        EXPECT_EQ(AnswerCode(Bare(Cmd::SelectStored, { preset })), Msg::Ack);
        return ReadBlock(Cmd::ReadStoredBlock, Msg::RomData);
    }

    // Takes the user preset's index from 0, not its preset number. A missing or malformed answer
    // gives "?", which no seven-character name equals.
    std::string NameOf(std::uint8_t userSlot)
    {
        const std::optional<LCmd> answer = Ask(Bare(Cmd::ReadName, { userSlot }));
        if (!answer || answer->code != Msg::PresetName || answer->payload.size() != 8)
            return "?";
        EXPECT_EQ(answer->payload[0], userSlot);
        return std::string(answer->payload.begin() + 1, answer->payload.end());
    }

    // One byte for each of the 16 user presets, 255 for a stored one and 0 for an empty one. An
    // unexpected answer gives an empty vector and so matches no expected list.
    ByteVector Flags()
    {
        const std::optional<LCmd> answer = Ask(Bare(Cmd::StoredFlagsQuery));
        return answer && answer->code == Msg::SaveFlag ? answer->payload : ByteVector {};
    }

    Simulator sim;
};

TEST_F(SimulatorTest, AnswersTheHandshakeQueries)
{
    const std::optional<LCmd> id = Ask(Bare(Cmd::Identify));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->unitId, 1);
    EXPECT_EQ(id->code, Msg::IdType);

    const std::optional<LCmd> version = Ask(Bare(Cmd::VersionQuery));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->code, Msg::Version);
    EXPECT_EQ(std::string(version->payload.begin(), version->payload.end()), "4CHTUNSORA D010M");

    const std::optional<LCmd> preset = Ask(Bare(Cmd::PresetNumberQuery));
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->code, Msg::PresetNumber);
    EXPECT_EQ(preset->payload, ByteVector { 0 });

    const std::optional<LCmd> lock = Ask(Bare(Cmd::LockParamQuery));
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->code, Msg::LockParam);
    ASSERT_EQ(lock->payload.size(), 6u);
    EXPECT_EQ(lock->payload[5], 0);

    EXPECT_EQ(Flags(), ByteVector(16, 0));
    EXPECT_EQ(NameOf(0), "Default");
    EXPECT_EQ(NameOf(15), "Default");
    EXPECT_EQ(AnswerCode(Bare(Cmd::Poll)), Msg::Ack);
}

TEST_F(SimulatorTest, AnswersOnlyItsOwnUnitAndEveryUnit)
{
    EXPECT_FALSE(Ask(Bare(Cmd::Identify, {}, 2)));
    EXPECT_FALSE(Ask(Bare(Cmd::Gain, { 0, 0, 50 }, 0)));
    EXPECT_EQ(AnswerCode(Bare(Cmd::Identify, {}, kAllUnits)), Msg::IdType);
    // The end of a connection is never answered.
    EXPECT_FALSE(Ask(Bare(Cmd::EndLink, {}, kAllUnits)));

    // The settings are the unit number, the version text, the password and the seed of the levels,
    // in this order.
    Simulator other(SimSettings { 7, "X", "", 1 });
    const std::optional<LCmd> id = other.Handle(Bare(Cmd::Identify, {}, 7));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->unitId, 7);
}

TEST_F(SimulatorTest, UnknownCodesAndBadArgumentsGetNak)
{
    // Many cases are one step past the end: presets run from 0 to 19, pieces from 0 to 5 and user
    // presets from 0 to 15. Store 3 is refused because the first four presets are factory ones.
    // The last download has its two leading bytes and 39 of the 40 data bytes that piece 0 needs.
    const std::vector<LCmd> cases = {
        Bare(0x03),
        Bare(0x15),
        Bare(0x50),
        Bare(0xFF),
        Bare(0x00),
        Bare(Cmd::Recall, { 20 }),
        Bare(Cmd::Store, { 3 }),
        Bare(Cmd::Store, { 20 }),
        Bare(Cmd::SelectStored, { 20 }),
        Bare(Cmd::ReadWorkingBlock, { 6 }),
        Bare(Cmd::ReadStoredBlock, { 6 }),
        Bare(Cmd::ReadName, { 16 }),
        Bare(Cmd::Gain, { 2, 0, 50 }),
        Bare(Cmd::Gain, { 0, 9, 50 }),
        Bare(Cmd::Gain, { 1, 5, 50 }),
        CM_MCS_PEQ(1, 0, 0, 9, 24, 100, 10, 0, false),
        CM_MCS_POLARITY(1, 6, 1),
        CM_MCS_PRE_GAIN(1, 2, 10),
        Bare(Cmd::Download, { 6, 0, 1, 2 }),
        Bare(Cmd::Download, { 0, 16, 1, 2 }),
        Bare(Cmd::Download, ByteVector(41, 0)),
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(AnswerCode(cases[i]), Msg::Nak) << "case " << i;
}

// Every code with every short payload, and random payloads of every size:
// the unit must answer something sane and never read past a payload.
TEST_F(SimulatorTest, SurvivesEveryCodeWithShortOrRandomPayloads)
{
    // A fixed seed gives the same payloads in every run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int code = 0; code < 256; ++code) {
        // A new unit for each code keeps one code's effects, such as a lock set with random bytes,
        // from deciding how the next codes are answered.
        sim = Simulator();
        // The largest request, a full download piece, has 42 payload bytes, so sizes up to 44 also
        // try payloads that are too long.
        for (std::size_t size = 0; size <= 44; ++size) {
            ByteVector payload(size);
            for (auto& b : payload)
                b = static_cast<std::uint8_t>(rng());
            const std::optional<LCmd> answer = Ask(Bare(static_cast<std::uint8_t>(code), payload));
            if (code == Cmd::EndLink) {
                EXPECT_FALSE(answer);
                continue;
            }
            ASSERT_TRUE(answer) << code;
            EXPECT_EQ(answer->unitId, 1);
            // The length byte of a frame counts the code as well, so 254 is the most payload that
            // fits under its limit of 255.
            EXPECT_LE(answer->payload.size(), 254u);
            // These requests need no argument and may succeed with an empty payload. The remaining
            // codes, known or not, must refuse one.
            const bool bare = code == Cmd::Identify || code == Cmd::Poll
                || code == Cmd::VersionQuery || code == Cmd::PresetNumberQuery
                || code == Cmd::StoredFlagsQuery || code == Cmd::FactoryReset
                || code == Cmd::LockParamQuery || code == Cmd::LevelQuery
                || code == Cmd::LimitFlagQuery;
            if (size == 0 && !bare) {
                EXPECT_EQ(answer->code, Msg::Nak) << "empty payload, code " << code;
            }
        }
    }
}

TEST_F(SimulatorTest, ShortPayloadsOfParameterCommandsGetNak)
{
    const std::vector<LCmd> full = {
        CM_MCS_COMP(1, 1, 0, 3, 20, 300, 150),
        CM_MCS_LOW_PASS(1, 1, 2, 90, 5),
        CM_MCS_HIGH_PASS(1, 0, 0, 40, 3),
        CM_MCS_PEQ(1, 0, 0, 1, 30, 200, 10, 1, false),
        CM_MCS_GAIN(1, 0, 0, 60),
        CM_MCS_LIMIT(1, 0, 0, 60),
        CM_MCS_DELAY(1, 0, 7, 100),
        CM_MCS_ECHO(1, 100, 1, 2, 3),
        CM_MCS_BAL(1, 1, 0, 90),
        CM_MCS_MIC_EFFECT(1, 1, 1, true),
        CM_MCS_PRE_GAIN(1, 0, 40),
        CM_MCS_POLARITY(1, 1, 1),
        CM_MCS_PASS_SUBMIT(1, "1234"),
        CM_MCS_SET_LOCK(1, "1234"),
        CM_MCS_PRESETNAME(1, ByteVector(14, 'A')),
    };
    const DeviceBlock before = sim.RunningBlock();
    for (const LCmd& cmd : full) {
        LCmd shortCmd = cmd;
        // Each command is complete except for its last byte, the hardest case for a length check.
        // The block is compared once after the loop, so none of them may have changed anything
        // before being refused.
        shortCmd.payload.pop_back();
        EXPECT_EQ(AnswerCode(shortCmd), Msg::Nak) << HostCommandLogName(cmd.code);
    }
    EXPECT_EQ(sim.RunningBlock(), before);
    // One of the commands is SetLock with a byte missing, which must not lock the unit either.
    EXPECT_FALSE(sim.IsLocked());
}

TEST_F(SimulatorTest, RunningPresetReadsBackInSixPieces)
{
    const DeviceBlock block = ReadRunning();
    // Byte 0 is the stored mark and not part of the preset, so the preset's image is compared from
    // byte 1 on.
    EXPECT_EQ(block[0], kBlockStored);
    const PresetImage image = ToPresetImage(DefaultPreset());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), block.begin() + 1));
    EXPECT_EQ(block, sim.RunningBlock());
}

// Names the fields a command must set and their raw values. An empty list means that the command
// is acknowledged but leaves the preset as it was.
struct ParamCase {
    const char* what;
    LCmd command;
    std::vector<std::pair<const char*, std::uint32_t>> expect;
};

// Each parameter command must land in exactly its own fields of the running
// preset, as the editor reads them back from the block.
TEST_F(SimulatorTest, ParameterCommandsChangeExactlyTheirFields)
{
    // A field is listed only if it must end up different or hold a given value; a change anywhere
    // else fails the case. The bypassed band, for example, is sent with gain 40, Q 22 and type 3,
    // and yet only its frequency may differ afterwards. The effect limit and the echo delay can
    // each be reached by two different commands.
    const std::vector<ParamCase> cases = {
        { "mic gain", CM_MCS_GAIN(1, 0, 0, 77), { { "mic.gain", 77 } } },
        { "woofer gain", CM_MCS_GAIN(1, 1, 2, 95), { { "woofer.gain", 95 } } },
        { "effect return gain is the effect level", CM_MCS_GAIN(1, 1, 4, 33),
            { { "effect.level", 33 } } },
        { "mic band 9", CM_MCS_PEQ(1, 0, 0, 8, 30, 290, 40, 2, false),
            { { "mic.peq9.gain", 30 }, { "mic.peq9.freq", 290 }, { "mic.peq9.q", 40 },
                { "mic.peq9.type", 2 } } },
        { "effect band 5", CM_MCS_PEQ(1, 1, 4, 4, 20, 100, 12, 1, false),
            { { "effect.peq5.gain", 20 }, { "effect.peq5.freq", 100 }, { "effect.peq5.q", 12 },
                { "effect.peq5.type", 1 } } },
        { "bypassed band arrives flat", CM_MCS_PEQ(1, 0, 1, 0, 40, 70, 22, 3, true),
            { { "music.peq1.freq", 70 } } },
        { "music low cut", CM_MCS_HIGH_PASS(1, 0, 1, 45, 3),
            { { "music.lowcut.type", 3 }, { "music.lowcut.freq", 45 } } },
        { "woofer high cut", CM_MCS_LOW_PASS(1, 1, 2, 90, 5),
            { { "woofer.highcut.type", 5 }, { "woofer.highcut.freq", 90 } } },
        { "reverb high cut", CM_MCS_LOW_PASS(1, 1, 4, 250, 2), { { "effect.highcut.freq", 250 } } },
        { "center compressor", CM_MCS_COMP(1, 1, 1, 3, 20, 300, 150),
            { { "center.comp.ratio", 3 }, { "center.comp.attack", 20 },
                { "center.comp.release", 300 }, { "center.comp.threshold", 150 } } },
        { "effect limit as (0, 6)", CM_MCS_LIMIT(1, 0, 6, 80), { { "effect.limit", 80 } } },
        { "effect limit as (1, 4)", CM_MCS_LIMIT(1, 1, 4, 70), { { "effect.limit", 70 } } },
        { "music limit", CM_MCS_LIMIT(1, 0, 1, 100), { { "music.limit", 100 } } },
        { "left delay", CM_MCS_DELAY(1, 0, 7, 480), { { "lr.delay.left", 480 } } },
        { "right delay", CM_MCS_DELAY(1, 0, 8, 4800), { { "lr.delay.right", 4800 } } },
        { "echo delay as (0, 0)", CM_MCS_DELAY(1, 0, 0, 300), { { "effect.echo.delay", 300 } } },
        { "woofer delay", CM_MCS_DELAY(1, 1, 2, 1000), { { "woofer.delay", 1000 } } },
        { "echo", CM_MCS_ECHO(1, 123, 11, 22, 33),
            { { "effect.echo.delay", 123 }, { "effect.echo.repeat", 11 },
                { "effect.echo.level", 22 }, { "effect.echo.double", 33 } } },
        { "woofer balance", CM_MCS_BAL(1, 1, 2, 150), { { "woofer.balance", 150 } } },
        { "woofer polarity", CM_MCS_POLARITY(1, 5, 1), { { "woofer.inv", 1 } } },
        { "mic polarity", CM_MCS_POLARITY(1, 0, 0), { { "mic.inv", 0 } } },
        { "mute", CM_MCS_MUTE(1, 1), { { "mute", 1 } } },
        { "music source", CM_MCS_IN_SEL(1, 2), { { "music.source", 2 } } },
        { "BGM gain", CM_MCS_PRE_GAIN(1, 1, 45), { { "music.bgmgain", 45 } } },
        { "feedback suppression", CM_MCS_FBT(1, 5), { { "mic.fbt", 5 } } },
        { "woofer AGC", CM_MCS_AGC(1, 40), { { "woofer.agc", 40 } } },
        { "reverb level", CM_MCS_RVB(1, 77), { { "effect.reverb.level", 77 } } },
        { "reverb pre-delay", CM_MCS_RVB_PREDLY(1, 200), { { "effect.reverb.predelay", 200 } } },
        { "reverb time", CM_MCS_RVB_TIME(1, 150), { { "effect.reverb.time", 150 } } },
        { "exciter", CM_MCS_RVB_EXCITER(1, 9), { { "effect.reverb.exciter", 9 } } },
        { "effect level", CM_MCS_EFFECT(1, 88), { { "effect.level", 88 } } },
        { "center mic effect", CM_MCS_MIC_EFFECT(1, 1, 1, false), { { "center.miceffect", 0 } } },
        { "parameter backup", CM_MCS_CMD(1, Cmd::ParameterBackup, 1), { { "backup", 1 } } },
        // Out4 has no place in a preset: taken, answered, not kept.
        { "aux gain", CM_MCS_GAIN(1, 1, 3, 10), {} },
        { "aux band", CM_MCS_PEQ(1, 1, 3, 0, 10, 10, 10, 1, false), {} },
        { "aux balance", CM_MCS_BAL(1, 1, 3, 10), {} },
        { "aux delay", CM_MCS_DELAY(1, 1, 3, 10), {} },
        { "mic effect elsewhere", CM_MCS_MIC_EFFECT(1, 1, 0, false), {} },
        { "phaser coefficients", CM_MCS_LONAG_ALLPASS(1, { 1, 2, 3, 4, 5 }, 0), {} },
        { "reverb tank coefficient", CM_MCS_DSP_THOUSAND(1, 10, 20), {} },
    };
    for (const ParamCase& c : cases) {
        // Starts from the default preset again, so a value set by an earlier case cannot hide a
        // command that does nothing.
        sim = Simulator();
        const DeviceBlock before = ReadRunning();
        EXPECT_EQ(AnswerCode(c.command), Msg::Ack) << c.what;
        // The expected block is the old one with just the listed fields overwritten. Comparing all
        // of it at the end also finds a byte changed by mistake elsewhere.
        DeviceBlock expected = before;
        for (const auto& [key, value] : c.expect) {
            const FieldInfo* field = FindField(key);
            ASSERT_NE(field, nullptr) << key;
            EXPECT_EQ(field->get(sim.Running()), value) << c.what << ": " << key;
            const auto at = static_cast<std::size_t>(field->blockOffset);
            if (field->width == 2) {
                // The high byte comes first: the right delay of 4800 is 0x12C0 and is stored as
                // 0x12, then 0xC0.
                expected[at] = static_cast<std::uint8_t>(value >> 8);
                expected[at + 1] = static_cast<std::uint8_t>(value);
            } else {
                expected[at] = static_cast<std::uint8_t>(value);
            }
        }
        EXPECT_EQ(ReadRunning(), expected) << c.what;
    }
}

TEST_F(SimulatorTest, PresetNameTakesTheFirstSevenBytes)
{
    // Seven name characters and a tail of seven. The tail's values differ from the unit's FBT of 1
    // and low-cut type of 10, so copying them would show.
    ByteVector payload = { 'R', 'o', 'o', 'm', ' ', '1', '2', 9, 9, 0, 0, 9, 0, 0 };
    ASSERT_EQ(AnswerCode(CM_MCS_PRESETNAME(1, payload)), Msg::Ack);
    const DeviceBlock block = ReadRunning();
    EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 8), "Room 12");
    // The tail repeats polarity, FBT and low-cut type; the unit keeps its own.
    EXPECT_EQ(BlockValue(block, *FindField("mic.fbt")), 1u);
    EXPECT_EQ(BlockValue(block, *FindField("mic.lowcut.type")), 10u);
}

TEST_F(SimulatorTest, StoreAndRecallMoveTheRunningPreset)
{
    ASSERT_EQ(AnswerCode(CM_MCS_PRESETNAME(1, ByteVector { 'A', 'B', ' ', ' ', ' ', ' ', ' ' })),
        Msg::Ack);
    ASSERT_EQ(AnswerCode(CM_MCS_GAIN(1, 1, 0, 61)), Msg::Ack);
    ASSERT_EQ(AnswerCode(Bare(Cmd::Store, { 6 })), Msg::Ack); // U03

    // Preset 6 is the third user preset, since user presets start at 4, so its flag is number 2.
    ByteVector flags(16, 0);
    flags[2] = 255;
    EXPECT_EQ(Flags(), flags);
    EXPECT_EQ(NameOf(2), "AB     ");
    // Storing also makes the target the current preset, without a recall.
    EXPECT_EQ(Ask(Bare(Cmd::PresetNumberQuery))->payload, ByteVector { 6 });

    // A factory preset differs visibly from F01 and from the stored one.
    ASSERT_EQ(AnswerCode(Bare(Cmd::Recall, { 1 })), Msg::Ack);
    DeviceBlock running = ReadRunning();
    EXPECT_EQ(std::string(running.begin() + 1, running.begin() + 8), "KTV2   ");
    EXPECT_NE(running, FactoryPresetBlock(0));
    EXPECT_EQ(running, FactoryPresetBlock(1));
    EXPECT_EQ(Ask(Bare(Cmd::PresetNumberQuery))->payload, ByteVector { 1 });

    ASSERT_EQ(AnswerCode(Bare(Cmd::Recall, { 6 })), Msg::Ack);
    running = ReadRunning();
    EXPECT_EQ(BlockValue(running, *FindField("lr.gain")), 61u);
    EXPECT_EQ(std::string(running.begin() + 1, running.begin() + 8), "AB     ");

    const DeviceBlock stored = ReadStored(6);
    EXPECT_EQ(stored[0], kBlockStored);
    EXPECT_EQ(stored, running);
}

TEST_F(SimulatorTest, FactoryPresetsAreFourDistinctNamedPresets)
{
    for (int i = 0; i < 4; ++i) {
        const DeviceBlock block = ReadStored(static_cast<std::uint8_t>(i));
        EXPECT_EQ(block[0], kBlockStored);
        // Names have a fixed length of seven, so "KTV1" is filled up with three spaces.
        EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 8),
            "KTV" + std::to_string(i + 1) + "   ");
        // Past the name, each still differs from the ones before it.
        for (int j = 0; j < i; ++j) {
            const DeviceBlock earlier = FactoryPresetBlock(j);
            EXPECT_FALSE(std::equal(block.begin() + 8, block.end(), earlier.begin() + 8)) << i << j;
        }
    }
}

TEST_F(SimulatorTest, FactoryDefaultEmptiesTheUserPresets)
{
    ASSERT_EQ(AnswerCode(CM_MCS_PRESETNAME(1, ByteVector { 'X' })), Msg::Ack);
    // 19 is the last preset, which ReadName knows as 15.
    ASSERT_EQ(AnswerCode(Bare(Cmd::Store, { 19 })), Msg::Ack);
    // Leaves the unit on a preset other than 0, so that the reset has both a number and a running
    // preset to put back.
    ASSERT_EQ(AnswerCode(Bare(Cmd::Recall, { 2 })), Msg::Ack);
    // Setting a password does not shut out the connection that set it; the reset on the next line
    // is still accepted.
    ASSERT_EQ(AnswerCode(CM_MCS_SET_LOCK(1, "12")), Msg::Ack);

    ASSERT_EQ(AnswerCode(Bare(Cmd::FactoryReset)), Msg::Ack);
    EXPECT_EQ(Flags(), ByteVector(16, 0));
    EXPECT_EQ(NameOf(15), "Default");
    EXPECT_EQ(Ask(Bare(Cmd::PresetNumberQuery))->payload, ByteVector { 0 });
    EXPECT_EQ(ReadRunning(), FactoryPresetBlock(0));
    EXPECT_TRUE(sim.IsLocked()); // the lock is not preset memory
}

TEST_F(SimulatorTest, DownloadWritesAUserPresetPieceByPiece)
{
    DeviceBlock block = FactoryPresetBlock(3);
    block[1] = 'D';
    const int slot = 15;
    for (std::uint8_t piece = 0; piece <= kLastPiece; ++piece) {
        // The last piece starts at 5 * 40 = 200 and is sent with 20 bytes, although reading it
        // back gives 22.
        const std::size_t count = piece == kLastPiece ? kLastPieceSentSize : kPieceSize;
        const CM_MCS_DOWNLOAD cmd(1, piece, slot, block.data() + kPieceSize * piece, count);
        const std::optional<LCmd> answer = Ask(cmd);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->code, Msg::DownloadPreset);
        EXPECT_EQ(answer->payload, ByteVector { piece });
        // Nothing is visible until the last piece is in.
        EXPECT_EQ(sim.IsStored(slot), piece == kLastPiece);
    }
    const DeviceBlock stored = ReadStored(kFirstUserPreset + slot);
    // Bytes 220 and 221 are not sent; they keep what the slot held.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 220, stored.begin()));
    EXPECT_EQ(NameOf(slot), "DTV4   ");
}

TEST_F(SimulatorTest, BrokenOffDownloadLeavesTheSlotAlone)
{
    const DeviceBlock block = FactoryPresetBlock(2);
    // Three of the six pieces for slot 4 arrive and are never completed.
    for (std::uint8_t piece = 0; piece < 3; ++piece)
        Ask(CM_MCS_DOWNLOAD(1, piece, 4, block.data() + kPieceSize * piece, kPieceSize));
    // The next download is for another slot; its last piece must not carry
    // the first slot's pieces along.
    const DeviceBlock other = FactoryPresetBlock(1);
    // A last piece on its own is enough to complete slot 5. Its first 200 bytes must then come
    // from what slot 5 held before, which is an empty block.
    Ask(CM_MCS_DOWNLOAD(1, kLastPiece, 5, other.data() + 200, kLastPieceSentSize));
    EXPECT_FALSE(sim.IsStored(4));
    EXPECT_EQ(ReadStored(kFirstUserPreset + 4), EmptyUserBlock());
    const DeviceBlock slot5 = ReadStored(kFirstUserPreset + 5);
    EXPECT_TRUE(std::equal(slot5.begin(), slot5.begin() + 200, EmptyUserBlock().begin()));
}

TEST_F(SimulatorTest, LockedUnitAsksForThePasswordEachConnection)
{
    sim = Simulator(SimSettings { 1, kDefaultVersionText, "9386", 1 });
    const std::optional<LCmd> lock = Ask(Bare(Cmd::LockParamQuery));
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->payload, (ByteVector { 0, 0, 0, 0, 0, 1 })); // no password on the wire
    // Identify and Version are answered even while locked, so an editor can recognise the unit
    // before it asks for the password.
    EXPECT_EQ(AnswerCode(Bare(Cmd::Identify)), Msg::IdType);
    EXPECT_EQ(AnswerCode(Bare(Cmd::VersionQuery)), Msg::Version);
    EXPECT_EQ(AnswerCode(Bare(Cmd::StoredFlagsQuery)), Msg::Nak);
    EXPECT_EQ(AnswerCode(CM_MCS_GAIN(1, 0, 0, 1)), Msg::Nak);

    // The answer repeats the selector, then gives 1 for a match or 0. A wrong password is
    // therefore answered normally and not with Nak, and the unit stays locked.
    EXPECT_EQ(Ask(CM_MCS_PASS_SUBMIT(1, "1234"))->payload, (ByteVector { 0, 0 }));
    EXPECT_EQ(AnswerCode(Bare(Cmd::StoredFlagsQuery)), Msg::Nak);
    EXPECT_EQ(Ask(CM_MCS_PASS_SUBMIT(1, "9386"))->payload, (ByteVector { 0, 1 }));
    EXPECT_EQ(AnswerCode(Bare(Cmd::StoredFlagsQuery)), Msg::SaveFlag);
    EXPECT_EQ(AnswerCode(CM_MCS_GAIN(1, 0, 0, 1)), Msg::Ack);

    // Ends the connection and with it the unlocked state. The password itself stays set, so the
    // next gain command is refused.
    Ask(Bare(Cmd::EndLink, {}, kAllUnits));
    EXPECT_EQ(AnswerCode(CM_MCS_GAIN(1, 0, 0, 2)), Msg::Nak);
    // The refused command carried 2, and the 1 from the unlocked connection is still there.
    EXPECT_EQ(sim.Running().inAGain, 1);
}

TEST_F(SimulatorTest, SetLockChangesAndClearsThePassword)
{
    EXPECT_EQ(
        Ask(CM_MCS_PASS_SUBMIT(1, "0000"))->payload, (ByteVector { 0, 1 })); // nothing to unlock
    ASSERT_EQ(AnswerCode(CM_MCS_SET_LOCK(1, "AB")), Msg::Ack);
    EXPECT_EQ(Ask(Bare(Cmd::LockParamQuery))->payload[5], 1);
    // The unit is still unlocked for the connection that set the password. The lock takes effect
    // only after this.
    Ask(Bare(Cmd::EndLink, {}, kAllUnits));

    // Without this refusal, anyone could replace a password they do not know.
    EXPECT_EQ(AnswerCode(CM_MCS_SET_LOCK(1, "ZZZZ")), Msg::Nak);
    // "AB" goes out padded with zeros, and only that matches.
    EXPECT_EQ(Ask(CM_MCS_PASS_SUBMIT(1, "AB  "))->payload, (ByteVector { 0, 0 }));
    LCmd otherSelector = CM_MCS_PASS_SUBMIT(1, "AB");
    // The password is right but belongs to selector 0. With 1 it is refused, and the answer
    // repeats the selector that was sent.
    otherSelector.payload[0] = 1;
    EXPECT_EQ(Ask(otherSelector)->payload, (ByteVector { 1, 0 }));
    EXPECT_FALSE(sim.IsUnlocked());
    EXPECT_EQ(Ask(CM_MCS_PASS_SUBMIT(1, "AB"))->payload, (ByteVector { 0, 1 }));

    ASSERT_EQ(AnswerCode(CM_MCS_SET_LOCK(1, "")), Msg::Ack);
    EXPECT_EQ(Ask(Bare(Cmd::LockParamQuery))->payload[5], 0);
    // A new connection is needed to show that the password is gone, since this one was unlocked
    // already.
    Ask(Bare(Cmd::EndLink, {}, kAllUnits));
    EXPECT_EQ(AnswerCode(Bare(Cmd::StoredFlagsQuery)), Msg::SaveFlag);
}

// Each level is four bytes, lowest first: 6D 15 05 00 is 0x0005156D, or 333165. Bytes left over at
// the end are ignored. The top byte is made unsigned before the shift because moving it into the
// sign bit of an int would go wrong.
std::vector<std::uint32_t> LevelsOf(const LCmd& message)
{
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i + 3 < message.payload.size(); i += 4)
        values.push_back(message.payload[i] | message.payload[i + 1] << 8
            | message.payload[i + 2] << 16
            | static_cast<std::uint32_t>(message.payload[i + 3]) << 24);
    return values;
}

TEST_F(SimulatorTest, LevelsMoveAndFollowTheSeed)
{
    // Has the same default settings as the fixture's unit, seed included, so its levels must match
    // at every step. The three units are queried once each per turn to keep them in step.
    Simulator same;
    Simulator other(SimSettings { 1, kDefaultVersionText, "", 99 });
    std::vector<std::vector<std::uint32_t>> course;
    bool differsFromOther = false;
    for (int i = 0; i < 20; ++i) {
        const std::optional<LCmd> answer = Ask(Bare(Cmd::LevelQuery));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->code, Msg::LevelShow);
        ASSERT_EQ(answer->payload.size(), 36u);
        course.push_back(LevelsOf(*answer));
        EXPECT_EQ(course.back(), LevelsOf(*same.Handle(Bare(Cmd::LevelQuery))));
        // One difference in 20 turns is enough, as two seeds may happen to agree on a single
        // reading.
        differsFromOther |= course.back() != LevelsOf(*other.Handle(Bare(Cmd::LevelQuery)));
    }
    EXPECT_TRUE(differsFromOther);
    EXPECT_NE(course.front(), course.back());

    // Muted, every meter shows less than its first segment.
    Ask(CM_MCS_MUTE(1, 1));
    // LevelsOf returns its own vector, which lives as long as the loop. The answer it was made
    // from is gone before the first turn.
    for (std::uint32_t v : LevelsOf(*Ask(Bare(Cmd::LevelQuery))))
        EXPECT_LE(v, 333165u);
}

TEST_F(SimulatorTest, LimiterFlagsFollowTheThresholds)
{
    // Factory thresholds are at +20 dB, out of reach; -40 dB always acts.
    Ask(CM_MCS_COMP(1, 1, 1, 7, 49, 499, 100));
    for (int i = 0; i < 30; ++i) {
        const std::optional<LCmd> answer = Ask(Bare(Cmd::LimitFlagQuery));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->code, Msg::LimitFlag);
        ASSERT_EQ(answer->payload.size(), 1u);
        // Only the center output got the low threshold, so its bit alone must be set, on each of
        // the 30 readings.
        EXPECT_EQ(answer->payload[0], 0x02);
    }
    // The threshold is still low, but a muted output has no level that could exceed it.
    Ask(CM_MCS_MUTE(1, 1));
    EXPECT_EQ(Ask(Bare(Cmd::LimitFlagQuery))->payload, ByteVector { 0 });
}

TEST_F(SimulatorTest, HandleFrameWorksOnWholeFrames)
{
    const ByteVector frame = EncodeFrame(LCmd(1, Cmd::Identify));
    EXPECT_EQ(sim.HandleFrame(frame),
        (ByteVector { 0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11 }));
    // No answer becomes an empty frame here, where Handle would return an empty optional.
    EXPECT_TRUE(sim.HandleFrame(EncodeFrame(LCmd(3, Cmd::Identify))).empty());
}

TEST_F(SimulatorTest, LoadUserSlotFillsTheSlotItNames)
{
    DeviceBlock block = FactoryPresetBlock(2);
    block[1] = 'L';
    EXPECT_TRUE(sim.LoadUserSlot(MakeUserSlot(9, block)));
    // The slot carries its own preset number. 3 is a factory preset and 20 is past the last one,
    // so both are refused; 9 is user preset 9 - 4 = 5, the flag expected below.
    EXPECT_FALSE(sim.LoadUserSlot(MakeUserSlot(3, block)));
    EXPECT_FALSE(sim.LoadUserSlot(MakeUserSlot(20, block)));
    ByteVector flags(16, 0);
    flags[5] = 255;
    EXPECT_EQ(Flags(), flags);
    EXPECT_EQ(NameOf(5), "LTV3   ");
}

TEST_F(SimulatorTest, TheMicLevelKnobTurnsTheRunningMicGainUpToItsTop)
{
    const FieldInfo& gain = *FindField("mic.gain");
    // A copy of the whole preset, so later turns of the knob do not change what they are compared
    // with.
    const PresetRecord before = sim.Running();
    sim.TurnMicLevelKnob();
    EXPECT_EQ(sim.Running().inAGain, before.inAGain + 1);
    EXPECT_EQ(ChangedFields(before, sim.Running()).size(), 1u);
    EXPECT_EQ(BlockValue(ReadRunning(), gain), before.inAGain + 1u);
    // The stored copy of the preset is not the running one.
    EXPECT_EQ(BlockValue(ReadStored(0), gain), before.inAGain);
    // That is maxRaw + 1 turns, enough to go past the top from any starting value. The gain must
    // stop at maxRaw and not wrap around.
    for (std::uint32_t turn = 0; turn <= gain.maxRaw; ++turn)
        sim.TurnMicLevelKnob();
    EXPECT_EQ(sim.Running().inAGain, gain.maxRaw);
}

} // namespace
