// Connecting, the handshake and the handling of each message, on a scripted link.

#include "SessionFixture.h"

#include "session/LevelScale.h"

#include <optional>
#include <string>

using Codes = std::vector<std::uint8_t>;

namespace {

struct Expected {
    std::uint8_t unit;
    std::uint8_t code;
    ByteVector payload;
    bool append;
};

// Compares each frame from index from to the end of the log, so a frame too many fails as well as
// a missing one. The count comes first because the loop indexes both lists by it. A failing ASSERT
// leaves only this function; the calling test runs on.
void ExpectSent(const FakeLinkLog& link, std::size_t from, const std::vector<Expected>& expected)
{
    ASSERT_EQ(link.sent.size() - from, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FakeLinkLog::Sent& sent = link.sent[from + i];
        EXPECT_EQ(sent.command.unitId, expected[i].unit) << "frame " << i;
        EXPECT_EQ(sent.command.code, expected[i].code) << "frame " << i;
        EXPECT_EQ(sent.command.payload, expected[i].payload) << "frame " << i;
        EXPECT_EQ(sent.append, expected[i].append) << "frame " << i;
    }
}

} // namespace

TEST_F(SessionFixture, HandshakeAsksForEachPieceOfStateInTurn)
{
    StartConnect();
    EXPECT_EQ(view.scanTexts, QStringList { "Scaning Port /dev/ttyUSB0 ......" });
    EXPECT_EQ(link.opened, QStringList { "/dev/ttyUSB0" });
    EXPECT_TRUE(view.latched);
    EXPECT_TRUE(session.IdScan());
    // While it looks for a unit, the session waits only 100 and sends nothing twice, so a silent
    // port is given up quickly. The answer to identify raises this to 2000 and two resends.
    EXPECT_EQ(link.timeouts, std::vector<std::uint32_t> { 100 });
    EXPECT_EQ(link.resendLimits, std::vector<std::uint32_t> { 0 });
    ExpectSent(link, 0, { { 1, Cmd::Identify, {}, true } });

    Receive(Msg::IdType);
    EXPECT_FALSE(session.IdScan());
    EXPECT_EQ(session.UnitsFound(), 1);
    EXPECT_EQ(link.pollUnits, std::vector<std::uint8_t> { 1 });
    EXPECT_EQ(link.sendNexts, 1);
    EXPECT_EQ(link.resendLimits.back(), 2u);
    EXPECT_EQ(link.timeouts.back(), 2000u);
    EXPECT_EQ(link.pollSuspended.back(), false);

    Receive(Msg::Version, Text("4CHTUNSORA D010M"));
    EXPECT_EQ(view.LastState(), ConnectionState::OnLine);
    ASSERT_TRUE(SpinUntil([&] { return !view.scanResults.empty(); }));
    EXPECT_EQ(view.scanResults, std::vector<bool> { true });

    // The lock query has already gone out in answer to the version and stays before the mark. From
    // here each answer brings one question: flags, preset number, 16 names and six blocks, 24
    // frames in all.
    const std::size_t beforeState = Mark();
    ReadState(Flags({ 1 }), 5);
    std::vector<Expected> expected { { 1, Cmd::StoredFlagsQuery, {}, false },
        { 1, Cmd::PresetNumberQuery, {}, true } };
    for (int s = 0; s < 16; ++s)
        expected.push_back({ 1, Cmd::ReadName, { static_cast<std::uint8_t>(s) }, true });
    for (int b = 0; b < 6; ++b)
        expected.push_back({ 1, Cmd::ReadWorkingBlock, { static_cast<std::uint8_t>(b) }, true });
    ExpectSent(link, beforeState, expected);

    EXPECT_EQ(view.refreshes, 1);
    EXPECT_EQ(session.CurrentPreset(), 5);
    ASSERT_FALSE(view.presets.empty());
    // Preset 5 is row 1, whose stored name is Name1. The name shown is still KTV1, since the
    // working block is read last and its name replaces the one from the row.
    EXPECT_EQ(view.presets.back(), std::make_pair(5, QString("KTV1   ")));
    EXPECT_TRUE(session.Unit().IsStored(1));
    EXPECT_EQ(session.Unit().UserName(1), MakePresetName("Name1"));
    EXPECT_TRUE(session.LimitFlagPolling());
    EXPECT_EQ(view.log.first(), "ID TYPE");
    EXPECT_EQ(view.log.last(), "PRESET DATA");
    EXPECT_EQ(view.idles, 1) << "idle only once the last block is in";
}

