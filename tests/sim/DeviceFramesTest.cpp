#include "sim/DeviceFrames.h"

#include "link/LCmd.h"
#include "sim/FaultInjector.h"
#include "sim/LinePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ByteVector HostFrame(std::uint8_t unit, std::uint8_t code, ByteVector payload = {})
{
    LCmd cmd(unit, code);
    cmd.payload = std::move(payload);
    return EncodeFrame(cmd);
}

ByteVector Join(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const ByteVector& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DeviceFrames, AnswerFrameIsWhatTheEditorParses)
{
    LCmd message(7, 0x29);
    message.payload = { 0x10, 0x03, 0x10, 0x02, 'A' };
    const ByteVector frame = EncodeDeviceFrame(message);
    ASSERT_EQ(frame.size(), message.payload.size() + 9);
    EXPECT_EQ(frame[2], 7);
    EXPECT_EQ(frame[3], 0);
    EXPECT_EQ(frame[4], 6);
    EXPECT_EQ(frame.back(), FrameCheckByte(frame.data(), frame.size() - 1));

    const LCmd parsed = ParseFrame(frame);
    EXPECT_EQ(parsed.unitId, 7);
    EXPECT_EQ(parsed.code, 0x29);
    EXPECT_EQ(parsed.payload, message.payload);
}

TEST(DeviceFrames, HostFrameNamesTheAddressedUnit)
{
    const LCmd cmd = ParseHostFrame(HostFrame(3, 0x34, { 0, 1, 90 }));
    EXPECT_EQ(cmd.unitId, 3);
    EXPECT_EQ(cmd.code, 0x34);
    EXPECT_EQ(cmd.payload, (ByteVector { 0, 1, 90 }));
}

struct StreamCase {
    const char* what;
    ByteVector stream;
    std::vector<ByteVector> frames;
};

TEST(HostFrameReader, FindsWholeFramesInNoisyStreams)
{
    const ByteVector a = HostFrame(1, 0x10);
    const ByteVector b = HostFrame(1, 0x34, { 0x10, 0x02, 0x10, 0x03 });
    ByteVector badCheck = HostFrame(1, 0x13);
    badCheck.back() ^= 0xFF;
    // A header whose length runs into the real frame behind it.
    const ByteVector fakeHeader = { 0x10, 0x02, 0x00, 0x01, 0x03 };

    const std::vector<StreamCase> cases = {
        { "two frames back to back", Join({ a, b }), { a, b } },
        { "garbage before", Join({ { 0x55, 0x03, 0x02, 0xFF }, a }), { a } },
        { "doubled DLE", Join({ { 0x10 }, a }), { a } },
        { "wrong check byte", Join({ badCheck, a }), { a } },
        { "zero length", Join({ { 0x10, 0x02, 0x00, 0x01, 0x00 }, b }), { b } },
        { "bad trailer hides a frame", Join({ fakeHeader, a }), { a } },
        { "payload bytes look like a start", Join({ b, a }), { b, a } },
    };
    for (const StreamCase& c : cases) {
        HostFrameReader whole;
        EXPECT_EQ(whole.Feed(c.stream), c.frames) << c.what;
        EXPECT_FALSE(whole.HasPartialFrame()) << c.what;

        HostFrameReader bytewise;
        std::vector<ByteVector> found;
        for (std::uint8_t byte : c.stream)
            for (ByteVector& f : bytewise.Feed(&byte, 1))
                found.push_back(std::move(f));
        EXPECT_EQ(found, c.frames) << c.what << " (one byte at a time)";
    }
}

TEST(HostFrameReader, ExpireGivesUpAStalledFrameAndKeepsWhatFollows)
{
    const ByteVector a = HostFrame(1, 0x13);
    HostFrameReader reader;
    // A header promising 200 bytes, then a real frame: the reader waits...
    EXPECT_TRUE(reader.Feed(Join({ { 0x10, 0x02, 0x00, 0x01, 200 }, a })).empty());
    EXPECT_TRUE(reader.HasPartialFrame());
    // ...until the sender goes quiet.
    EXPECT_EQ(reader.Expire(), std::vector<ByteVector> { a });
    EXPECT_FALSE(reader.HasPartialFrame());
    EXPECT_EQ(reader.DiscardedBytes(), 5u);
}

TEST(LinePacer, TakesAndSendsTenBitsPerByteAt9600Baud)
{
    LinePacer pacer;
    // Ten bytes that arrive at once are in after ten byte times.
    std::int64_t last = 0;
    for (int i = 0; i < 10; ++i)
        last = pacer.ReceiveByte(1000);
    EXPECT_EQ(last, 1000 + 10 * kByteNs9600);
    EXPECT_EQ(kByteNs9600, 1041666);

    pacer.Transmit(0, { 1, 2, 3 });
    EXPECT_EQ(pacer.NextDue(), kByteNs9600);
    EXPECT_TRUE(pacer.TakeDue(kByteNs9600 - 1).empty());
    EXPECT_EQ(pacer.TakeDue(2 * kByteNs9600), (ByteVector { 1, 2 }));
    // An answer queued now waits for the line to be free.
    pacer.Transmit(2 * kByteNs9600, { 4 });
    EXPECT_EQ(pacer.TakeDue(4 * kByteNs9600 - 1), (ByteVector { 3 }));
    EXPECT_EQ(pacer.TakeDue(4 * kByteNs9600), (ByteVector { 4 }));
    EXPECT_EQ(pacer.NextDue(), -1);
}

TEST(FaultInjector, DropsAndDamagesAsAsked)
{
    const ByteVector frame = { 0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x02 };
    FaultInjector none(0.0, 0.0, 1);
    FaultInjector dropAll(1.0, 0.0, 1);
    FaultInjector corruptAll(0.0, 1.0, 1);
    FaultInjector corruptAgain(0.0, 1.0, 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(none.Apply(frame).bytes, frame);
        EXPECT_TRUE(dropAll.Apply(frame).bytes.empty());
        const ByteVector damaged = corruptAll.Apply(frame).bytes;
        ASSERT_EQ(damaged.size(), frame.size());
        int changed = 0;
        for (std::size_t j = 0; j < frame.size(); ++j)
            changed += damaged[j] != frame[j];
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(corruptAgain.Apply(frame).bytes, damaged); // same seed, same damage
    }
    EXPECT_EQ(dropAll.Dropped(), 20u);
    EXPECT_EQ(corruptAll.Corrupted(), 20u);

    FaultInjector half(0.5, 0.0, 3);
    int lost = 0;
    for (int i = 0; i < 1000; ++i)
        lost += half.Apply(frame).bytes.empty();
    EXPECT_GT(lost, 400);
    EXPECT_LT(lost, 600);
}

} // namespace
