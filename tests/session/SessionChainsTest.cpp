// Store, recall, upload, download, factory default, lock and levels, on a
// scripted link.

#include "SessionFixture.h"

using Codes = std::vector<std::uint8_t>;

namespace {

UnitSlots EmptyUnitFile()
{
    UnitSlots lines;
    for (UserSlot& slot : lines)
        slot.fill(kUnitEmptyLineByte);
    return lines;
}

// The slot carries its own preset number, the zero-based row plus kFirstUserPreset, so row 15
// becomes preset 19. A download compares that number with the line's place: put the slot at index
// userIndex, unless the test wants a refusal.
UserSlot StoredLine(int userIndex, const char* name)
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName(name);
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

} // namespace

// StorePreset works in two steps. It updates the session and the view at once but sends only the
// name; the store command waits for the unit's ACK. Presets 0 to 3 come before the user rows, so
// row 2 is preset 6.
TEST_F(SessionFixture, StoreSendsTheNameThenStoresOnItsAck)
{
    Connect();
    std::size_t mark = Mark();
    session.StorePreset(2, "AB");
    EXPECT_EQ(session.CurrentPreset(), 6);
    EXPECT_TRUE(session.Unit().IsStored(2));
    EXPECT_EQ(session.Unit().Name(), MakePresetName("AB"));
    EXPECT_EQ(view.presets.back(), std::make_pair(6, QString("AB")));
    EXPECT_EQ(view.names.back(), std::make_pair(2, QString("AB     ")));
    EXPECT_EQ(link.timeouts.back(), 2000u);
    ASSERT_EQ(Mark(), mark + 1);
    const FakeLinkLog::Sent& name = link.sent.back();
    EXPECT_EQ(name.command.code, Cmd::PresetName);
    EXPECT_TRUE(name.append);
    // Name, polarity 0, FBT, 0, 0, InA low-cut type, 0, 0 of the default preset.
    EXPECT_EQ(
        name.command.payload, Payload({ 'A', 'B', ' ', ' ', ' ', ' ', ' ', 1, 1, 0, 0, 10, 0, 0 }));

    mark = Mark();
    Receive(Msg::Ack);
    ASSERT_EQ(Mark(), mark + 1);
    EXPECT_EQ(link.sent.back().command.code, Cmd::Store);
    EXPECT_EQ(link.sent.back().command.payload, ByteVector { 6 });

    // A percent sign must pass as a plain character, both in the text for the view and in the
    // frame's name bytes.
    session.StorePreset(0, "50%");
    EXPECT_EQ(view.presets.back(), std::make_pair(4, QString("50%")));
    EXPECT_EQ(link.sent.back().command.payload[2], '%');
}

TEST_F(SessionFixture, StoreAndRecallWithoutConnection)
{
    session.StorePreset(2, "AB");
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(view.messages, QStringList { "You Must Connect First !!" });
    // No row claims a preset that never reached a unit.
    EXPECT_TRUE(view.names.empty());
    EXPECT_EQ(session.Unit().UserName(2), MakePresetName("Default"));
    EXPECT_EQ(session.CurrentPreset(), 0);
    EXPECT_FALSE(session.Unit().IsStored(2));
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckNone);
    // Unlike the store, a recall without a link does leave its follow-up pending, which is why the
    // check after the next Connect matters.
    session.RecallPreset(3);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckRecall);
    // A new connection does not finish what was asked without one.
    Connect();
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckNone);
}

TEST_F(SessionFixture, RecallReadsTheRecalledPresetBack)
{
    Connect();
    const std::size_t mark = Mark();
    session.RecallPreset(19);
    EXPECT_EQ(link.timeouts.back(), 3000u);
    EXPECT_EQ(session.CurrentPreset(), 19);
    // The ACK starts the reading with block 0, and each block that arrives asks for the next,
    // which gives one recall and six block reads in the list below.
    Receive(Msg::Ack);
    PresetRecord recalled = DefaultPreset();
    recalled.name = MakePresetName("U16 one");
    recalled.inAGain = 42;
    ReadBlock(ToDeviceBlock(recalled));
    EXPECT_EQ(link.Codes(mark),
        (Codes { Cmd::Recall, Cmd::ReadWorkingBlock, Cmd::ReadWorkingBlock, Cmd::ReadWorkingBlock,
            Cmd::ReadWorkingBlock, Cmd::ReadWorkingBlock, Cmd::ReadWorkingBlock }));
    EXPECT_EQ(link.sent[mark].command.payload, ByteVector { 19 });
    EXPECT_EQ(session.Unit().Gain(Channel::InA), 42);
    EXPECT_EQ(view.refreshes, 2);
    EXPECT_EQ(view.presets.back(), std::make_pair(19, QString("U16 one")));
}