// A version that does not match is asked for once more: the same answer twice
// is the unit's real version, a right second answer is taken as right.
TEST_F(SessionFixture, VersionTextMustBeExactlyTheKnownOne)
{
    // A value in again means that the first answer must not be accepted. The detail stays null
    // when both answers are the same, for then the message goes out without naming them.
    struct Case {
        std::string text;
        std::optional<std::string> again; // the answer to a second question
        const char* message; // null: accepted
        const char* detail = nullptr;
    };
    // The first ten characters, 4CHTUNSORA, decide between the two messages: with them right only
    // the version is wrong, otherwise the type is. One trailing 0 byte is accepted; that case
    // gives its length, 16 characters plus the 0, because a plain literal would end at the 0.
    const Case cases[] = {
        { "4CHTUNSORA D010M", std::nullopt, nullptr },
        { std::string("4CHTUNSORA D010M\0", 17), std::nullopt, nullptr },
        { "4CHTUNSORA D010MX", "4CHTUNSORA D010MX", SessionText::VersionUnmatched },
        { "4CHTUNSORA D011M", "4CHTUNSORA D011M", SessionText::VersionUnmatched },
        { "4CHTUNSORA", "4CHTUNSORA", SessionText::VersionUnmatched },
        { "5CHTUNSORA D010M", "5CHTUNSORA D010M", SessionText::TypeUnmatched },
        { "4CHTUNS", "4CHTUNS", SessionText::TypeUnmatched },
        { "", "", SessionText::TypeUnmatched },
        // A damaged answer (one byte too many) and then the real one.
        { "4CHTUNSORA D010M\x07", "4CHTUNSORA D010M", nullptr },
        { "5CHTUNSORA D010M", "4CHTUNSORA D010M", nullptr },
        // Two different wrong answers: the second one counts, and both are named.
        { "4CHTUNSORA D010M\x07", "4CHTUNSORA D011M", SessionText::VersionUnmatched,
            "the unit answered \"4CHTUNSORA D010M\\x07\", then \"4CHTUNSORA D011M\"" },
        { "4CHTUNSORA D010MX", "XCHTUNSORA D010M", SessionText::TypeUnmatched,
            "the unit answered \"4CHTUNSORA D010MX\", then \"XCHTUNSORA D010M\"" },
    };
    // Each case gets a session, recorder and log of its own, so no pending question or message
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.again.value_or("-"));
        FakeLinkLog log;
        RecorderView rec;
        DeviceSession s(rec, FakeLinkFactory(log));
        s.ConnectClick({ "/dev/ttyUSB0" });
        s.OnLinkFrame(Message(Msg::IdType), {}, 0);
        const std::size_t beforeVersion = log.sent.size();
        s.OnLinkFrame(Message(Msg::Version, Text(c.text)), {}, 0);
        const bool asksAgain = c.again.has_value();
        if (asksAgain) {
            // One more question and nothing else: no message, no goodbye, still scanning.
            EXPECT_EQ(log.Codes(beforeVersion), std::vector<std::uint8_t> { Cmd::VersionQuery });
            EXPECT_TRUE(rec.messages.isEmpty());
            EXPECT_TRUE(rec.scanResults.empty());
            s.OnLinkFrame(Message(Msg::Version, Text(*c.again)), {}, 0);
        }
        const LCmd& last = log.sent.back().command;
        // An accepted version leads straight to the lock query. It is the only frame after a right
        // first answer and the second one after a repeated question.
        if (c.message == nullptr) {
            EXPECT_TRUE(rec.messages.isEmpty());
            EXPECT_EQ(last.code, Cmd::LockParamQuery);
            EXPECT_EQ(log.Codes(beforeVersion).size(), asksAgain ? 2u : 1u);
            EXPECT_TRUE(s.IsConnected());
            continue;
        }
        const QString message = c.detail == nullptr
            ? QString(c.message)
            : QString(c.message) + " | " + QString::fromLatin1(c.detail);
        EXPECT_EQ(rec.messages, QStringList { message });
        EXPECT_EQ(log.Codes(beforeVersion),
            (std::vector<std::uint8_t> { Cmd::VersionQuery, Cmd::EndLink }));
        // The goodbye is addressed to unit id 255, not to the id of the unit that answered, and
        // the polling is suspended with it. IsConnected is false at once, while the link itself
        // closes later.
        EXPECT_EQ(last.unitId, 255);
        EXPECT_TRUE(log.pollSuspended.back());
        EXPECT_FALSE(s.IsConnected());
        // The scan is over (a unit was found) and the link ends a little later.
        EXPECT_TRUE(SpinUntil([&] { return !s.HasLink(); }));
        // The result is true although the version was refused: it says that a unit answered on the
        // port, not that it can be used.
        EXPECT_EQ(rec.scanResults, std::vector<bool> { true });
        EXPECT_EQ(rec.LastState(), ConnectionState::OffLine);
        EXPECT_FALSE(rec.latched);
    }
}

