#include "../support/LinkTestSupport.h"

#include "link/LCommProc.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

namespace {

ByteVector Cmd(std::uint8_t code, std::uint8_t value)
{
    return EncodeFrame(CM_MCS_CMD(1, code, value));
}

ByteVector Ack(const ByteVector&)
{
    return DeviceFrame(1, 0x01);
}

class LCommProcTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.IsValid());
        ASSERT_TRUE(link.Open(device.SlavePath()));
        link.SetPollSuspended(true); // only the poll test wants it
    }

    bool WireIs(const std::vector<ByteVector>& frames)
    {
        const ByteVector expected = Concat(frames);
        SpinUntil([&] { return device.Wire().size() >= expected.size(); });
        SpinFor(30); // room for anything that should not be there
        return device.Wire() == expected;
    }

    PtyDevice device;
    LinkRecorder recorder;
    LCommProc link { &recorder };
};

struct QueueCase {
    const char* name;
    std::vector<std::pair<ByteVector, bool>> sendsWhileBusy; // frame, append
    std::vector<ByteVector> wire; // after the frame in flight
};

void PrintTo(const QueueCase& c, std::ostream* out)
{
    *out << c.name;
}

class QueueOrder : public LCommProcTest, public testing::WithParamInterface<QueueCase> { };

// The frame in flight cannot be answered before the test spins the event loop, so the
// sends below all meet a busy link.
TEST_P(QueueOrder, FramesGoOutOnePerAnswerInQueueOrder)
{
    const ByteVector first = Cmd(0x30, 0);
    link.Send(first, true);
    for (const auto& [frame, append] : GetParam().sendsWhileBusy)
        link.Send(frame, append);
    device.AnswerWith(Ack);
    std::vector<ByteVector> expected { first };
    expected.insert(expected.end(), GetParam().wire.begin(), GetParam().wire.end());
    EXPECT_TRUE(WireIs(expected));
}

const ByteVector R1 = Cmd(0x31, 1), R2 = Cmd(0x31, 2), R3 = Cmd(0x32, 3);
const ByteVector P1 = Cmd(0x40, 1), P2 = Cmd(0x41, 2), P3 = Cmd(0x42, 3);

INSTANTIATE_TEST_SUITE_P(LCommProc, QueueOrder,
    testing::Values(QueueCase { "ReplaceableRunLeavesTheLastInTheFirstsPlace",
                        { { R1, false }, { R2, false }, { P1, true }, { R3, false } }, { R3, P1 } },
        QueueCase { "AppendedKeepOrderAndReplaceableQueuesBehind",
            { { P1, true }, { P2, true }, { P3, true }, { R1, false } }, { P1, P2, P3, R1 } },
        QueueCase { "AppendedAreNeverOverwritten",
            { { P1, true }, { R1, false }, { P2, true }, { R2, false } }, { P1, R2, P2 } }),
    [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST_F(LCommProcTest, WrittenReplaceSlotMakesTheNextReplaceableOpenANewOne)
{
    const ByteVector first = Cmd(0x30, 0), R4 = Cmd(0x33, 4), R5 = Cmd(0x33, 5);
    link.Send(first, true);
    link.Send(R1, false);
    link.Send(P1, true);
    recorder.onFrame = [&](const LinkRecorder::Frame&) {
        if (recorder.frames.size() != 2)
            return;
        // R1 is out, so its slot is gone: R4 queues behind P1 and R5 replaces it there.
        link.Send(R4, false);
        link.Send(R5, false);
    };
    device.AnswerWith(Ack);
    EXPECT_TRUE(WireIs({ first, R1, P1, R5 }));
}

// The worker waits for the handler: what the handler sends meets a busy link and queues,
// so of two replaceable frames only the second goes out, after the handler returned.
TEST_F(LCommProcTest, AnswerIsHandedOverWithElapsedTimeAndWaitsForTheHandler)
{
    constexpr int kAnswerDelayMs = 80;
    const ByteVector query = Cmd(0x13, 0);
    recorder.onFrame = [&](const LinkRecorder::Frame&) {
        if (recorder.frames.size() != 1)
            return;
        link.Send(R1, false);
        QThread::msleep(20);
        link.Send(R2, false);
    };
    device.AnswerWith(
        [](const ByteVector&) {
            return DeviceFrame(1, 0x13, { '4', 'C' });
        },
        kAnswerDelayMs);
    link.Send(query, true);
    ASSERT_TRUE(WireIs({ query, R2 }));
    ASSERT_GE(recorder.frames.size(), 1u);
    const LinkRecorder::Frame& answer = recorder.frames.front();
    EXPECT_EQ(answer.bytes, DeviceFrame(1, 0x13, { '4', 'C' }));
    EXPECT_EQ(answer.cmd.unitId, 1);
    EXPECT_EQ(answer.cmd.code, 0x13);
    EXPECT_EQ(answer.cmd.payload, (ByteVector { '4', 'C' }));
    EXPECT_GE(answer.elapsedMs, kAnswerDelayMs - 10u);
}

// At the end of the id scan the session queues the version query and starts it with
// SendNext from inside the handler. That query is then the frame in flight, and what
// follows must wait for answers one by one as usual.
TEST_F(LCommProcTest, SendNextFromTheHandlerKeepsOneFrameInFlight)
{
    const ByteVector identify = Cmd(0x10, 0), version = Cmd(0x13, 0), lock = Cmd(0x2C, 0);
    recorder.onFrame = [&](const LinkRecorder::Frame&) {
        if (recorder.frames.size() == 1) {
            link.Send(version, true);
            link.SendNext();
        } else if (recorder.frames.size() == 2) {
            link.Send(lock, true);
        }
    };
    int answered = 0;
    device.AnswerWith(
        [&](const ByteVector& frame) { return ++answered <= 2 ? Ack(frame) : ByteVector {}; });
    link.Send(identify, true);
    ASSERT_TRUE(WireIs({ identify, version, lock }));

    link.Send(P1, true); // the lock query is still unanswered
    EXPECT_TRUE(WireIs({ identify, version, lock }));
    device.Write(Ack(lock));
    EXPECT_TRUE(WireIs({ identify, version, lock, P1 }));
}

// An answered frame is done with: waiting on, it must neither be sent again nor reported.
TEST_F(LCommProcTest, AnsweredFrameIsNotResentNorTimedOut)
{
    link.SetTimeout(30);
    link.SetResendLimit(2);
    device.AnswerWith(Ack);
    const ByteVector store = Cmd(0x21, 4);
    link.Send(store, true);
    SpinFor(12 * 30);
    EXPECT_EQ(device.Wire(), store);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_EQ(recorder.frames.size(), 1u);
}

// A damaged answer, or one the line stops in the middle of, is asked for again as
// soon as the line is quiet, long before the answer time-out; without re-sends left
// it waits for the time-out as before.
TEST_F(LCommProcTest, DamagedAnswerIsAskedForAgainOnceTheLineIsQuiet)
{
    const ByteVector good = DeviceFrame(1, 0x01);
    ByteVector badCheck = good;
    badCheck.back() ^= 0x5A;
    const ByteVector cutOff(good.begin(), good.begin() + 5);
    struct Case {
        const char* name;
        ByteVector answer;
        std::uint32_t resendLimit;
        bool resent;
    };
    const Case cases[] = {
        { "bad check byte", badCheck, 2, true },
        { "cut off", cutOff, 2, true },
        { "bad check byte, no re-sends", badCheck, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = device.Wire().size();
        const std::size_t handed = recorder.frames.size();
        const auto since
            = [&] { return ByteVector(device.Wire().begin() + mark, device.Wire().end()); };
        link.SetTimeout(60000); // far beyond this test: only the quiet line can re-send
        link.SetResendLimit(c.resendLimit);
        const ByteVector store = Cmd(0x21, 4);
        link.Send(store, true);
        ASSERT_TRUE(SpinUntil([&] { return since().size() >= store.size(); }));
        device.Write(c.answer);
        if (c.resent) {
            EXPECT_TRUE(SpinUntil([&] { return since().size() >= 2 * store.size(); }));
            EXPECT_EQ(since(), Concat({ store, store }));
        } else {
            SpinFor(20 * LComm::kLineQuietMs);
            EXPECT_EQ(since(), store);
        }
        EXPECT_EQ(recorder.frames.size(), handed);
        device.Write(good);
        EXPECT_TRUE(SpinUntil([&] { return recorder.frames.size() == handed + 1; }));
        EXPECT_TRUE(recorder.errors.empty());
    }
}

struct StreamCase {
    const char* name;
    std::vector<ByteVector> chunks; // written with a pause in between
    std::vector<ByteVector> frames; // as handed over
};

void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.name;
}

class Assembly : public LCommProcTest, public testing::WithParamInterface<StreamCase> { };

TEST_P(Assembly, DeliversWholeFramesByTheirLength)
{
    for (const ByteVector& chunk : GetParam().chunks) {
        device.Write(chunk);
        SpinFor(15);
    }
    const std::size_t want = GetParam().frames.size();
    SpinUntil([&] { return recorder.frames.size() >= want; });
    SpinFor(30);
    ASSERT_EQ(recorder.frames.size(), want);
    for (std::size_t i = 0; i < want; ++i)
        EXPECT_EQ(recorder.frames[i].bytes, GetParam().frames[i]) << "frame " << i;
}

const ByteVector kAnswer = DeviceFrame(1, 0x14, { 0x05 });
const ByteVector kStuffedLooking = DeviceFrame(2, 0x24, { 0x10, 0x02, 0x10, 0x03, 0x10 });
// Check bytes agree with the bytes before them: only a trailer can fail them.
const ByteVector kBadTrailer { 0x10, 0x02, 0x01, 0x00, 0x02, 0x41, 0x07, 0x00, 0x00, 0x57 };
const ByteVector kEmptyLength { 0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x00 };

// kAnswer's shape with one payload byte damaged on the line.
ByteVector Damaged(ByteVector frame)
{
    frame[6] ^= 0x20;
    return frame;
}

ByteVector Part(const ByteVector& frame, std::size_t from, std::size_t to)
{
    return ByteVector(
        frame.begin() + static_cast<long>(from), frame.begin() + static_cast<long>(to));
}

INSTANTIATE_TEST_SUITE_P(LCommProc, Assembly,
    testing::Values(StreamCase { "NoiseBeforeTheStartIsDropped", { { 0x55, 0x03, 0x02 }, kAnswer },
                        { kAnswer } },
        StreamCase { "RepeatedDleStartsOneFrame", { Concat({ { 0x10 }, kAnswer }) }, { kAnswer } },
        StreamCase { "SplitAnywhere",
            { Part(kAnswer, 0, 1), Part(kAnswer, 1, 5), Part(kAnswer, 5, kAnswer.size()) },
            { kAnswer } },
        StreamCase { "BackToBackInOneWrite", { Concat({ kAnswer, kStuffedLooking }) },
            { kAnswer, kStuffedLooking } },
        StreamCase { "MarkersInsideThePayloadAreData", { kStuffedLooking }, { kStuffedLooking } },
        StreamCase {
            "WrongTrailerIsAFalseStart", { Concat({ kBadTrailer, kAnswer }) }, { kAnswer } },
        StreamCase { "LengthZeroIsEightBytes", { Concat({ kEmptyLength, kAnswer }) },
            { kEmptyLength, kAnswer } },
        StreamCase { "DamagedFrameIsDropped", { Concat({ Damaged(kStuffedLooking), kAnswer }) },
            { kAnswer } }),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST_F(LCommProcTest, IdlePollOnlyWhenNothingIsInFlight)
{
    link.SetPollInterval(40);
    link.SetPollUnit(3);
    link.SetPollSuspended(false);
    link.SetTimeout(10000);
    link.SetResendLimit(0);

    const ByteVector pending = Cmd(0x2C, 0);
    link.Send(pending, true);
    link.Send(P1, true);
    SpinFor(300);
    EXPECT_EQ(device.Wire(), pending) << "polled while an answer was awaited";

    device.AnswerWith(Ack);
    device.Write(Ack(pending));
    const ByteVector poll { 0x10, 0x02, 0x00, 0x03, 0x01, 0x12, 0x10, 0x03, 0x11 };
    ASSERT_TRUE(SpinUntil([&] { return device.Frames().size() >= 3; }));
    EXPECT_EQ(device.Frames()[1], P1);
    EXPECT_EQ(device.Frames()[2], poll);

    link.SetPollSuspended(true);
    SpinFor(100);
    const std::size_t settled = device.Wire().size();
    SpinFor(300);
    EXPECT_EQ(device.Wire().size(), settled) << "polled while suspended";
}

// Counts the bytes the worker has taken, so the test knows it is in the hand-off.
class CountingLink : public LCommProc {
public:
    using LCommProc::LCommProc;
    void OnByte(std::uint8_t byte) override
    {
        ++seen;
        LCommProc::OnByte(byte);
    }
    std::atomic<std::size_t> seen { 0 };
};

TEST(LCommProcClose, ReturnsPromptlyWhileTheWorkerWaitsForTheOwner)
{
    PtyDevice device;
    LinkRecorder recorder;
    CountingLink link(&recorder);
    ASSERT_TRUE(link.Open(device.SlavePath()));
    device.Write(kAnswer);
    // No event loop runs here, so the worker is stuck handing the frame over.
    QElapsedTimer clock;
    clock.start();
    while (link.seen < kAnswer.size() && clock.elapsed() < 3000)
        QThread::msleep(1);
    ASSERT_EQ(link.seen, kAnswer.size());
    QThread::msleep(30);

    clock.restart();
    link.Close();
    EXPECT_LT(clock.elapsed(), 1000);
    SpinFor(50);
    EXPECT_TRUE(recorder.frames.empty()) << "a frame of a closed link was handed over";
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(LCommProcTest, CloseFromInsideTheHandlerDoesNotDeadlock)
{
    qint64 closeTook = -1;
    recorder.onFrame = [&](const LinkRecorder::Frame&) {
        QElapsedTimer clock;
        clock.start();
        link.Close();
        closeTook = clock.elapsed();
    };
    device.Write(Concat({ kAnswer, kAnswer }));
    ASSERT_TRUE(SpinUntil([&] { return closeTook >= 0; }));
    EXPECT_LT(closeTook, 1000);
    EXPECT_FALSE(link.IsOpen());
    SpinFor(50);
    EXPECT_EQ(recorder.frames.size(), 1u);
    EXPECT_TRUE(recorder.errors.empty());
}

// The goodbye to the unit is sent right before the link closes; it must not be lost.
TEST_F(LCommProcTest, FrameSentJustBeforeCloseStillGoesOut)
{
    const ByteVector goodbye = EncodeFrame(CM_MCS_CMD(kAllUnits, 0x11));
    link.Send(goodbye, true);
    link.Close();
    EXPECT_TRUE(WireIs({ goodbye }));
}

TEST_F(LCommProcTest, CloseDropsTheQueue)
{
    const ByteVector first = Cmd(0x30, 0);
    link.Send(first, true);
    link.Send(P1, true);
    link.Send(R1, false);
    link.Close();
    device.Write(Ack(first));
    EXPECT_TRUE(WireIs({ first }));
    EXPECT_TRUE(recorder.frames.empty());
}

} // namespace
