// Faults the unit puts on its answers, and how the line carries them out.

#include "sim/FaultInjector.h"

#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "sim/DeviceFrames.h"
#include "sim/LineEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

ByteVector Answer(std::uint8_t code, ByteVector payload = {})
{
    LCmd message(1, code);
    message.payload = std::move(payload);
    return EncodeDeviceFrame(message);
}

ByteVector Twice(const ByteVector& frame)
{
    ByteVector out = frame;
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

const ByteVector kVersion = Answer(Msg::Version, ByteVector(16, 'V'));

TEST(FaultInjector, LaterKindsLeaveTheDropAndCorruptPicksOfASeedAlone)
{
    FaultInjector before(FaultRates { 0.3, 0.3 }, 7);
    FaultInjector after(FaultRates { 0.3, 0.3, 0.5, 0.5, 0.0 }, 7);
    for (int i = 0; i < 300; ++i) {
        const FaultedAnswer a = before.Apply(kVersion);
        const FaultedAnswer b = after.Apply(kVersion);
        if (a.bytes.empty()) {
            EXPECT_TRUE(b.bytes.empty()) << i;
            EXPECT_FALSE(b.late) << i;
        } else {
            // Byte for byte the same damage, at most sent twice.
            EXPECT_TRUE(b.bytes == a.bytes || b.bytes == Twice(a.bytes)) << i;
        }
    }
    EXPECT_EQ(after.Dropped(), before.Dropped());
    EXPECT_EQ(after.Corrupted(), before.Corrupted());
    EXPECT_GT(after.Counts().late, 0u);
    EXPECT_GT(after.Counts().duplicated, 0u);
}

TEST(FaultInjector, TheSameSeedDamagesTheSameAnswers)
{
    const FaultRates rates { 0.2, 0.2, 0.2, 0.2, 0.2 };
    FaultInjector first(rates, 11);
    FaultInjector again(rates, 11);
    FaultInjector other(rates, 12);
    int differences = 0;
    for (int i = 0; i < 200; ++i) {
        const FaultedAnswer a = first.Apply(kVersion);
        const FaultedAnswer b = again.Apply(kVersion);
        const FaultedAnswer c = other.Apply(kVersion);
        EXPECT_EQ(a.bytes, b.bytes) << i;
        EXPECT_EQ(a.late, b.late) << i;
        differences += a.bytes != c.bytes || a.late != c.late;
    }
    EXPECT_GT(differences, 20);
    const FaultCounts& n = first.Counts();
    for (std::size_t count : { n.dropped, n.corrupted, n.late, n.duplicated, n.resized })
        EXPECT_GT(count, 10u);
}

TEST(FaultInjector, LateAndDuplicateKeepTheFrameWhole)
{
    FaultInjector late(FaultRates { 0, 0, 1.0, 0, 0 }, 1);
    FaultInjector twice(FaultRates { 0, 0, 0, 1.0, 0 }, 1);
    for (const ByteVector& frame : { Answer(Msg::Ack), kVersion }) {
        const FaultedAnswer held = late.Apply(frame);
        EXPECT_EQ(held.bytes, frame);
        EXPECT_TRUE(held.late);
        const FaultedAnswer doubled = twice.Apply(frame);
        EXPECT_EQ(doubled.bytes, Twice(frame));
        EXPECT_FALSE(doubled.late);
    }
    EXPECT_EQ(late.Counts().late, 2u);
    EXPECT_EQ(twice.Counts().duplicated, 2u);
}

struct ResizeCase {
    const char* what;
    ByteVector payload;
    bool canShrink;
    bool canGrow;
};

TEST(FaultInjector, ResizedAnswersAreWellFormedFramesOfAnotherLength)
{
    const std::vector<ResizeCase> cases = {
        { "no payload", {}, false, true },
        { "one byte", { 0x10 }, true, true },
        { "version text", ByteVector(16, 'V'), true, true },
        { "longest payload", ByteVector(254, 0x10), true, false },
    };
    for (const ResizeCase& c : cases) {
        const ByteVector frame = Answer(Msg::Version, c.payload);
        FaultInjector faults(FaultRates { 0, 0, 0, 0, 1.0 }, 5);
        int shorter = 0;
        int longer = 0;
        for (int i = 0; i < 100; ++i) {
            const ByteVector got = faults.Apply(frame).bytes;
            // The reader takes only frames with a consistent length, trailer and check byte.
            HostFrameReader reader;
            ASSERT_EQ(reader.Feed(got), std::vector<ByteVector> { got }) << c.what << " " << i;
            const LCmd parsed = ParseFrame(got);
            EXPECT_EQ(parsed.unitId, 1) << c.what;
            EXPECT_EQ(parsed.code, Msg::Version) << c.what;
            const ByteVector& p = parsed.payload;
            if (p.size() < c.payload.size()) {
                ++shorter;
                EXPECT_TRUE(std::equal(p.begin(), p.end(), c.payload.begin())) << c.what;
            } else {
                ++longer;
                ASSERT_EQ(p.size(), c.payload.size() + 1) << c.what;
                EXPECT_TRUE(std::equal(c.payload.begin(), c.payload.end(), p.begin())) << c.what;
            }
        }
        EXPECT_EQ(shorter > 0, c.canShrink) << c.what;
        EXPECT_EQ(longer > 0, c.canGrow) << c.what;
        EXPECT_EQ(faults.Counts().resized, 100u) << c.what;
    }
}

ByteVector HostFrame(std::uint8_t code)
{
    return EncodeFrame(LCmd(1, code));
}

// A unit whose answer to Identify is late; every answer is its code alone.
class HeldReplyTest : public ::testing::TestWithParam<bool> {
protected:
    static constexpr std::int64_t kDelay = 2'200'000'000;

    LineEngine engine { [this](const ByteVector& frame) {
                           const std::uint8_t code = ParseHostFrame(frame).code;
                           handled.push_back(code);
                           return LineReply { { code }, code == Cmd::Identify ? kDelay : 0 };
                       },
        GetParam() };
    ByteVector handled;

    void Send(std::uint8_t code, std::int64_t now)
    {
        const ByteVector frame = HostFrame(code);
        engine.TakeIn(frame.data(), frame.size(), now);
        engine.Tick(now);
    }
    // Everything due by now, ticking as a port would at each wake-up.
    ByteVector OutputUntil(std::int64_t now)
    {
        ByteVector out;
        for (std::int64_t wake = engine.NextWake(); wake >= 0 && wake <= now;
             wake = engine.NextWake()) {
            engine.Tick(wake);
            const ByteVector part = engine.TakeOutput();
            out.insert(out.end(), part.begin(), part.end());
        }
        engine.Tick(now);
        const ByteVector part = engine.TakeOutput();
        out.insert(out.end(), part.begin(), part.end());
        return out;
    }
};

TEST_P(HeldReplyTest, ALateAnswerGoesFirstAndDoesNotStopTheUnit)
{
    Send(Cmd::Identify, 0);
    Send(Cmd::Poll, 1'000'000);
    EXPECT_TRUE(OutputUntil(kDelay - 1).empty());
    // The unit took the next frame in the meantime; its answer waits its turn.
    EXPECT_EQ(handled, (ByteVector { Cmd::Identify, Cmd::Poll }));
    EXPECT_EQ(OutputUntil(kDelay + 1'000'000'000), (ByteVector { Cmd::Identify, Cmd::Poll }));
    EXPECT_EQ(engine.NextWake(), -1);

    // With nothing held, answers go at once again.
    Send(Cmd::Poll, 2 * kDelay);
    EXPECT_EQ(OutputUntil(2 * kDelay + 100'000'000), (ByteVector { Cmd::Poll }));
}

TEST_P(HeldReplyTest, AClientThatHangsUpDoesNotLeaveItsLateAnswerToTheNext)
{
    Send(Cmd::Identify, 0);
    OutputUntil(kDelay / 2);
    engine.Reset();
    EXPECT_TRUE(OutputUntil(2 * kDelay).empty());
    EXPECT_EQ(engine.NextWake(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    LineEngine, HeldReplyTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? "WireSpeed" : "AtOnce");
    });

} // namespace