TEST_F(SessionFixture, UploadReadsEveryStoredPresetThenSaves)
{
    Connect(Flags({ 1, 4 }));
    std::size_t mark = Mark();
    session.UploadClick();
    EXPECT_FALSE(session.LimitFlagPolling());
    EXPECT_EQ(view.progressStatus, "Upload preset now , please wait...");
    EXPECT_EQ(view.progressMaximum, 2);
    const int numbers[] = { 5, 8 };
    // Rows 1 and 4 are presets 5 and 8. The scripted unit answers each selection with an ACK and
    // then the pieces. A piece makes the session ask for the next one, and the last piece of
    // preset 5 makes it select preset 8.
    for (int number : numbers) {
        Receive(Msg::Ack);
        PresetRecord record = DefaultPreset();
        record.name = MakePresetName("P" + std::to_string(number));
        for (const ByteVector& piece : BlockPieces(ToDeviceBlock(record)))
            Receive(Msg::RomData, piece);
    }
    std::vector<LCmd> sent = link.Commands(mark);
    // One selection and six reads for each of two presets make 14 frames. Preset p starts at frame
    // 7p, and read b stands at 7p + 1 + b.
    ASSERT_EQ(sent.size(), 14u);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(sent[7 * p].code, Cmd::SelectStored);
        EXPECT_EQ(sent[7 * p].payload, ByteVector { static_cast<std::uint8_t>(numbers[p]) });
        for (int b = 0; b < 6; ++b) {
            EXPECT_EQ(sent[7 * p + 1 + b].code, Cmd::ReadStoredBlock);
            EXPECT_EQ(sent[7 * p + 1 + b].payload, ByteVector { static_cast<std::uint8_t>(b) });
        }
    }
    // Only the step between the two presets is reported. The end of the second closes the progress
    // display instead of moving it to 2.
    EXPECT_EQ(view.progressPositions, std::vector<int> { 1 });
    EXPECT_FALSE(view.progressShown);
    const UserSlot& u05 = session.Unit().GetUserSlot(4);
    EXPECT_EQ(u05[0], 8);
    EXPECT_EQ(u05[1], 255);
    EXPECT_EQ(u05[2], 'P');
    // The file is not saved while the last piece is handled but later, from the event loop, so the
    // count is still 0 here.
    EXPECT_EQ(view.unitFilesSaved, 0);
    ASSERT_TRUE(SpinUntil([&] { return view.unitFilesSaved == 1; }));
    EXPECT_TRUE(session.LimitFlagPolling());

    // A ROM DATA after the upload has no slot to go to.
    const UserSlot before = session.Unit().GetUserSlot(4);
    mark = Mark();
    Receive(Msg::RomData, { 0, 1, 2, 3 });
    EXPECT_EQ(Mark(), mark);
    EXPECT_EQ(session.Unit().GetUserSlot(4), before);
}

// The connection check comes before the confirmation, so a click without a link gives the message
// and no question. With a link but no stored preset, the upload stops before it sends a frame.
TEST_F(SessionFixture, UploadNeedsAConnectionAndAStoredPreset)
{
    session.UploadClick();
    session.DownloadClick();
    session.FactoryDefaultClick();
    EXPECT_EQ(view.messages,
        (QStringList { "You Must Connect First !!", "You Must Connect First !!",
            "You Must Connect First !!" }));
    EXPECT_TRUE(view.questions.isEmpty());
    Connect();
    const std::size_t mark = Mark();
    session.UploadClick();
    EXPECT_EQ(view.messages.last(), "No Saving Preset Exist!!");
    EXPECT_EQ(Mark(), mark);
    EXPECT_EQ(view.progressMaximum, -1);
}

