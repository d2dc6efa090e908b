/*
 * Checks the frame encoding and parsing on fixed byte strings, with no port or link involved. The
 * encoding tests pin the layout, eight bytes around a code and its payload, and one round trip
 * joins both directions. The parse table then feeds damaged and short input to show what
 * ParseFrame returns for it.
 */
#include "link/LCmd.h"

#include <gtest/gtest.h>

#include <ostream>

TEST(Frame, BareCommandIsNineBytesWithCheck)
{
    const ByteVector frame = EncodeFrame(CM_MCS_CMD(1, 0x10));
    EXPECT_EQ(frame, (ByteVector { 0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11 }));
}

TEST(Frame, DleAndEtxInsidePayloadAreNotStuffed)
{
    LCmd cmd(1, 0x34);
    cmd.payload = { 0x10, 0x03, 0x10 };
    const ByteVector frame = EncodeFrame(cmd);
    ASSERT_EQ(frame.size(), 4u + 8u);
    // The length byte counts the code as well as the payload: 1 + 3 = 4.
    EXPECT_EQ(frame[4], 4);
    EXPECT_EQ(ByteVector(frame.begin() + 6, frame.begin() + 9), cmd.payload);
    EXPECT_EQ(frame.back(), FrameCheckByte(frame.data(), frame.size() - 1));
    // The shortcut: DLE STX DLE ETX contribute 0x01.
    EXPECT_EQ(frame.back(), 0x01 ^ 0x00 ^ 0x01 ^ 0x04 ^ 0x34 ^ 0x10 ^ 0x03 ^ 0x10);
}

TEST(Frame, UnframedIsPayloadOnly)
{
    CM_MCS_CMD cmd(1, 0x20, 7);
    EXPECT_EQ(EncodeFrame(cmd, false), (ByteVector { 7 }));
    const LCmd raw = ParseFrame({ 1, 2, 3 }, false);
    EXPECT_EQ(raw.unitId, 0);
    EXPECT_EQ(raw.code, 0);
    EXPECT_EQ(raw.payload, (ByteVector { 1, 2, 3 }));
}

TEST(Frame, RoundTripKeepsUnitCodeAndPayload)
{
    LCmd cmd(7, 0x24);
    // From i = 37 the product passes 255 and the cast keeps its low byte: 259 becomes 3.
    for (int i = 0; i < 41; ++i)
        cmd.payload.push_back(static_cast<std::uint8_t>(i * 7));
    // As the unit sends it: its own id in byte 2.
    const LCmd back = ParseFrame(EncodeDeviceFrame(cmd));
    EXPECT_EQ(back.unitId, 7);
    EXPECT_EQ(back.code, 0x24);
    EXPECT_EQ(back.payload, cmd.payload);
}

struct ParseCase {
    const char* name;
    ByteVector bytes;
    std::uint8_t unitId;
    std::uint8_t code;
    ByteVector payload;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParseFrameCases : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseFrameCases, Parses)
{
    const ParseCase& c = GetParam();
    const LCmd cmd = ParseFrame(c.bytes);
    EXPECT_EQ(cmd.unitId, c.unitId);
    EXPECT_EQ(cmd.code, c.code);
    EXPECT_EQ(cmd.payload, c.payload);
}

// A wrong check byte does not stop the parse. Without DLE ETX before the check byte the unit is 0
// and the code is the first byte, as with the lone 0x42. A length of 0xFF asks for 254 payload
// bytes, but only four follow the code, so those four come back, trailer included.
INSTANTIATE_TEST_SUITE_P(Received, ParseFrameCases,
    ::testing::Values(
        ParseCase { "ack", { 0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00 }, 1, 1, {} },
        ParseCase { "wrongCheckAccepted",
            { 0x10, 0x02, 0x01, 0x00, 0x02, 0x14, 0x05, 0x10, 0x03, 0xEE }, 1, 0x14, { 5 } },
        ParseCase { "badTrailerIsFromNoUnit",
            { 0x10, 0x02, 0x01, 0x00, 0x02, 0x14, 0x05, 0x11, 0x03, 0x00 }, 0, 0x10, { 5 } },
        ParseCase { "lengthZeroEmptyPayload",
            { 0x10, 0x02, 0x01, 0x00, 0x00, 0x14, 0x10, 0x03, 0x00 }, 1, 0x14, {} },
        ParseCase { "lengthClippedToBytesPresent",
            { 0x10, 0x02, 0x01, 0x00, 0xFF, 0x14, 0x05, 0x10, 0x03, 0x00 }, 1, 0x14,
            { 0x05, 0x10, 0x03, 0x00 } },
        ParseCase { "empty", {}, 0, 0, {} }, ParseCase { "single", { 0x42 }, 0, 0x42, {} }),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });
