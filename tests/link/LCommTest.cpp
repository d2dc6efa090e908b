#include "../support/LinkTestSupport.h"

#include "link/LComm.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

class LCommTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.IsValid()); }

    PtyDevice device;
    LinkRecorder recorder;
    LComm link { &recorder };
};

const ByteVector kFrameToUnit7 = EncodeFrame(CM_MCS_CMD(7, 0x20, 0x05));

TEST(LCommOpen, RefusesWhatIsNoSerialPort)
{
    for (const char* name : { "", "/nonexistent/ttyTUN0", "/dev/null" }) {
        SCOPED_TRACE(name);
        LinkRecorder recorder;
        LComm link(&recorder);
        EXPECT_FALSE(link.Open(QString::fromLatin1(name)));
        EXPECT_FALSE(link.IsOpen());
        link.Close();
    }
}

TEST_F(LCommTest, SecondOpenFailsAndLeavesTheLinkWorking)
{
    ASSERT_TRUE(link.Open(device.SlavePath()));
    EXPECT_FALSE(link.Open(device.SlavePath()));
    ASSERT_TRUE(link.IsOpen());
    link.WriteBuffer(kFrameToUnit7);
    EXPECT_TRUE(SpinUntil([&] { return device.Wire() == kFrameToUnit7; }));
}

TEST_F(LCommTest, WritesOnAClosedLinkGoNowhere)
{
    link.WriteBuffer(kFrameToUnit7);
    ASSERT_TRUE(link.Open(device.SlavePath()));
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    link.WriteBytes(kFrameToUnit7.data(), kFrameToUnit7.size());
    SpinFor(100);
    EXPECT_TRUE(device.Wire().empty());
}

TEST_F(LCommTest, ReceivedBytesArePostedOneByOne)
{
    ASSERT_TRUE(link.Open(device.SlavePath()));
    const ByteVector noise { 0x00, 0x10, 0x02, 0xFF };
    device.Write(noise);
    EXPECT_TRUE(SpinUntil([&] { return recorder.bytes.size() >= noise.size(); }));
    EXPECT_EQ(recorder.bytes, noise);
}

// An unanswered frame goes out 1 + resend limit times; then idle time-outs run and the
// fifth reports, once, naming the unit the frame was for.
TEST(LCommResend, UnansweredFrameIsResentThenReportedOnce)
{
    constexpr int kTimeoutMs = 50;
    for (const std::uint32_t resendLimit : { 0u, 2u }) {
        SCOPED_TRACE(resendLimit);
        PtyDevice unit;
        LinkRecorder heard;
        LComm port(&heard);
        ASSERT_TRUE(port.Open(unit.SlavePath()));
        port.SetTimeout(kTimeoutMs);
        port.SetResendLimit(resendLimit);

        QElapsedTimer clock;
        clock.start();
        port.WriteBuffer(kFrameToUnit7);
        ASSERT_TRUE(SpinUntil([&] { return !heard.errors.empty(); }));
        const qint64 reportedAfter = clock.elapsed();

        const std::vector<ByteVector> copies(resendLimit + 1, kFrameToUnit7);
        EXPECT_EQ(unit.Wire(), Concat(copies));
        EXPECT_EQ(heard.errors.front(), std::make_pair(LinkError::Timeout, std::uint8_t { 7 }));
        EXPECT_GE(reportedAfter, (resendLimit + 5) * kTimeoutMs * 9 / 10);

        // Reported is final for that frame: no re-send, no second report.
        SpinFor(9 * kTimeoutMs);
        EXPECT_EQ(unit.Wire(), Concat(copies));
        EXPECT_EQ(heard.errors.size(), 1u);

        // A new frame starts both counts afresh.
        const ByteVector next = EncodeFrame(CM_MCS_CMD(7, 0x21));
        clock.restart();
        port.WriteBuffer(next);
        ASSERT_TRUE(SpinUntil([&] { return heard.errors.size() == 2; }));
        EXPECT_GE(clock.elapsed(), (resendLimit + 5) * kTimeoutMs * 9 / 10);
        std::vector<ByteVector> all = copies;
        all.insert(all.end(), resendLimit + 1, next);
        EXPECT_EQ(unit.Wire(), Concat(all));
    }
}

// With a first re-send wait, only the first re-send of each frame comes early; the later
// ones and the idle time-outs wait the whole answer time-out.
TEST(LCommResend, FirstResendWaitShortensOnlyTheFirstWait)
{
    constexpr int kTimeoutMs = 400;
    constexpr int kFirstMs = 40;
    PtyDevice unit;
    LinkRecorder heard;
    LComm port(&heard);
    ASSERT_TRUE(port.Open(unit.SlavePath()));
    port.SetTimeout(kTimeoutMs);
    port.SetResendLimit(2);
    port.SetFirstResendWait(kFirstMs);
    const std::size_t frame = kFrameToUnit7.size();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = unit.Wire().size();
        const auto copies = [&] { return (unit.Wire().size() - before) / frame; };
        QElapsedTimer clock;
        clock.start();
        port.WriteBuffer(kFrameToUnit7);
        ASSERT_TRUE(SpinUntil([&] { return copies() == 2; }));
        const qint64 firstResend = clock.elapsed();
        EXPECT_LT(firstResend, kTimeoutMs / 2);
        ASSERT_TRUE(SpinUntil([&] { return copies() == 3; }));
        EXPECT_GE(clock.elapsed() - firstResend, kTimeoutMs * 9 / 10);
        // Then the idle time-outs at the answer time-out: five of them before the report.
        ASSERT_TRUE(SpinUntil([&] { return heard.errors.size() == std::size_t(round + 1); }, 5000));
        EXPECT_GE(clock.elapsed(), firstResend + 6 * kTimeoutMs * 9 / 10);
        EXPECT_EQ(copies(), 3u);
    }
}

// A USB adapter pulled out: QSerialPort keeps failing on the hung-up port, but the owner
// hears of it once and the worker ends.
TEST_F(LCommTest, VanishedPortIsReportedOnceAndEndsTheWorker)
{
    ASSERT_TRUE(link.Open(device.SlavePath()));
    device.CloseMaster();
    ASSERT_TRUE(SpinUntil([&] { return !recorder.errors.empty() && !link.IsOpen(); }));
    SpinFor(200);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors.front(), std::make_pair(LinkError::PortFailed, std::uint8_t { 0 }));

    QElapsedTimer clock;
    clock.start();
    link.Close();
    EXPECT_LT(clock.elapsed(), 1000);
    link.WriteBuffer(kFrameToUnit7); // ignored, and must not crash
}

} // namespace