// The ACK of the factory reset starts the download. The 15 empty lines before U16 send nothing,
// then the DownloadPreset reply with piece number n brings piece n + 1. After the last reply the
// session recalls preset 0 and asks for the stored flags.
TEST_F(SessionFixture, DownloadOfOnlyU16EndsWithRecallOfF01)
{
    Connect();
    UnitSlots file = EmptyUnitFile();
    file[15] = StoredLine(15, "LAST");
    view.unitFile = file;
    std::size_t mark = Mark();
    session.DownloadClick();
    EXPECT_FALSE(view.windowEnabled);
    EXPECT_EQ(view.progressStatus, "Download preset now , please wait...");
    EXPECT_EQ(view.progressMaximum, 16);
    EXPECT_EQ(link.Codes(mark), Codes { Cmd::FactoryReset });
    EXPECT_EQ(link.timeouts.back(), 2000u);

    mark = Mark();
    Receive(Msg::Ack);
    for (int n = 0; n < 6; ++n)
        Receive(Msg::DownloadPreset, { static_cast<std::uint8_t>(n) });
    const std::vector<LCmd> sent = link.Commands(mark);
    ASSERT_EQ(sent.size(), 8u);
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE("piece " + std::to_string(n));
        const LCmd& piece = sent[static_cast<std::size_t>(n)];
        EXPECT_EQ(piece.code, Cmd::Download);
        // Two leading bytes, piece number and zero-based row, stand before the data. Five pieces
        // carry 40 block bytes and the last one 20, hence 42 and 22, and 220 block bytes in all.
        const std::size_t size = n < 5 ? 42u : 22u;
        EXPECT_EQ(piece.payload.size(), size);
        if (piece.payload.size() != size)
            continue; // its bytes are not where the checks below look
        EXPECT_EQ(piece.payload[0], n);
        EXPECT_EQ(piece.payload[1], 15);
        // Piece n carries block bytes 40 n onward, the line's bytes 1 + 40 n onward.
        EXPECT_TRUE(std::equal(
            piece.payload.begin() + 2, piece.payload.end(), file[15].begin() + 1 + 40 * n));
    }
    EXPECT_EQ(sent[6].code, Cmd::Recall);
    EXPECT_EQ(sent[6].payload, ByteVector { 0 });
    EXPECT_EQ(sent[7].code, Cmd::StoredFlagsQuery);
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckRecall);
    EXPECT_TRUE(view.windowEnabled);
    EXPECT_FALSE(view.progressShown);
    EXPECT_EQ(view.progressPositions.back(), 16);
    EXPECT_EQ(view.names.back(), std::make_pair(15, QString("Default")));
    EXPECT_TRUE(session.LimitFlagPolling());
}

TEST_F(SessionFixture, DownloadOfOnlyU01SkipsTheRestWithoutRecall)
{
    Connect();
    UnitSlots file = EmptyUnitFile();
    file[0] = StoredLine(0, "FIRST");
    view.unitFile = file;
    session.DownloadClick();
    const std::size_t mark = Mark();
    Receive(Msg::Ack);
    for (int n = 0; n < 6; ++n)
        Receive(Msg::DownloadPreset, { static_cast<std::uint8_t>(n) });
    EXPECT_EQ(link.Codes(mark),
        (Codes { Cmd::Download, Cmd::Download, Cmd::Download, Cmd::Download, Cmd::Download,
            Cmd::Download, Cmd::StoredFlagsQuery }));
    for (std::size_t n = 0; n < 6; ++n)
        EXPECT_EQ(link.sent[mark + n].command.payload[1], 0);
    // With U01 done the first position reported is 5, and the 15 empty lines after it bring the
    // counter to 5 + 15 = 20. Ending on empty lines sends no recall, so nothing waits for an ACK.
    EXPECT_EQ(session.DownloadCounter(), 20);
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckNone);
    EXPECT_TRUE(view.windowEnabled);
    EXPECT_FALSE(view.progressShown);
    // Each skipped line moves the bar on; it is full from 16 on.
    EXPECT_EQ(view.progressPositions.front(), 5);
    EXPECT_EQ(view.progressPositions.back(), 16);
}

