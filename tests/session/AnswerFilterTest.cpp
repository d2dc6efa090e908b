// Only the answer to the frame in flight moves the link on; everything else the
// unit sends is dropped without counting as an answer or as progress. Run with
// the session's own filter over a real pseudo-terminal.

#include "../support/LinkTestSupport.h"

#include "catalog/Commands.h"
#include "link/LCommProc.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kUnit = 1;

ByteVector Request(std::uint8_t code, std::uint8_t value)
{
    return EncodeFrame(CM_MCS_CMD(kUnit, code, value));
}

// A piece as the unit sends it: its number, then dataBytes bytes of the block.
ByteVector PieceAnswer(std::uint8_t code, std::uint8_t piece, std::size_t dataBytes = 40)
{
    ByteVector payload { piece };
    for (std::size_t i = 0; i < dataBytes; ++i)
        payload.push_back(static_cast<std::uint8_t>(piece * 40 + i));
    return DeviceFrame(kUnit, code, payload);
}

bool SessionFilter(const ByteVector& request, const ByteVector& answer)
{
    return AnswersRequest(request, ParseFrame(answer));
}

bool SessionDamageFilter(const ByteVector& request, const ByteVector& answer)
{
    return MisshapenAnswer(request, ParseFrame(answer));
}

bool SessionUnechoedFilter(const ByteVector& request, const ByteVector& answer)
{
    return UnechoedAnswer(request, ParseFrame(answer));
}

class AnswerFilterTest : public testing::Test {
protected:
    static constexpr int kTimeoutMs = 50;

    void SetUp() override
    {
        ASSERT_TRUE(device.IsValid());
        link.SetAnswerFilter(SessionFilter, SessionDamageFilter, SessionUnechoedFilter);
        ASSERT_TRUE(link.Open(device.SlavePath()));
        link.SetPollSuspended(true);
        link.SetTimeout(kTimeoutMs);
        link.SetResendLimit(2);
    }

    bool WireIs(const std::vector<ByteVector>& frames)
    {
        const ByteVector expected = Concat(frames);
        SpinUntil([&] { return device.Wire().size() >= expected.size(); });
        SpinFor(30); // room for anything that should not be there
        return device.Wire() == expected;
    }

    std::vector<ByteVector> HandedUp() const
    {
        std::vector<ByteVector> frames;
        for (const LinkRecorder::Frame& frame : recorder.frames)
            frames.push_back(frame.bytes);
        return frames;
    }

    PtyDevice device;
    LinkRecorder recorder;
    LCommProc link { &recorder };
};

struct StrayCase {
    const char* name;
    ByteVector stray; // arrives while piece 2 is in flight, piece 1 answered
};

void PrintTo(const StrayCase& c, std::ostream* out)
{
    *out << c.name;
}

class Strays : public AnswerFilterTest, public testing::WithParamInterface<StrayCase> { };

TEST_P(Strays, AreDroppedAndTheQueueWaitsForTheRealAnswer)
{
    link.SetTimeout(2000); // no re-send may come into it: a stray is no reason for one
    const ByteVector piece1 = Request(Cmd::ReadWorkingBlock, 1);
    const ByteVector piece2 = Request(Cmd::ReadWorkingBlock, 2);
    const ByteVector next = Request(Cmd::Recall, 4);
    link.Send(piece1, true);
    link.Send(piece2, true);
    link.Send(next, true);
    ASSERT_TRUE(WireIs({ piece1 }));
    device.Write(PieceAnswer(Msg::PresetData, 1));
    ASSERT_TRUE(WireIs({ piece1, piece2 }));

    device.Write(GetParam().stray);
    EXPECT_TRUE(WireIs({ piece1, piece2 })) << "a stray moved the queue on or was re-sent for";
    EXPECT_EQ(HandedUp(), std::vector<ByteVector> { PieceAnswer(Msg::PresetData, 1) });

    device.Write(PieceAnswer(Msg::PresetData, 2));
    EXPECT_TRUE(WireIs({ piece1, piece2, next }));
    EXPECT_EQ(HandedUp(),
        (std::vector<ByteVector> {
            PieceAnswer(Msg::PresetData, 1), PieceAnswer(Msg::PresetData, 2) }));
    EXPECT_TRUE(recorder.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(AnswerFilter, Strays,
    testing::Values(StrayCase { "DuplicateOfTheLastAnswer", PieceAnswer(Msg::PresetData, 1) },
        StrayCase { "LateAnswerForAnotherPiece", PieceAnswer(Msg::PresetData, 4) },
        StrayCase { "StoredPieceForAWorkingRead", PieceAnswer(Msg::RomData, 2) },
        StrayCase { "AckForAQuery", DeviceFrame(kUnit, Msg::Ack) },
        StrayCase { "UnknownCode", DeviceFrame(kUnit, 0x77, { 2 }) }),
    [](const testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

TEST_F(AnswerFilterTest, FramesWhileNothingAwaitsAnAnswerAreDropped)
{
    device.Write(
        Concat({ DeviceFrame(kUnit, Msg::Ack), DeviceFrame(kUnit, Msg::Version, { 'V' }) }));
    SpinFor(3 * kTimeoutMs);
    EXPECT_TRUE(recorder.frames.empty());

    const ByteVector query = EncodeFrame(CM_MCS_CMD(kUnit, Cmd::VersionQuery));
    link.Send(query, true);
    ASSERT_TRUE(WireIs({ query }));
    device.Write(DeviceFrame(kUnit, Msg::Version, { 'V' }));
    ASSERT_TRUE(SpinUntil([&] { return !recorder.frames.empty(); }));
    EXPECT_EQ(HandedUp(), std::vector<ByteVector> { DeviceFrame(kUnit, Msg::Version, { 'V' }) });
}

struct PieceCase {
    const char* name;
    std::uint8_t code; // read command; its answer code follows
    std::uint8_t piece;
    std::vector<std::size_t> dataBytes; // of the answer to each copy of the request
};

void PrintTo(const PieceCase& c, std::ostream* out)
{
    *out << c.name;
}

class WrongSizedPieces : public AnswerFilterTest, public testing::WithParamInterface<PieceCase> { };

// A piece of the wrong size is as good as none: it is asked for again and the whole piece
// that answers the copy is taken.
TEST_P(WrongSizedPieces, AreAskedForAgain)
{
    const PieceCase& c = GetParam();
    const std::uint8_t answerCode
        = c.code == Cmd::ReadWorkingBlock ? Msg::PresetData : Msg::RomData;
    std::size_t copies = 0;
    device.AnswerWith([&](const ByteVector&) {
        const std::size_t n = copies++;
        return n < c.dataBytes.size() ? PieceAnswer(answerCode, c.piece, c.dataBytes[n])
                                      : ByteVector {};
    });
    const ByteVector request = Request(c.code, c.piece);
    link.Send(request, true);
    ASSERT_TRUE(SpinUntil([&] { return !recorder.frames.empty(); }));
    SpinFor(4 * kTimeoutMs); // an accepted piece ends the re-sends

    EXPECT_EQ(device.Wire(), Concat(std::vector<ByteVector>(c.dataBytes.size(), request)));
    EXPECT_EQ(HandedUp(),
        std::vector<ByteVector> { PieceAnswer(answerCode, c.piece, c.dataBytes.back()) });
    EXPECT_TRUE(recorder.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(AnswerFilter, WrongSizedPieces,
    testing::Values(PieceCase { "ShortPiece", Cmd::ReadWorkingBlock, 0, { 39, 40 } },
        PieceCase { "LongPiece", Cmd::ReadStoredBlock, 4, { 41, 40 } },
        PieceCase { "EmptyPiece", Cmd::ReadWorkingBlock, 2, { 0, 40 } },
        PieceCase { "LastPieceTooShort", Cmd::ReadStoredBlock, 5, { 20, 21 } },
        PieceCase { "LastPieceTooLongTwice", Cmd::ReadWorkingBlock, 5, { 23, 40, 22 } }),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

// The piece asked for in a wrong size is a damaged answer: asked for again as soon as the
// line is quiet, long before the answer time-out.
TEST_F(AnswerFilterTest, WrongSizedPieceIsAskedForAgainOnceTheLineIsQuiet)
{
    link.SetTimeout(2000);
    std::size_t copies = 0;
    device.AnswerWith(
        [&](const ByteVector&) { return PieceAnswer(Msg::RomData, 3, copies++ == 0 ? 39 : 40); });
    const ByteVector request = Request(Cmd::ReadStoredBlock, 3);
    QElapsedTimer clock;
    clock.start();
    link.Send(request, true);
    ASSERT_TRUE(SpinUntil([&] { return !recorder.frames.empty(); }, 5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(device.Wire(), Concat({ request, request }));
    EXPECT_EQ(HandedUp(), std::vector<ByteVector> { PieceAnswer(Msg::RomData, 3, 40) });
}

// A confused unit that only ever sends frames nobody asked for must not hold the link
// open: the usual re-sends and idle time-outs run and end in the time-out report.
TEST_F(AnswerFilterTest, FloodOfUnknownFramesEndsInATimeout)
{
    ByteVector burst;
    for (int i = 0; i < 8; ++i) {
        const ByteVector frame = DeviceFrame(kUnit, 0x77, ByteVector(20, 0x55));
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    QTimer flood;
    QObject::connect(&flood, &QTimer::timeout, [&] { device.Write(burst); });
    flood.start(2);

    const ByteVector query = EncodeFrame(CM_MCS_CMD(kUnit, Cmd::VersionQuery));
    QElapsedTimer clock;
    clock.start();
    link.Send(query, true);
    ASSERT_TRUE(SpinUntil([&] { return !recorder.errors.empty(); }, 5000))
        << "the flood kept the link waiting";
    const qint64 reportedAfter = clock.elapsed();
    flood.stop();

    EXPECT_EQ(recorder.errors.front(), std::make_pair(LinkError::Timeout, kUnit));
    EXPECT_GE(reportedAfter, (2 + 5) * kTimeoutMs * 9 / 10);
    EXPECT_EQ(device.Wire(), Concat({ query, query, query }));
    EXPECT_TRUE(recorder.frames.empty());
}

struct QuietCase {
    const char* name;
    ByteVector beforeQuiet; // then nothing for a few time-outs
    ByteVector afterQuiet;
    std::vector<ByteVector> handedUp;
};

void PrintTo(const QuietCase& c, std::ostream* out)
{
    *out << c.name;
}

const ByteVector kAnswer = DeviceFrame(kUnit, 0x14, { 0x05 });
const ByteVector kAck = DeviceFrame(kUnit, 0x01);

ByteVector WithLength(ByteVector frame, std::uint8_t length)
{
    frame[4] = length;
    return frame;
}

// Without a filter every whole frame is handed up, so this is assembly alone.
class LineGoesQuiet : public testing::TestWithParam<QuietCase> {
protected:
    PtyDevice device;
    LinkRecorder recorder;
};

TEST_P(LineGoesQuiet, UnfinishedFrameIsDroppedOnTheTimeout)
{
    constexpr int kTimeoutMs = 50;
    const QuietCase& c = GetParam();
    ASSERT_TRUE(device.IsValid());
    LCommProc link(&recorder);
    ASSERT_TRUE(link.Open(device.SlavePath()));
    link.SetPollSuspended(true);
    link.SetTimeout(kTimeoutMs);

    device.Write(c.beforeQuiet);
    SpinFor(4 * kTimeoutMs);
    device.Write(c.afterQuiet);
    SpinUntil([&] { return recorder.frames.size() >= c.handedUp.size(); });
    SpinFor(30);

    std::vector<ByteVector> got;
    for (const LinkRecorder::Frame& frame : recorder.frames)
        got.push_back(frame.bytes);
    EXPECT_EQ(got, c.handedUp);
}

INSTANTIATE_TEST_SUITE_P(LCommProc, LineGoesQuiet,
    testing::Values(
        // It claims 40 bytes: left in assembly it would take in the answer after it.
        QuietCase {
            "PartialThenAnswer", { 0x10, 0x02, 0x01, 0x00, 0x20, 0x14 }, kAnswer, { kAnswer } },
        // A length of 255 waits for more than the unit sends; the frame behind it
        // is found when the wait ends.
        QuietCase { "AnswerBehindAFalseLength", Concat({ WithLength(kAnswer, 0xFF), kAck }), {},
            { kAck } }),
    [](const testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

// A unit that is slow rather than deaf: it takes workMs over every frame and answers
// each copy it gets, either one after the other (oneByOne) or each workMs after it
// came; quick it answers in a moment. The first copy of lost never reaches it. Events
// logs what it got and said.
class SlowUnit {
public:
    SlowUnit(PtyDevice& device, std::map<ByteVector, std::string> names,
        std::map<ByteVector, ByteVector> answers, int workMs, bool oneByOne, ByteVector lost,
        ByteVector quick = {})
        : device(device)
        , names(std::move(names))
        , answers(std::move(answers))
        , workMs(workMs)
        , oneByOne(oneByOne)
        , lost(std::move(lost))
        , quick(std::move(quick))
    {
        clock.start();
        device.AnswerWith([this](const ByteVector& frame) {
            OnFrame(frame);
            return ByteVector {};
        });
    }

    std::vector<std::string> events;
    std::map<std::string, int> answered;
    std::map<std::string, qint64> answeredAt;
    std::map<std::string, qint64> gotAt;

private:
    void OnFrame(const ByteVector& frame)
    {
        const std::string name = names.count(frame) != 0 ? names.at(frame) : "?";
        if (!lost.empty() && frame == lost) {
            lost.clear();
            events.push_back("lost " + name);
            return;
        }
        events.push_back("got " + name);
        gotAt[name] = clock.elapsed();
        const qint64 now = clock.elapsed();
        const qint64 due
            = (oneByOne ? std::max(now, busyUntil) : now) + (frame == quick ? 50 : workMs);
        busyUntil = due;
        const ByteVector reply = answers.count(frame) != 0 ? answers.at(frame) : ByteVector {};
        QTimer::singleShot(static_cast<int>(due - now), &context, [this, name, reply] {
            events.push_back("answer " + name);
            ++answered[name];
            answeredAt[name] = clock.elapsed();
            device.Write(reply);
        });
    }

    PtyDevice& device;
    const std::map<ByteVector, std::string> names;
    const std::map<ByteVector, ByteVector> answers;
    const int workMs;
    const bool oneByOne;
    ByteVector lost;
    const ByteVector quick;
    QElapsedTimer clock;
    qint64 busyUntil = 0;
    QObject context;
};

struct RepeatCase {
    const char* name;
    bool oneByOne;
    ByteVector first; // the unit is slower than the first re-send on this one
    ByteVector next; // lost once when loseNext
    bool loseNext; // otherwise the unit answers it at once
    std::vector<std::string> events;
    std::vector<ByteVector> wire;
};

void PrintTo(const RepeatCase& c, std::ostream* out)
{
    *out << c.name;
}

class SlowUnitRepeats : public AnswerFilterTest, public testing::WithParamInterface<RepeatCase> {
protected:
    static constexpr int kWorkMs = 500;
    static constexpr std::uint32_t kFirstResendMs = 300; // as the command-line tool's
};

const ByteVector kStore = Request(Cmd::Store, 3);
const ByteVector kMute = Request(Cmd::Mute, 1);
const ByteVector kReadPiece2 = Request(Cmd::ReadWorkingBlock, 2);
const ByteVector kReadPiece3 = Request(Cmd::ReadWorkingBlock, 3);

// The store goes out twice, so the unit acknowledges it twice. The second ACK must not
// pass for the answer to the mute: the mute, lost, is sent again and gets its own.
TEST_P(SlowUnitRepeats, NextFrameGetsItsOwnAnswer)
{
    const RepeatCase& c = GetParam();
    link.SetTimeout(2000);
    link.SetFirstResendWait(kFirstResendMs);
    const ByteVector ack = DeviceFrame(kUnit, Msg::Ack);
    SlowUnit unit(device,
        { { kStore, "store" }, { kMute, "mute" }, { kReadPiece2, "piece 2" },
            { kReadPiece3, "piece 3" } },
        { { kStore, ack }, { kMute, ack }, { kReadPiece2, PieceAnswer(Msg::PresetData, 2) },
            { kReadPiece3, PieceAnswer(Msg::PresetData, 3) } },
        kWorkMs, c.oneByOne, c.loseNext ? c.next : ByteVector {},
        c.loseNext ? ByteVector {} : c.next);
    std::string nextName = c.next == kMute ? "mute" : "piece 3";
    int nextAnsweredWhenHandedUp = -1;
    recorder.onFrame = [&](const LinkRecorder::Frame&) {
        if (recorder.frames.size() == 2)
            nextAnsweredWhenHandedUp = unit.answered[nextName];
    };
    link.Send(c.first, true);
    link.Send(c.next, true);

    ASSERT_TRUE(SpinUntil([&] { return unit.events.size() >= c.events.size(); }, 10000));
    SpinFor(kWorkMs + 100); // room for anything that should not be there
    EXPECT_EQ(unit.events, c.events);
    EXPECT_EQ(device.Frames(), c.wire);
    ASSERT_EQ(recorder.frames.size(), 2U);
    EXPECT_EQ(nextAnsweredWhenHandedUp, 1);
}

INSTANTIATE_TEST_SUITE_P(AnswerFilter, SlowUnitRepeats,
    testing::Values(RepeatCase { "OneByOne", true, kStore, kMute, true,
                        { "got store", "got store", "answer store", "answer store", "lost mute",
                            "got mute", "answer mute" },
                        { kStore, kStore, kMute, kMute } },
        RepeatCase { "EachAsItComes", false, kStore, kMute, true,
            { "got store", "got store", "answer store", "answer store", "lost mute", "got mute",
                "answer mute" },
            { kStore, kStore, kMute, kMute } },
        // A piece names itself, so its repeat is dropped as a stray: nothing waits for it.
        RepeatCase { "EchoedAnswerDoesNotWait", false, kReadPiece2, kReadPiece3, false,
            { "got piece 2", "got piece 2", "answer piece 2", "got piece 3", "answer piece 3",
                "answer piece 2" },
            { kReadPiece2, kReadPiece2, kReadPiece3 } }),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// Sent once, an acknowledged frame has no repeat to wait for: the next one follows its
// answer at once. The bound is far below the wait a re-sent frame would get (the time
// the answer took, more than 250 ms), and far above the usual few milliseconds.
TEST_F(AnswerFilterTest, FrameSentOnceLetsTheNextGoAtOnce)
{
    constexpr int kWorkMs = 250;
    link.SetTimeout(2000);
    link.SetFirstResendWait(300);
    const ByteVector ack = DeviceFrame(kUnit, Msg::Ack);
    SlowUnit unit(device, { { kStore, "store" }, { kMute, "mute" } },
        { { kStore, ack }, { kMute, ack } }, kWorkMs, true, {});
    link.Send(kStore, true);
    link.Send(kMute, true);

    ASSERT_TRUE(SpinUntil([&] { return recorder.frames.size() >= 2; }, 5000));
    SpinFor(100);
    EXPECT_EQ(unit.events,
        (std::vector<std::string> { "got store", "answer store", "got mute", "answer mute" }));
    EXPECT_EQ(device.Frames(), (std::vector<ByteVector> { kStore, kMute }));
    EXPECT_LT(unit.gotAt["mute"] - unit.answeredAt["store"], 150);
}

} // namespace