TEST_F(SessionFixture, PresetNameReports)
{
    // The handshake is walked by hand up to the preset number, so the session is now waiting for
    // names. Preset 4 is running, which is row 0.
    StartConnect();
    Identify();
    Receive(Msg::LockParam, ByteVector(6, 0));
    Receive(Msg::SaveFlag, ByteVector(16, 0));
    Receive(Msg::PresetNumber, { 4 });
    view.names.clear();

    // 0 bytes show as spaces; the current preset's name is the working set's too.
    std::size_t mark = Mark();
    // Byte 0 is the row and the seven bytes after it are the name. The report also brings the
    // question for the next row, here row 1.
    Receive(Msg::PresetName, Payload({ 0, 'A', 'B', 'C', 'D', 'E', 0, 0 }));
    ASSERT_EQ(view.names.size(), 1u);
    EXPECT_EQ(view.names[0], std::make_pair(0, QString("ABCDE  ")));
    EXPECT_EQ(session.Unit().Name(), MakePresetName("ABCDE"));
    ExpectSent(link, mark, { { 1, Cmd::ReadName, { 1 }, true } });

    // A short report fills with spaces and never reads past its end.
    mark = Mark();
    Receive(Msg::PresetName, Payload({ 3, 'X' }));
    EXPECT_EQ(view.names.back(), std::make_pair(3, QString("X      ")));
    EXPECT_EQ(session.Unit().Name(), MakePresetName("ABCDE"));
    ExpectSent(link, mark, { { 1, Cmd::ReadName, { 4 }, true } });

    // 16..19 are not user presets: nothing is stored, the reading goes on.
    view.names.clear();
    mark = Mark();
    // 17 is past the last row, 15, so the session takes the names as done and goes on to the first
    // working block.
    Receive(Msg::PresetName, Payload({ 17, 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z' }));
    EXPECT_TRUE(view.names.empty());
    for (int i = 0; i < kUserPresetCount; ++i)
        EXPECT_NE(session.Unit().UserName(i), MakePresetName("ZZZZZZZ"));
    ExpectSent(link, mark, { { 1, Cmd::ReadWorkingBlock, { 0 }, true } });

    // 20 and above: ignored altogether.
    mark = Mark();
    Receive(Msg::PresetName, Payload({ 20, 'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q' }));
    EXPECT_TRUE(view.names.empty());
    EXPECT_EQ(Mark(), mark);
}

TEST_F(SessionFixture, AckSendsTheFollowUpThatIsDue)
{
    // Row 0 has to be stored, otherwise the upload case would stop with a message and leave no
    // follow-up. All cases share this one connection.
    Connect(Flags({ 0 }), 0);
    struct Case {
        std::function<void()> start;
        std::vector<Expected> onAck;
    };
    const Case cases[] = {
        { [] {}, {} },
        { [&] { session.RecallPreset(2); }, { { 1, Cmd::ReadWorkingBlock, { 0 }, true } } },
        { [&] { session.StorePreset(4, "X"); }, { { 1, Cmd::Store, { 8 }, true } } },
        { [&] { session.FactoryDefaultClick(); }, { { 1, Cmd::StoredFlagsQuery, {}, true } } },
        { [&] { session.UploadClick(); }, { { 1, Cmd::ReadStoredBlock, { 0 }, true } } },
    };
    for (const Case& c : cases) {
        c.start();
        const std::size_t mark = Mark();
        Receive(Msg::Ack);
        ExpectSent(link, mark, c.onAck);
        if (!c.onAck.empty()) {
            EXPECT_EQ(link.timeouts.back(), 2000u);
        }
        // The ACK uses the follow-up up. If it stayed set, a later ACK that belongs to another
        // command would send the same frame again.
        EXPECT_EQ(session.PendingAfterAck(), 0u);
        // A second ACK has nothing left to do.
        const std::size_t again = Mark();
        Receive(Msg::Ack);
        EXPECT_EQ(Mark(), again);
    }
    EXPECT_EQ(view.log.last(), "ACK");
}

TEST_F(SessionFixture, UnknownMessagesAreOnlyLogged)
{
    Connect();
    const std::size_t mark = Mark();
    view.log.clear();
    Receive(Msg::Nak);
    Receive(0x03);
    Receive(0x50, { 1, 2, 3 });
    EXPECT_EQ(view.log, (QStringList { "NAK", "RECEIVE", "RECEIVE" }));
    EXPECT_EQ(Mark(), mark);
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(SessionFixture, ShortPayloadsCountMissingBytesAsZero)
{
    StartConnect();
    Identify();
    // LOCK PARAM without byte 5: not locked, the handshake goes on.
    std::size_t mark = Mark();
    Receive(Msg::LockParam, { 1, 1 });
    ExpectSent(link, mark, { { 1, Cmd::StoredFlagsQuery, {}, false } });
    EXPECT_FALSE(session.IsLocked());
    // 255 counts as stored, and the missing flag of row 1 counts as 0, not stored.
    Receive(Msg::SaveFlag, { 255 });
    EXPECT_TRUE(session.Unit().IsStored(0));
    EXPECT_FALSE(session.Unit().IsStored(1));
    // PRESET NUMBER without its byte: preset 0.
    mark = Mark();
    Receive(Msg::PresetNumber, {});
    EXPECT_EQ(session.CurrentPreset(), 0);
    ExpectSent(link, mark, { { 1, Cmd::ReadName, { 0 }, true } });

    // LEVEL SHOW with one value and a half: the half is 0xFFFF, far below
    // the first threshold, whatever lies behind the payload.
    Receive(Msg::LevelShow, { 0xB0, 0x15, 0x05, 0x00, 0xFF, 0xFF });
    // The first value is 0x000515B0 = 333232, lowest byte first, just over the first step at
    // 333166, so bar 0 shows 1. The half value reads as 65535 and shows 0, like the seven bars
    // that have no bytes at all.
    ASSERT_EQ(view.levels.size(), 1u);
    EXPECT_EQ(view.levels[0], (LevelPositions { 1, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST(LevelScale, PositionCountsTheThresholdsBelowTheLevel)
{
    // The values stand on both sides of a step: 333165 gives 0 and 333166 gives 1, 14881952 gives
    // 7 and 14881953 gives 8. The largest 32-bit value still stays at 8, the highest position.
    const std::pair<std::uint32_t, int> cases[] = {
        { 0, 0 },
        { 333165, 0 },
        { 333166, 1 },
        { 1053561, 2 },
        { 14881952, 7 },
        { 14881953, 8 },
        { 0xFFFFFFFFu, 8 },
    };
    for (const auto& [value, position] : cases)
        EXPECT_EQ(LevelPosition(value), position) << value;

    ByteVector payload;
    // One value for each position, written lowest byte first, so the nine bars must come out as 0
    // to 8. A wrong byte order or a shifted bar would break the sequence.
    for (std::uint32_t v :
        { 0u, 333166u, 592462u, 1053562u, 1873527u, 3331653u, 5924612u, 9389878u, 14881953u }) {
        for (int k = 0; k < 4; ++k)
            payload.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    EXPECT_EQ(LevelPositionsFromPayload(payload), (LevelPositions { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
}

TEST_F(SessionFixture, LimiterLampNeedsItsRatioAboveZero)
{
    Connect();
    Compressor flat = session.Unit().GetCompressor(Channel::Out1);
    flat.ratio = 0;
    session.Unit().SetRefreshing(true);
    session.Unit().SetCompressor(Channel::Out1, flat);
    session.Unit().SetRefreshing(false);
    // Bit 0 is the lamp of Out1. Its ratio is 0, so the bit is masked out and 0x07 becomes 0x06,
    // while 0x02 passes unchanged. An empty payload counts as 0.
    Receive(Msg::LimitFlag, { 0x07 });
    Receive(Msg::LimitFlag, { 0x02 });
    Receive(Msg::LimitFlag, {});
    EXPECT_EQ(view.lamps, (std::vector<LimiterLamps> { 0x06, 0x02, 0x00 }));
}

TEST_F(SessionFixture, ScanTriesEachPortInOrderUntilOneAnswers)
{
    link.failing = QStringList { "/dev/ttyS1" };
    StartConnect({ "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0" });
    // ttyS0 gives no answer to identify.
    session.OnLinkError(LinkError::Timeout, 1);
    EXPECT_FALSE(session.HasLink());
    EXPECT_TRUE(view.states.empty()) << "no GoOffline during the scan";
    // The scan moves on from the event loop. ttyS1 cannot be opened, yet the attempt is recorded
    // and the scan goes on after its message, so three ports are listed.
    ASSERT_TRUE(SpinUntil([&] { return link.opened.size() == 3; }));
    EXPECT_EQ(view.messages, QStringList { "COM Port Error!! | Permission denied" });
    EXPECT_EQ(view.scanTexts,
        (QStringList { "Scaning Port /dev/ttyS0 ......", "Scaning Port /dev/ttyS1 ......",
            "Scaning Port /dev/ttyUSB0 ......" }));
    Identify();
    ASSERT_TRUE(SpinUntil([&] { return !view.scanResults.empty(); }));
    EXPECT_EQ(view.scanResults, std::vector<bool> { true });
    EXPECT_EQ(session.PortText(), "/dev/ttyUSB0");
    // Only the identify frames and the version query: no goodbye on a scanned port.
    EXPECT_EQ(link.Codes(),
        (Codes { Cmd::Identify, Cmd::Identify, Cmd::VersionQuery, Cmd::LockParamQuery }));
}

TEST_F(SessionFixture, ScanEndsWhenNoPortHasAUnit)
{
    StartConnect({ "/dev/ttyS0", "/dev/ttyS1" });
    // Such a frame is not taken as an answer to identify; it ends the try on the first port, and
    // the scan moves to the second.
    Receive(Msg::IdType, {}, 0); // a frame from no unit
    ASSERT_TRUE(SpinUntil([&] { return link.opened.size() == 2; }));
    // The version never comes: that try ends too.
    Receive(Msg::IdType);
    session.OnLinkError(LinkError::Timeout, 1);
    ASSERT_TRUE(SpinUntil([&] { return !view.scanResults.empty(); }));
    EXPECT_EQ(view.scanResults, std::vector<bool> { false });
    EXPECT_EQ(view.scanTexts.last(), "No Device found.");
    EXPECT_FALSE(session.HasLink());
    EXPECT_FALSE(view.latched);
    EXPECT_EQ(view.log, QStringList { "ID TYPE" }) << "a frame from unit 0 is not logged";

    // An empty port list ends the scan within the click itself, so this result needs no spinning.
    // The second session has its own recorder but is built on the same link log.
    RecorderView none;
    DeviceSession empty(none, FakeLinkFactory(link));
    empty.ConnectClick({});
    EXPECT_EQ(none.scanTexts, QStringList { "No COM Port Found." });
    EXPECT_EQ(none.scanResults, std::vector<bool> { false });
}

TEST_F(SessionFixture, LinkTroubleWhileOnLineGoesOffLine)
{
    // atOnce tells whether the link is down when the call returns. The frame from unit 0 ends it
    // only later, from the event loop.
    struct Case {
        const char* what;
        std::function<void()> trouble;
        bool atOnce;
    };
    const Case cases[] = {
        { "time-out", [this] { session.OnLinkError(LinkError::Timeout, 1); }, true },
        { "port gone", [this] { session.OnLinkError(LinkError::PortFailed, 0); }, true },
        { "frame from unit 0", [this] { Receive(Msg::Ack, {}, 0); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connect();
        view.lamps.clear();
        const std::size_t mark = Mark();
        c.trouble();
        if (!c.atOnce) {
            EXPECT_TRUE(SpinUntil([&] { return !session.HasLink(); }));
        }
        EXPECT_FALSE(session.HasLink());
        EXPECT_EQ(view.LastState(), ConnectionState::OffLine);
        EXPECT_FALSE(session.LimitFlagPolling());
        EXPECT_EQ(view.lamps, std::vector<LimiterLamps> { 0 });
        ExpectSent(link, mark, { { 255, Cmd::EndLink, {}, true } });
        // The connect button starts a new connection, not a disconnect.
        session.ConnectClick({ "/dev/ttyUSB0" });
        EXPECT_TRUE(session.IdScan());
        // The scan just started holds a link, and a connect click with a link disconnects. It has
        // to be ended before the next case connects.
        session.GoOffline();
    }
}

// A unit that answered its identify and then fell silent is told apart from a port
// without a unit and from a port that failed, with the request it left unanswered.
TEST_F(SessionFixture, AUnitThatStopsAnsweringIsNamedWithTheStepItLeftUnanswered)
{
    StartConnect({ "/dev/ttyS0", "/dev/ttyS1" });
    session.OnLinkError(LinkError::Timeout, 1); // no unit on ttyS0
    EXPECT_FALSE(session.LastStall());
    ASSERT_TRUE(SpinUntil([&] { return link.opened.size() == 2; }));
    Receive(Msg::IdType);
    session.OnLinkError(LinkError::Timeout, 1); // the version never comes
    ASSERT_TRUE(session.LastStall());
    EXPECT_EQ(session.LastStall()->port, "/dev/ttyS1");
    EXPECT_EQ(session.LastStall()->code, Cmd::VersionQuery);

    // A unit found on a later port of the same scan is not the silent one.
    StartConnect({ "/dev/ttyS1", "/dev/ttyUSB0" });
    Receive(Msg::IdType);
    session.OnLinkError(LinkError::Timeout, 1);
    ASSERT_TRUE(session.LastStall());
    // After the stall the scan tries the next port, and the record lasts until a unit is found
    // there.
    ASSERT_TRUE(SpinUntil([&] { return session.PortText() == "/dev/ttyUSB0"; }));
    Identify();
    EXPECT_FALSE(session.LastStall());
    session.GoOffline();

    // On line, the step in flight is named.
    Connect();
    EXPECT_FALSE(session.LastStall());
    session.RecallPreset(5);
    // The recall is unanswered here too, as in the time-out below; only the kind of error makes
    // the difference.
    session.OnLinkError(LinkError::PortFailed, 0);
    EXPECT_FALSE(session.LastStall()) << "a failed port is no silent unit";
    Connect();
    session.RecallPreset(5);
    session.OnLinkError(LinkError::Timeout, 1);
    ASSERT_TRUE(session.LastStall());
    EXPECT_EQ(session.LastStall()->port, "/dev/ttyUSB0");
    EXPECT_EQ(session.LastStall()->code, Cmd::Recall);
    EXPECT_EQ(view.LastState(), ConnectionState::OffLine);
}

TEST_F(SessionFixture, ConnectButtonWhileOnLineDisconnects)
{
    Connect();
    const int closes = link.closes;
    session.ConnectClick({ "/dev/ttyUSB0" });
    EXPECT_FALSE(session.HasLink());
    EXPECT_EQ(link.closes, closes + 1);
    EXPECT_EQ(link.sent.back().command.code, Cmd::EndLink);
    EXPECT_TRUE(view.windowEnabled);
    // Nothing more is sent without a link.
    const std::size_t mark = Mark();
    // The value changes in the unit's settings without a link, and no frame results. The second
    // GoOffline finds nothing to end and sends no second goodbye.
    session.Unit().SetGain(Channel::InA, 3);
    session.GoOffline();
    EXPECT_EQ(Mark(), mark);
}

TEST_F(SessionFixture, ParameterChangesGoOutReplaceable)
{
    Connect();
    const std::size_t mark = Mark();
    session.Unit().SetGain(Channel::Out1, 80);
    ExpectSent(link, mark, { { 1, Cmd::Gain, { 1, 0, 80 }, false } });
    // Unlike the gain change, the backup command must be appended. Switching it on also stops the
    // limit flag polling.
    session.SetParameterBackup(true);
    ExpectSent(link, mark + 1, { { 1, Cmd::ParameterBackup, { 1 }, true } });
    EXPECT_FALSE(session.LimitFlagPolling());
}
