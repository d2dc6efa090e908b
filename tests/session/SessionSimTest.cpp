// The session on the real link, over a pseudo-terminal (directly, or through ser2net
// as a raw TCP port and as Telnet COM Port Control), against the software processor or
// a scripted unit; the frames are checked as the unit received them.

#include "SessionFixture.h"

#include "../support/Ser2NetFixture.h"
#include "../support/SimSession.h"
#include "sim/SimServer.h"
#include "unit/PresetFiles.h"
#include "unit/PresetNames.h"

using Codes = std::vector<std::uint8_t>;

namespace {

constexpr int kSafetyMs = 20000; // only a guard against a hung test

// userIndex counts from 0, while the slot starts with the unit's own preset number, which is 4
// higher: index 1 (U02) is stored as 5.
UserSlot StoredSlot(int userIndex, const char* name, std::uint8_t inAGain)
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName(name);
    record.inAGain = inAGain;
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

UnitSlots UnitFileWith(std::initializer_list<UserSlot> stored)
{
    UnitSlots lines;
    // Every line starts out empty, so that a preset not listed counts as not stored.
    for (UserSlot& slot : lines)
        slot.fill(kUnitEmptyLineByte);
    // The number in the line's first byte picks its place, so the order of the list does not
    // matter. It must be a user preset's number, as a smaller one would wrap to a huge index.
    for (const UserSlot& line : stored)
        lines[static_cast<std::size_t>(line[0] - kFirstUserPreset)] = line;
    return lines;
}

} // namespace

// LineName uses these values as indexes, so its names must keep the same order.
enum class Line { Pty, Tcp, Rfc2217 };

