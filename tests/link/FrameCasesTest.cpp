// Receive-side frame cases: what the link hands up from a byte stream, and how
// each handed-up frame parses (the owner gets ParseFrame of those bytes).
// Every stream goes over a real pseudo-terminal whole, byte by byte and in
// random pieces, so the worker's reads are split at every kind of place.

#include "../support/LinkTestSupport.h"

#include "link/LCmd.h"
#include "link/LCommProc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Delivery {
    ByteVector bytes;
    // ParseFrame of those bytes.
    std::uint8_t unitId;
    std::uint8_t code;
    ByteVector payload;
};

struct FrameCase {
    const char* name;
    ByteVector stream;
    std::vector<Delivery> delivered;
};

enum class Split { Whole, ByteByByte, RandomPieces };

ByteVector Slice(const ByteVector& bytes, std::size_t from, std::size_t to)
{
    return ByteVector(
        bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

ByteVector With(ByteVector bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

// The same bytes with the check byte made to agree again.
ByteVector Rechecked(ByteVector bytes)
{
    bytes.back() = FrameCheckByte(bytes.data(), bytes.size() - 1);
    return bytes;
}

const ByteVector kAck = DeviceFrame(1, 0x01); // 10 02 01 00 01 01 10 03 00
const ByteVector kLevelPayload { 0x40, 0x41, 0x42, 0x43 };
const ByteVector kLevel = DeviceFrame(2, 0x31, kLevelPayload); // 13 bytes, check 0x37
const ByteVector kDlePayload { 0x10, 0x03, 0x10, 0x02, 0x05 };
const ByteVector kData = DeviceFrame(1, 0x24, kDlePayload);
const ByteVector kLongPayload(254, 0x10);
const ByteVector kLong = DeviceFrame(3, 0x30, kLongPayload);

const Delivery kAckOk { kAck, 1, 0x01, {} };
const Delivery kLevelOk { kLevel, 2, 0x31, kLevelPayload };
const Delivery kDataOk { kData, 1, 0x24, kDlePayload };

// Which bytes get dropped, and where the length byte ends a frame, follows
// from the assembly rules: nothing before DLE, DLE must be followed by STX, and
// the frame ends after L + 8 bytes. When those bytes do not end in DLE ETX and
// the right check byte, the start was false: only its first byte is dropped and
// the search for a frame goes on from the byte after it, so one damaged length
// byte costs no more than the frame it is in.
const FrameCase kCases[] = {
    { "LeadingNoise", Concat({ { 0x00, 0xFF, 0x03, 0x02 }, kAck }), { kAckOk } },
    // The second DLE is dropped, so the frame keeps its first.
    { "DleDleStx", Concat({ { 0x10 }, kAck }), { kAckOk } },
    // A DLE waits for its STX past any other byte.
    { "DleJunkStx", Concat({ { 0x10, 0x41 }, Slice(kAck, 1, kAck.size()) }), { kAckOk } },
    { "StrayDleEtx", Concat({ { 0x10, 0x03 }, kAck, { 0x10, 0x03 }, kLevel }),
        { kAckOk, kLevelOk } },
    { "DleInsidePayload", kData, { kDataOk } },
    { "LongPayloadOfDles", kLong, { { kLong, 3, 0x30, kLongPayload } } },
    { "WrongCheckByte", Concat({ With(kData, kData.size() - 1, 0xEE), kAck }), { kAckOk } },
    { "DamagedTrailer", Concat({ With(kData, kData.size() - 3, 0x11), kAck }), { kAckOk } },
    // Sent that way, check byte and all: still no frame, and the next one is found.
    { "BadTrailerWithItsCheck", Concat({ Rechecked(With(kData, kData.size() - 3, 0x11)), kAck }),
        { kAckOk } },
    { "BackToBack", Concat({ kAck, kLevel, kData }), { kAckOk, kLevelOk, kDataOk } },
    // L = 5 on a 9-byte frame takes in the head of the next; that head is
    // found again.
    { "LengthTooLong", Concat({ With(kAck, 4, 5), kLevel, kAck }), { kLevelOk, kAckOk } },
    // L = 16 takes in the whole next frame and the head of the one after.
    { "LengthLongerThanTheNextFrame", Concat({ With(kAck, 4, 16), kLevel, kAck }),
        { kLevelOk, kAckOk } },
    { "LengthTooShort", Concat({ With(kLevel, 4, 1), kAck }), { kAckOk } },
    { "LengthTooShortThenTwoGood", Concat({ With(kLevel, 4, 1), kAck, kLevel }),
        { kAckOk, kLevelOk } },
    // A stray DLE STX turns the real start into the header of a false frame.
    { "StrayStartBeforeAFrame", Concat({ { 0x10, 0x02 }, kAck, kLevel }), { kAckOk, kLevelOk } },
    { "LengthZero", Concat({ { 0x10, 0x02, 0x01, 0x00, 0x00, 0x14, 0x10, 0x03 }, kAck }),
        { kAckOk } },
    // Eight bytes by its length, but the trailer is not where L = 0 puts it.
    { "LengthZeroWithItsCheck",
        Concat({ Rechecked({ 0x10, 0x02, 0x01, 0x00, 0x00, 0x14, 0x10, 0x03 }), kAck }),
        { kAckOk } },
    // A frame that loses its tail is completed by the head of the next; that
    // head is found again.
    { "CutOffByNext", Concat({ Slice(kLevel, 0, 10), kAck, kAck }), { kAckOk, kAckOk } },
};

const char* const kSplitNames[] = { "Whole", "ByteByByte", "RandomPieces" };

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(Split split, std::ostream* out)
{
    *out << kSplitNames[static_cast<int>(split)];
}

using Param = std::tuple<FrameCase, Split>;

class FrameCases : public testing::TestWithParam<Param> {
protected:
    void Play(const ByteVector& stream, Split split)
    {
        if (split == Split::Whole) {
            device.Write(stream);
            return;
        }
        std::mt19937 random(20240611);
        std::uniform_int_distribution<std::size_t> pieceSize(1, 7);
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t n
                = split == Split::ByteByByte ? 1 : std::min(pieceSize(random), stream.size() - at);
            device.Write(Slice(stream, at, at + n));
            at += n;
            SpinFor(1); // lets the worker read this piece on its own
        }
    }

    PtyDevice device;
    LinkRecorder recorder;
};

TEST_P(FrameCases, HandsUpAndParses)
{
    const FrameCase& c = std::get<0>(GetParam());
    ASSERT_TRUE(device.IsValid());
    LCommProc link(&recorder);
    ASSERT_TRUE(link.Open(device.SlavePath()));
    link.SetPollSuspended(true);

    Play(c.stream, std::get<1>(GetParam()));
    SpinUntil([&] { return recorder.frames.size() >= c.delivered.size(); });
    SpinFor(30); // room for a frame that should not come

    ASSERT_EQ(recorder.frames.size(), c.delivered.size());
    for (std::size_t i = 0; i < c.delivered.size(); ++i) {
        const Delivery& want = c.delivered[i];
        const LinkRecorder::Frame& got = recorder.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(got.bytes, want.bytes);
        EXPECT_EQ(got.cmd.unitId, want.unitId);
        EXPECT_EQ(got.cmd.code, want.code);
        EXPECT_EQ(got.cmd.payload, want.payload);
    }
}

std::string CaseName(const testing::TestParamInfo<Param>& info)
{
    return std::string(std::get<0>(info.param).name) + "_"
        + kSplitNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Received, FrameCases,
    testing::Combine(testing::ValuesIn(kCases),
        testing::Values(Split::Whole, Split::ByteByByte, Split::RandomPieces)),
    CaseName);

} // namespace