TEST_F(SessionFixture, DownloadRefusesALineStandingInAnotherPlace)
{
    Connect();
    UnitSlots file = EmptyUnitFile();
    // The slot carries number 8 + 4 = 12, while the third line must carry 6. One such line refuses
    // the whole file, and does so before the factory reset, so the unit keeps its presets.
    file[2] = StoredLine(8, "MOVED"); // says U09, stands at U03
    view.unitFile = file;
    const std::size_t mark = Mark();
    session.DownloadClick();
    EXPECT_EQ(view.messages, QStringList { " The file not match the machine !! " });
    EXPECT_EQ(Mark(), mark);
    EXPECT_TRUE(view.windowEnabled);
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckNone);

    view.unitFile.reset(); // cancelled or unreadable: nothing happens
    session.DownloadClick();
    EXPECT_EQ(Mark(), mark);
}

TEST_F(SessionFixture, DownloadAsksBeforeTheFileAndTheReset)
{
    Connect();
    UnitSlots file = EmptyUnitFile();
    file[0] = StoredLine(0, "FIRST");
    view.unitFile = file;
    const std::size_t mark = Mark();
    // A refused question ends the click before the reset, which is the first frame a download
    // sends, and leaves no follow-up for an ACK.
    view.confirmAnswer = false;
    session.DownloadClick();
    EXPECT_EQ(view.questions, QStringList { SessionText::ConfirmDownload });
    EXPECT_EQ(Mark(), mark);
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckNone);
    EXPECT_EQ(view.progressMaximum, -1);

    view.confirmAnswer = true;
    session.DownloadClick();
    EXPECT_EQ(view.questions.size(), 2);
    EXPECT_EQ(link.Codes(mark), Codes { Cmd::FactoryReset });
    EXPECT_EQ(session.PendingAfterAck(), DeviceSession::AckDownload);
}

TEST_F(SessionFixture, FactoryDefaultAsksFirst)
{
    Connect();
    std::size_t mark = Mark();
    view.confirmAnswer = false;
    session.FactoryDefaultClick();
    EXPECT_EQ(view.questions, QStringList { "Are you Sure to Reset Unit to Factory Default?" });
    EXPECT_EQ(Mark(), mark);

    // Once the reset is acknowledged, the session goes back to the stored flags query, a step of
    // the handshake, and runs on from there to a second refresh.
    view.confirmAnswer = true;
    session.FactoryDefaultClick();
    Receive(Msg::Ack);
    EXPECT_EQ(link.Codes(mark), (Codes { Cmd::FactoryReset, Cmd::StoredFlagsQuery }));
    // The stored flags, names and running preset are read again.
    ReadFlagsOnward();
    EXPECT_EQ(view.refreshes, 2);
}

TEST_F(SessionFixture, LockedUnitAsksForThePassword)
{
    StartConnect();
    Identify();
    std::size_t mark = Mark();
    // Byte 5 is the lock flag. When it is set, the handshake stops here instead of asking for the
    // stored flags, so no frame follows.
    Receive(Msg::LockParam, { 0, 0, 0, 0, 0, 1 });
    EXPECT_TRUE(session.IsLocked());
    EXPECT_EQ(Mark(), mark);
    // A poll's ACK in the meantime must not cancel the prompt.
    Receive(Msg::Ack);
    ASSERT_TRUE(SpinUntil([&] { return view.prompts == 1; }));

    // Wrong: the prompt stays for another try.
    session.SubmitPassword("ab1");
    EXPECT_EQ(link.sent.back().command.code, Cmd::PassSubmit);
    EXPECT_EQ(link.sent.back().command.payload, Payload({ 0, 'A', 'B', '1', 0 }));
    Receive(Msg::Password, { 0 });
    ASSERT_TRUE(SpinUntil([&] { return view.refusals == 1; }));
    EXPECT_EQ(view.messages, QStringList { "Password Error!!" });
    EXPECT_EQ(view.promptCloses, 0);

    // Right: a verdict of another selector is not ours.
    mark = Mark();
    session.SubmitPassword("9386");
    // Byte 0 is the selector, byte 1 the verdict. This reply carries a refusing verdict but
    // selector 1, so it must not count and refusals stays at 1. The next one, { 0, 1 }, unlocks,
    // and the handshake goes on.
    Receive(Msg::Password, { 1, 0 });
    Receive(Msg::Password, { 0, 1 });
    ASSERT_TRUE(SpinUntil([&] { return view.promptCloses == 1; }));
    EXPECT_EQ(link.Codes(mark), (Codes { Cmd::PassSubmit, Cmd::StoredFlagsQuery }));
    EXPECT_FALSE(link.sent.back().append);
    EXPECT_EQ(view.refusals, 1);
    ReadFlagsOnward();
    EXPECT_EQ(view.refreshes, 1);
}