// Runs each test once per kind of line. Members are destroyed in reverse order, so the session
// goes first, while the view, the bridge and the simulator it uses still exist.
class SessionSimTest : public ::testing::TestWithParam<Line> {
protected:
    std::unique_ptr<SimServer> sim;
    Ser2Net server;
    RecorderView view;
    std::unique_ptr<DeviceSession> session;

    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the two network lines need no
        // check of their own in each test.
        if (GetParam() != Line::Pty && !Ser2Net::Installed())
            GTEST_SKIP() << "ser2net is not installed";
    }

    // May be called repeatedly in one test, each time giving a new unit and a new session. The old
    // session is closed before the bridge and the unit are replaced under it, and the new unit
    // must be running before ser2net is pointed at its port.
    void Start(SimOptions options = {})
    {
        session.reset();
        server.Stop();
        sim = std::make_unique<SimServer>(std::move(options));
        QString error;
        ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
        if (GetParam() != Line::Pty) {
            const Ser2Net::Mode mode = GetParam() == Line::Tcp ? Ser2Net::Raw : Ser2Net::Rfc2217;
            ASSERT_TRUE(server.Start(sim->SlavePath(), mode, &error)) << error.toStdString();
        }
        session = std::make_unique<DeviceSession>(view);
        // Polls sent while idle would turn up among the commands that the tests compare one by
        // one.
        session->SetIdlePollEnabled(false);
    }

    QString Port() const { return GetParam() == Line::Pty ? sim->SlavePath() : server.PortName(); }

    // The leading :: reaches the free function, which this member's name hides.
    bool Idle() const { return ::Idle(*session); }

    void Connect()
    {
        ASSERT_TRUE(::Connect(*session, Port(), view.refreshes, kSafetyMs))
            << view.messages.join(", ").toStdString();
    }

    std::vector<LCmd> Wire(std::size_t from = 0) const { return ::Wire(*sim, from); }

    Codes WireCodes(std::size_t from = 0) const
    {
        Codes codes;
        for (const LCmd& c : Wire(from))
            codes.push_back(c.code);
        return codes;
    }

    // The number of commands the unit has received so far. Taken before an action and passed to
    // Wire or WireCodes, it leaves out everything earlier, such as the handshake.
    std::size_t Mark() const { return sim->ReceivedCount(); }

    // A fresh session against a unit that answers with version.
    void ExpectToldGoodbye(const char* version, const char* message)
    {
        // The old session reports to view, so it has to go before view is replaced.
        session.reset();
        view = RecorderView {};
        SimOptions options;
        options.device.versionText = version;
        Start(options);
        session->ConnectClick({ Port() });
        EXPECT_TRUE(SpinUntil([&] { return !view.states.empty(); }, kSafetyMs));
        EXPECT_EQ(view.messages, QStringList { message });
        EXPECT_EQ(view.states, std::vector<ConnectionState> { ConnectionState::OffLine });
        // The scan itself succeeds, because the unit did answer; it is turned away only
        // afterwards, for its version text.
        EXPECT_EQ(view.scanResults, std::vector<bool> { true });
        // The unit is asked its version twice before it is believed.
        const std::vector<LCmd> wire = Wire();
        // The goodbye may be received more than once, so four commands is a minimum and the loop
        // below lets nothing but further goodbyes follow.
        ASSERT_GE(wire.size(), 4u);
        EXPECT_EQ(wire[0].code, Cmd::Identify);
        EXPECT_EQ(wire[1].code, Cmd::VersionQuery);
        EXPECT_EQ(wire[2].code, Cmd::VersionQuery);
        EXPECT_EQ(wire[3].code, Cmd::EndLink);
        EXPECT_EQ(wire[3].unitId, 255);
        for (std::size_t i = 4; i < wire.size(); ++i)
            EXPECT_EQ(wire[i].code, Cmd::EndLink);
    }

    // A fresh session downloads a unit file of this one line.
    void ExpectLineWritten(const UserSlot& line, bool recallsF01)
    {
        const int index = line[0] - kFirstUserPreset;
        session.reset();
        view = RecorderView {};
        SimOptions options;
        options.preload = { StoredSlot(7, "Gone", 8) }; // the reset clears it
        Start(options);
        Connect();
        view.unitFile = UnitFileWith({ line });
        // Marked after the connect, so that the download's first command is at index 0.
        const std::size_t mark = Mark();
        const int refreshes = view.refreshes;
        session->DownloadClick();
        // The connect has already refreshed the view, so only a refresh beyond that count shows
        // that the unit was read again after the download.
        EXPECT_TRUE(SpinUntil(
            [&] {
                return session->DownloadCounter() == 20 && Idle() && view.refreshes > refreshes;
            },
            kSafetyMs));
        const std::vector<LCmd> wire = Wire(mark);
        // The order matters: the reset clears the user presets, so it must come before the six
        // pieces that write the new one. The flags query starts the reading back, and what follows
        // it is not compared here.
        Codes head { Cmd::FactoryReset };
        head.insert(head.end(), 6, Cmd::Download);
        if (recallsF01)
            head.push_back(Cmd::Recall);
        head.push_back(Cmd::StoredFlagsQuery);
        const Codes codes = WireCodes(mark);
        ASSERT_GE(codes.size(), head.size());
        EXPECT_EQ(Codes(codes.begin(), codes.begin() + static_cast<long>(head.size())), head);
        // Index 0 is the reset, so the pieces are at 1 to 6. Less two leading bytes each, they
        // carry 5 x 40 + 20 = 220 bytes, as many as are compared below.
        for (std::size_t n = 1; n <= 6; ++n) {
            EXPECT_EQ(wire[n].payload[1], index);
            EXPECT_EQ(wire[n].payload.size(), n < 6 ? 42u : 22u);
        }
        DeviceBlock block {};
        bool stored = false;
        bool goneStored = true;
        sim->WithDevice([&](Simulator& unit) {
            block = unit.PresetBlock(index + kFirstUserPreset);
            stored = unit.IsStored(index);
            goneStored = unit.IsStored(7);
        });
        EXPECT_TRUE(stored);
        EXPECT_FALSE(goneStored);
        // The line has the preset number in front, so its byte 1 matches byte 0 of the block.
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 220, line.begin() + 1));
        EXPECT_TRUE(session->Unit().IsStored(index));
        EXPECT_TRUE(view.windowEnabled);
    }

    // The 27 commands of a full connect to an unlocked unit: 5 queries, 16 names and 6 pieces.
    // Tests that expect only the reading part skip the first three, so the order here matters to
    // them too.
    static Codes Handshake()
    {
        Codes codes { Cmd::Identify, Cmd::VersionQuery, Cmd::LockParamQuery, Cmd::StoredFlagsQuery,
            Cmd::PresetNumberQuery };
        codes.insert(codes.end(), 16, Cmd::ReadName);
        codes.insert(codes.end(), 6, Cmd::ReadWorkingBlock);
        return codes;
    }
};

