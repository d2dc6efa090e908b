/*
 * Builds commands for the unit and compares their code and payload bytes with literal values, so a
 * change to what goes over the wire shows up here. The table feeds one parameterised test, in
 * which an entry is built by its constructor and then checked for code, payload and unit number.
 * Two separate tests cover the pieces of a download and the names the log gives to message codes.
 */
#include "protocol/Commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandCase {
    // Also becomes the end of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation, as gtest demands.
    const char* name;
    LCmd cmd;
    std::uint8_t code;
    ByteVector payload;
};

class CommandPayloads : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandPayloads, CodeAndPayload)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(c.cmd.code, c.code);
    EXPECT_EQ(c.cmd.payload, c.payload);
    EXPECT_EQ(c.cmd.unitId, 1);
}

// The bytes after the first three are zero; the leading 9 shows where the data starts in a
// payload.
const std::uint8_t kData[40] = {9, 8, 7};

// Values wider than a byte go low byte first: 278 is 0x0116 and is sent as 22, 1. A bypassed peq
// keeps its frequency but sends gain 0x18 in place of 30 and type 0 in place of 2, with the last
// byte set to 1.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CommandPayloads,
    ::testing::Values(
        CommandCase{"peq", CM_MCS_PEQ(1, 0, 0, 3, 30, 278, 22, 2, false), 0x33,
                    {0, 0, 3, 30, 22, 1, 22, 2, 0}},
        CommandCase{"peqBypassSendsFlatPeak", CM_MCS_PEQ(1, 1, 2, 1, 30, 278, 22, 2, true), 0x33,
                    {1, 2, 1, 0x18, 22, 1, 22, 0, 1}},
        CommandCase{"polarityNonZeroIsOne", CM_MCS_POLARITY(1, 4, 2), 0x36, {4, 1}},
        CommandCase{"polarityZero", CM_MCS_POLARITY(1, 0, 0), 0x36, {0, 0}},
        CommandCase{"comp", CM_MCS_COMP(1, 1, 2, 7, 49, 499, 220), 0x30, {1, 2, 7, 49, 243, 1, 220}},
        CommandCase{"delay", CM_MCS_DELAY(1, 0, 7, 480), 0x38, {0, 7, 0xE0, 0x01}},
        CommandCase{"echo", CM_MCS_ECHO(1, 300, 48, 50, 10), 0x3B, {44, 1, 48, 50, 10}},
        CommandCase{"highPass", CM_MCS_HIGH_PASS(1, 0, 1, 256, 10), 0x32, {0, 1, 0, 1, 10}},
        CommandCase{"lowPass", CM_MCS_LOW_PASS(1, 1, 4, 260, 2), 0x31, {1, 4, 4, 1, 2}},
        CommandCase{"gain", CM_MCS_GAIN(1, 1, 0, 90), 0x34, {1, 0, 90}},
        CommandCase{"presetNameShortIsPadded", CM_MCS_PRESETNAME(1, {'A', 'B'}), 0x26,
                    {'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        CommandCase{"passSubmit", CM_MCS_PASS_SUBMIT(1, "AB"), 0x2D, {0, 'A', 'B', 0, 0}},
        CommandCase{"setLock", CM_MCS_SET_LOCK(1, "93865"), 0x2F, {'9', '3', '8', '6'}},
        CommandCase{"dspThousand", CM_MCS_DSP_THOUSAND(1, 0x679C, 1000), 0x17, {0x9C, 0x67, 0xE8, 0x03}},
        CommandCase{"allpass", CM_MCS_LONAG_ALLPASS(1, {0, 466, 481, 250, 0}, 1), 0x16,
                    {0, 0, 0xD2, 1, 0xE1, 1, 250, 0, 0, 0, 1}},
        CommandCase{"micEffect", CM_MCS_MIC_EFFECT(1, 1, 1, true), 0x64, {1, 1, 1}},
        CommandCase{"preGain", CM_MCS_PRE_GAIN(1, 1, 60), 0x68, {1, 60}},
        CommandCase{"fbt", CM_MCS_FBT(1, 6), 0x63, {6}},
        CommandCase{"bare", CM_MCS_CMD(1, 0x22), 0x22, {}},
        CommandCase{"oneByte", CM_MCS_CMD(1, 0x6A, 1), 0x6A, {1}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(Commands, DownloadPiecesCarryFortyOrTwentyBytes)
{
    EXPECT_EQ(CM_MCS_DOWNLOAD(1, 0, 15, kData, 40).payload.size(), 42u);
    // The two numbers in front take two bytes, so 20 bytes of data make a payload of 22 and the
    // data begins at index 2.
    const CM_MCS_DOWNLOAD last(1, 5, 15, kData, 20);
    EXPECT_EQ(last.payload.size(), 22u);
    EXPECT_EQ(last.payload[0], 5);
    EXPECT_EQ(last.payload[1], 15);
    EXPECT_EQ(last.payload[2], 9);
}

TEST(Commands, LogNames)
{
    EXPECT_STREQ(MessageLogName(0x01), "ACK");
    EXPECT_STREQ(MessageLogName(0x02), "NAK");
    EXPECT_STREQ(MessageLogName(0x10), "ID TYPE");
    EXPECT_STREQ(MessageLogName(0x2D), "PASSWORD");
    EXPECT_STREQ(MessageLogName(0x41), "LIMIT FLAG");
    // 0x42 comes right after a listed code. The cast prints a number on failure instead of a
    // character.
    for (std::uint8_t unlisted : {0x03, 0x50, 0x42, 0x00, 0xFF})
        EXPECT_STREQ(MessageLogName(unlisted), "RECEIVE") << int(unlisted);
}

} // namespace