TEST_F(SessionFixture, UnlockWithoutVerdictTimesOutAndGoesOffLine)
{
    StartConnect();
    Identify();
    Receive(Msg::LockParam, { 0, 0, 0, 0, 0, 9 });
    ASSERT_TRUE(SpinUntil([&] { return view.prompts == 1; }));
    // No Password message and no link error is delivered after this, so the session itself must
    // give up waiting, close the prompt and end the link.
    session.SubmitPassword("1234");
    ASSERT_TRUE(SpinUntil([&] { return !session.HasLink(); }));
    EXPECT_EQ(view.messages, QStringList { "Check Time Out!" });
    EXPECT_EQ(view.promptCloses, 1);
    EXPECT_EQ(view.LastState(), ConnectionState::OffLine);
    EXPECT_EQ(link.sent.back().command.code, Cmd::EndLink);

    // Cancel goes off line as well.
    StartConnect();
    Identify();
    Receive(Msg::LockParam, { 0, 0, 0, 0, 0, 1 });
    ASSERT_TRUE(SpinUntil([&] { return view.prompts == 2; }));
    session.CancelUnlock();
    EXPECT_FALSE(session.HasLink());
    EXPECT_EQ(view.promptCloses, 2);
}

TEST_F(SessionFixture, SetLockSendsUpperCaseAndEndsTheLink)
{
    Connect();
    session.SetLock("ab");
    EXPECT_EQ(link.sent.back().command.code, Cmd::SetLock);
    EXPECT_EQ(link.sent.back().command.payload, Payload({ 'A', 'B', 0, 0 }));
    // SetLock returns with the link still up; it ends later, from the event loop, so this check
    // must come before the spinning.
    EXPECT_TRUE(session.HasLink());
    ASSERT_TRUE(SpinUntil([&] { return !session.HasLink(); }));
    EXPECT_EQ(view.LastState(), ConnectionState::OffLine);
}

TEST_F(SessionFixture, LevelPollAsksOnlyWithAUnitAddress)
{
    session.StartLevelPoll();
    // The wait spans two poll periods, so the poll has been due at least once. The empty log then
    // comes from the missing unit address and not from the timing.
    bool ticked = false;
    QTimer::singleShot(2 * DeviceSession::kLevelPollMs, [&] { ticked = true; });
    ASSERT_TRUE(SpinUntil([&] { return ticked; }));
    session.StopLevelPoll();
    EXPECT_TRUE(link.sent.empty());

    Connect();
    const std::size_t mark = Mark();
    session.StartLevelPoll();
    ASSERT_TRUE(SpinUntil([&] {
        const Codes codes = link.Codes(mark);
        return std::count(codes.begin(), codes.end(), Cmd::LevelQuery) > 0;
    }));
    session.StopLevelPoll();
    // Nine levels of four bytes each, lowest byte first, so bar 8 takes bytes 32 to 35 and the
    // other bars stay at 0.
    ByteVector payload(36, 0);
    payload[32] = 0xFF; // bar 8: 255 is below every threshold
    payload[35] = 0x01; // ... but 0x010000FF is above them all
    Receive(Msg::LevelShow, payload);
    EXPECT_EQ(view.levels.back(), (LevelPositions { 0, 0, 0, 0, 0, 0, 0, 0, 8 }));
}