TEST_P(SessionSimTest, HandshakeOnTheWire)
{
    Start();
    Connect();
    const std::vector<LCmd> wire = Wire();
    EXPECT_EQ(WireCodes(), Handshake());
    // The five queries take indexes 0 to 4, so the names are at 5 to 20 and the pieces at 21 to
    // 26. Each asks for its own number, counted from 0.
    for (std::size_t s = 0; s < 16; ++s)
        EXPECT_EQ(wire[5 + s].payload, ByteVector { static_cast<std::uint8_t>(s) });
    for (std::size_t b = 0; b < 6; ++b)
        EXPECT_EQ(wire[21 + b].payload, ByteVector { static_cast<std::uint8_t>(b) });
    for (const LCmd& c : wire)
        EXPECT_EQ(c.unitId, 1);
    EXPECT_EQ(session->VersionText(), "4CHTUNSORA D010M");
    EXPECT_EQ(view.LastState(), ConnectionState::OnLine);
    EXPECT_TRUE(view.messages.isEmpty());

    const std::size_t mark = Mark();
    session->GoOffline();
    // The goodbye still has to travel down the line after GoOffline returns, so the test waits for
    // one more command before looking at the last one.
    ASSERT_TRUE(sim->WaitForReceived(mark + 1, kSafetyMs));
    const LCmd bye = sim->ReceivedCommands().back();
    EXPECT_EQ(bye.code, Cmd::EndLink);
    EXPECT_EQ(bye.unitId, 255);
}

// A connect reads what it is told to, each once and in the editor's order;
// what it reads is in the unit store, what it leaves out is not asked for.
TEST_P(SessionSimTest, ConnectReadsWhatItIsToldOnceAndInOrder)
{
    using S = DeviceSession;
    // These three go out whatever the needs are; only the reads after them vary.
    const Codes handshake { Cmd::Identify, Cmd::VersionQuery, Cmd::LockParamQuery };
    const Codes names(16, Cmd::ReadName);
    const Codes pieces(6, Cmd::ReadWorkingBlock);
    const auto join = [](std::initializer_list<Codes> parts) {
        Codes all;
        for (const Codes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case {
        const char* name;
        // A set of Need bits, joined with |.
        unsigned needs;
        Codes reads;
    };
    const Case cases[] = {
        { "nothing", S::NeedNothing, {} },
        { "running preset", S::NeedWorkingSet, pieces },
        { "stored flags", S::NeedStoredFlags, { Cmd::StoredFlagsQuery } },
        { "flags and names", S::NeedStoredFlags | S::NeedNames,
            join({ { Cmd::StoredFlagsQuery }, names }) },
        { "number and running preset", S::NeedPresetNumber | S::NeedWorkingSet,
            join({ { Cmd::PresetNumberQuery }, pieces }) },
        { "everything", S::NeedEverything,
            join({ { Cmd::StoredFlagsQuery, Cmd::PresetNumberQuery }, names, pieces }) },
    };
    SimOptions options;
    options.preload = { StoredSlot(2, "Third", 30) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = RecorderView {};
        Start(options);
        // The unit runs something other than the default, so a missed read shows.
        sim->WithDevice([](Simulator& unit) { unit.TurnMicLevelKnob(); });
        // Must be set before ConnectClick for this connect to use it. Start has made a new
        // session, so nothing carries over from the previous case.
        session->SetConnectNeeds(c.needs);
        session->ConnectClick({ Port() });
        ASSERT_TRUE(SpinUntil([&] { return session->ConnectReadDone() && Idle(); }, kSafetyMs))
            << view.messages.join(", ").toStdString();
        EXPECT_EQ(WireCodes(), join({ handshake, c.reads }));
        PresetRecord running;
        sim->WithDevice([&running](Simulator& unit) { running = unit.Running(); });
        const bool readRunning = (c.needs & S::NeedWorkingSet) != 0;
        // Checked both ways: a value that was asked for must match the unit's, and one that was
        // not must still differ. A read too many fails just like a missing one.
        EXPECT_EQ(session->Unit().Record().inAGain == running.inAGain, readRunning);
        EXPECT_EQ(session->Unit().IsStored(2), (c.needs & S::NeedStoredFlags) != 0);
        // Names are padded with spaces to 7 characters, hence the trimming.
        EXPECT_EQ(PresetNameBytes(session->Unit().UserName(2)).trimmed() == "Third",
            (c.needs & S::NeedNames) != 0);
    }
}

TEST_P(SessionSimTest, LockedUnitTakesOnlyItsPassword)
{
    SimOptions options;
    options.device.lockPin = "93AB";
    Start(options);
    // Set before connecting, as the prompt comes up during the handshake. The wrong password is
    // then sent from inside the callback.
    view.onPrompt = [&] { session->SubmitPassword("0000"); };
    session->ConnectClick({ Port() });
    ASSERT_TRUE(SpinUntil([&] { return view.refusals == 1; }, kSafetyMs));
    EXPECT_EQ(view.messages, QStringList { "Password Error!!" });
    EXPECT_TRUE(session->IsLocked());

    // Typed in lower case, sent in upper case.
    const std::size_t mark = Mark();
    session->SubmitPassword("93ab");
    // The locked unit has caused no refresh yet, so the first one marks the end of the reading
    // that the right password allows.
    ASSERT_TRUE(SpinUntil([&] { return view.refreshes == 1 && Idle(); }, kSafetyMs));
    Codes expected { Cmd::PassSubmit };
    const Codes rest = Handshake();
    // Identify, version and lock parameters were exchanged before the prompt, so reading goes on
    // from the stored flags.
    expected.insert(expected.end(), rest.begin() + 3, rest.end());
    EXPECT_EQ(WireCodes(mark), expected);
    EXPECT_EQ(Wire(mark).front().payload, Payload({ 0, '9', '3', 'A', 'B' }));
    EXPECT_EQ(view.promptCloses, 1);
}

TEST_P(SessionSimTest, ForeignUnitIsToldGoodbye)
{
    // The first differs from the accepted text only in its version part, the second only in its
    // type part, so each must bring its own message.
    const std::pair<const char*, const char*> cases[] = {
        { "4CHTUNSORA D011M", SessionText::VersionUnmatched },
        { "8CHOTHER D010M", SessionText::TypeUnmatched },
    };
    for (const auto& [version, message] : cases) {
        SCOPED_TRACE(version);
        ExpectToldGoodbye(version, message);
    }
}

TEST_P(SessionSimTest, ApplyingAPresetSendsItsSixtySevenCommands)
{
    Start();
    Connect();
    PresetRecord applied = DefaultPreset();
    applied.name = MakePresetName("Applied");
    // 0x10 is the frame marker and 0xFF Telnet's command byte: both must pass unchanged.
    applied.inAGain = 0x10;
    applied.out1LeftDelay = 0xFF;
    // 700 does not fit in one byte, so a value cut to 8 bits would arrive as 188.
    applied.out3Comp.release = 700;
    const PresetImage image = ToPresetImage(applied);
    const std::size_t mark = Mark();
    session->Unit().ApplyPresetImage(image.data(), image.size());
    ASSERT_TRUE(SpinUntil([&] { return Idle(); }, kSafetyMs));
    const std::vector<LCmd> wire = Wire(mark);
    ASSERT_EQ(wire.size(), 67u);
    EXPECT_EQ(wire.front().code, Cmd::PresetName);
    EXPECT_EQ(wire[2].code, Cmd::Fbt);
    EXPECT_EQ(wire.back().code, Cmd::Comp);
    EXPECT_EQ(wire.back().payload[0], 1);
    EXPECT_EQ(wire.back().payload[1], 2);
    // The unit now runs what the file holds.
    PresetImage running {};
    sim->WithDevice([&](Simulator& unit) { running = ToPresetImage(unit.Running()); });
    EXPECT_EQ(running, image);
}

TEST_P(SessionSimTest, UploadReadsU02AndU05)
{
    SimOptions options;
    options.preload = { StoredSlot(1, "Two", 0x10), StoredSlot(4, "Five", 0xFF) };
    Start(options);
    Connect();
    const std::size_t mark = Mark();
    session->UploadClick();
    ASSERT_TRUE(SpinUntil([&] { return view.unitFilesSaved == 1; }, kSafetyMs));
    Codes expected;
    // For each stored preset, one select and then its six pieces. The second select is therefore
    // at index 7, and the numbers selected are 1 + 4 = 5 and 4 + 4 = 8.
    for (int p = 0; p < 2; ++p) {
        expected.push_back(Cmd::SelectStored);
        expected.insert(expected.end(), 6, Cmd::ReadStoredBlock);
    }
    EXPECT_EQ(WireCodes(mark), expected);
    EXPECT_EQ(Wire(mark)[0].payload, ByteVector { 5 });
    EXPECT_EQ(Wire(mark)[7].payload, ByteVector { 8 });
    // Progress counts the stored presets only, not all sixteen.
    EXPECT_EQ(view.progressMaximum, 2);
    for (int k : { 1, 4 }) {
        DeviceBlock block {};
        sim->WithDevice([&](Simulator& unit) { block = unit.PresetBlock(k + kFirstUserPreset); });
        const UserSlot& slot = session->Unit().GetUserSlot(k);
        EXPECT_EQ(slot[0], k + kFirstUserPreset);
        EXPECT_TRUE(std::equal(slot.begin() + 1, slot.end(), block.begin()));
    }
    // The unit file of this upload: line 1 is U02, the others are empty lines.
    const ByteVector file = BuildUnitFile(session->Unit());
    EXPECT_EQ(file[16 + 224], 5);
    EXPECT_EQ(file[16 + 224 + 1], 255);
    EXPECT_EQ(file[16], 'd');
}

TEST_P(SessionSimTest, DownloadWritesTheStoredLines)
{
    struct Case {
        UserSlot line;
        bool recallsF01;
    };
    // The last and the first user preset, the two ends of the index range. They also differ in
    // whether a recall follows the pieces.
    const Case cases[] = {
        { StoredSlot(15, "Last", 16), true },
        { StoredSlot(0, "First", 1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line[0] - kFirstUserPreset);
        ExpectLineWritten(c.line, c.recallsF01);
    }
}

TEST_P(SessionSimTest, FactoryDefaultClearsTheUserPresets)
{
    SimOptions options;
    options.preload = { StoredSlot(2, "Three", 3) };
    Start(options);
    Connect();
    ASSERT_TRUE(session->Unit().IsStored(2));
    std::size_t mark = Mark();
    // Declining the question must send nothing at all; the same click is then confirmed.
    view.confirmAnswer = false;
    session->FactoryDefaultClick();
    EXPECT_TRUE(Wire(mark).empty());

    view.confirmAnswer = true;
    session->FactoryDefaultClick();
    // The connect gave the first refresh; the second comes once the unit has been read again after
    // the reset.
    ASSERT_TRUE(SpinUntil([&] { return view.refreshes == 2 && Idle(); }, kSafetyMs));
    Codes expected { Cmd::FactoryReset };
    const Codes rest = Handshake();
    expected.insert(expected.end(), rest.begin() + 3, rest.end());
    EXPECT_EQ(WireCodes(mark), expected);
    EXPECT_FALSE(session->Unit().IsStored(2));
}

TEST_P(SessionSimTest, StoreThenRecall)
{
    Start();
    Connect();
    session->Unit().SetGain(Channel::InA, 21);
    // The gain command must be out of the way before the mark, or it would be counted with those
    // of the store.
    ASSERT_TRUE(SpinUntil([&] { return Idle(); }, kSafetyMs));
    std::size_t mark = Mark();
    session->StorePreset(2, "AB");
    ASSERT_TRUE(SpinUntil([&] { return Idle(); }, kSafetyMs));
    EXPECT_EQ(WireCodes(mark), (Codes { Cmd::PresetName, Cmd::Store }));
    // StorePreset takes the user index, 2, but the unit is sent its own number, 2 + 4 = 6.
    // RecallPreset below takes that number directly.
    EXPECT_EQ(Wire(mark)[1].payload, ByteVector { 6 });
    bool stored = false;
    DeviceBlock block {};
    sim->WithDevice([&](Simulator& unit) {
        stored = unit.IsStored(2);
        block = unit.PresetBlock(6);
    });
    ASSERT_TRUE(stored);
    // The name starts at byte 1 of the block, so "AB" fills bytes 1 and 2 and byte 3 is the first
    // padding space.
    EXPECT_EQ(block[1], 'A');
    EXPECT_EQ(block[3], ' ');

    // Moves the gain away from the stored 21, so that finding 21 again later proves the recall was
    // read back.
    session->Unit().SetGain(Channel::InA, 5);
    ASSERT_TRUE(SpinUntil([&] { return Idle(); }, kSafetyMs));
    mark = Mark();
    const int refreshes = view.refreshes;
    session->RecallPreset(6);
    ASSERT_TRUE(SpinUntil([&] { return view.refreshes > refreshes && Idle(); }, kSafetyMs));
    Codes expected { Cmd::Recall };
    expected.insert(expected.end(), 6, Cmd::ReadWorkingBlock);
    EXPECT_EQ(WireCodes(mark), expected);
    EXPECT_EQ(session->Unit().Gain(Channel::InA), 21);
    EXPECT_EQ(session->Unit().Name(), MakePresetName("AB"));
    EXPECT_EQ(view.presets.back(), std::make_pair(6, QString("AB     ")));
}

namespace {

// Runs a scan against a unit that gives the same kind of unusable answer each time. The scan must
// end by itself, drop the link and report no connection state, since the session was never on
// line.
void ExpectNoUnitFound(const ScriptedUnit::Answer& answer)
{
    ScriptedUnit unit(answer);
    ASSERT_TRUE(unit.IsValid());
    RecorderView view;
    DeviceSession session(view);
    session.ConnectClick({ unit.SlavePath() });
    EXPECT_TRUE(SpinUntil([&] { return !view.scanResults.empty(); }, kSafetyMs));
    EXPECT_EQ(view.scanResults, std::vector<bool> { false });
    ASSERT_FALSE(view.scanTexts.isEmpty());
    EXPECT_EQ(view.scanTexts.last(), "No Device found.");
    EXPECT_FALSE(session.HasLink());
    EXPECT_TRUE(view.states.empty());
    // Identify is written once: no re-sends while scanning.
    ASSERT_EQ(unit.Received().size(), 1u);
    EXPECT_EQ(unit.Received()[0].code, Cmd::Identify);
}

} // namespace

namespace {

std::string LineName(const ::testing::TestParamInfo<Line>& info)
{
    // Indexed by the value of Line, so the order must match the enum. The names become part of the
    // test names, where only letters, digits and underscores are allowed.
    const char* const names[] = { "Pty", "Tcp", "Rfc2217" };
    return names[static_cast<int>(info.param)];
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Lines, SessionSimTest, ::testing::Values(Line::Pty, Line::Tcp, Line::Rfc2217), LineName);

TEST(SessionPortTest, SilentUnitAndUnitZeroAreNotFound)
{
    struct Case {
        const char* what;
        ScriptedUnit::Answer answer;
    };
    const Case cases[] = {
        { "silent", [](const LCmd&) { return ByteVector {}; } },
        { "unit 0", [](const LCmd& c) { return EncodeDeviceFrame(LCmd(0, c.code)); } },
        { "noise",
            [](const LCmd&) {
                return Payload({ 0x10, 0x02, 1, 1, 1, 0x10, 0x77, 0x77, 0 });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNoUnitFound(c.answer);
    }
}

TEST(SessionPortTest, PortThatCannotOpenGivesTheSystemReason)
{
    RecorderView view;
    DeviceSession session(view);
    session.ConnectClick({ QStringLiteral("/nonexistent/ttyNONE") });
    // The message is there as soon as ConnectClick returns, while the scan's result may come later
    // and is waited for.
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages[0].startsWith("COM Port Error!! | "))
        << view.messages[0].toStdString();
    ASSERT_TRUE(SpinUntil([&] { return !view.scanResults.empty(); }));
    EXPECT_EQ(view.scanResults, std::vector<bool> { false });
}
