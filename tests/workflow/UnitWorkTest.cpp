// The work with one unit without a window: the one command sink, the
// off-line question at a connect, and the trying again after a lost link,
// against the software processor in this process.

#include "../session/SessionTestSupport.h"
#include "../support/SimSession.h"
#include "../support/SpinEvents.h"

#include "catalog/Commands.h"
#include "sim/SimServer.h"
#include "unit/ChannelIndex.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetNames.h"
#include "workflow/UnitWork.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSafetyMs = 20000; // only a guard against a hung test

// Answers the off-line question as told, and counts what the work reports.
struct WorkRecorder : WorkView {
    ConnectChoice answer = ConnectChoice::Cancel;
    int questions = 0;
    int editsSent = 0;
    int connecting = 0;
    int attemptsShown = 0;
    int stopsShown = 0;
    int refreshes = 0;
    QStringList messages;
    UnitWork* work = nullptr;

    ConnectChoice AskConnectChoice() override
    {
        ++questions;
        return answer;
    }
    void EditSent() override { ++editsSent; }
    void ShowConnecting() override { ++connecting; }
    void ShowReconnect(bool stopped) override { ++(stopped ? stopsShown : attemptsShown); }

    void RefreshPages() override
    {
        // As the window does: the editor's set replaces the unit's once read.
        work->SendHeldSet();
        ++refreshes;
    }
    void ShowMessage(const QString& text, const QString& detail) override
    {
        messages.append(text + ' ' + detail);
    }
    bool Confirm(const QString& text) override
    {
        confirmations.append(text);
        return confirmAnswer;
    }
    void ShowLinkState(ConnectionState) override { }
    void SetConnectLatched(bool) override { }
    void SetWindowEnabled(bool) override { }
    void AddLogLine(const QString&) override { }
    void ShowScanStatus(const QString&, int, int) override { }
    void ScanFinished(bool) override { }
    void ShowPreset(int, const QString&) override { }
    void ShowUserPresetName(int, const PresetName&) override { }
    void ShowProgress(const QString&, int) override { }
    void SetProgressPosition(int) override { }
    void HideProgress() override { }
    std::optional<UnitSlots> ReadUnitFile() override { return unitFile; }
    void SaveUnitFile(const LUnitControl&) override { }
    void ShowUnlockPrompt() override { }
    void UnlockRefused() override { }
    void CloseUnlockPrompt() override { }
    void ShowLevels(const LevelPositions&) override { }
    void ShowLimiterLamps(LimiterLamps) override { }
    void BackupTaken(const QString& path, const QString& problem) override
    {
        backups.append(path.isEmpty() ? problem : path);
    }
    bool ConfirmDownloadLoss(const QStringList&) override { return true; }
    void StepRecordProblem(const QString& problem) override { messages.append(problem); }
    void ReadBackChecked(ReadBack::Kind, const QStringList& differences) override
    {
        readBacks.append(differences);
    }
    void ShowUnfinishedStep(const StepRecord&) override { ++unfinished; }
    QString RoomName(const QString&) override { return {}; }

    bool confirmAnswer = true;
    QStringList confirmations;
    std::optional<UnitSlots> unitFile;
    QStringList backups;
    QList<QStringList> readBacks;
    int unfinished = 0;
};

// The gain commands of input A that reached the unit with this value.
int GainsSent(const SimServer& sim, std::uint8_t value)
{
    const std::vector<LCmd> wire = Wire(sim);
    return static_cast<int>(std::count_if(wire.begin(), wire.end(), [&](const LCmd& command) {
        return command.code == Cmd::Gain && !command.payload.empty()
            && command.payload.back() == value;
    }));
}

} // namespace

class UnitWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        linkPath = dir.path() + QStringLiteral("/unitlink");
        view.work = &work;
        StartUnit();
    }

    void TearDown() override
    {
        work.Shutdown();
        sim.reset();
    }

    void StartUnit()
    {
        SimOptions options;
        options.linkPath = linkPath;
        sim = std::make_unique<SimServer>(options);
        QString error;
        ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
    }

    bool Connected() const
    {
        const DeviceSession& session = work.Session();
        return session.IsConnected() && session.ConnectReadDone() && Idle(session);
    }

    void Connect()
    {
        work.ConnectPort(linkPath);
        ASSERT_TRUE(SpinUntil([&] { return Connected(); }, kSafetyMs))
            << view.messages.join(", ").toStdString();
    }

    void EditGain(std::uint8_t value) { work.Unit().SetGain(ChannelOfTag(Flat::InA), value); }

    QTemporaryDir dir;
    QString linkPath;
    std::unique_ptr<SimServer> sim;
    WorkRecorder view;
    UnitWork work { view };
};

TEST_F(UnitWorkTest, EditsGoThroughTheOneSinkOnAndOffLine)
{
    // Off line an edit reaches nobody, but counts as a change the next
    // connect asks about.
    EditGain(40);
    EXPECT_EQ(view.editsSent, 1);
    EXPECT_TRUE(work.ChangedOffLine());

    view.answer = WorkView::ConnectChoice::TakeUnit;
    ASSERT_TRUE(work.PrepareConnect());
    Connect();
    EXPECT_EQ(work.LinkState(), ConnectionState::OnLine);
    EXPECT_FALSE(work.ChangedOffLine());
    EXPECT_EQ(view.connecting, 1);

    const int before = view.editsSent;
    EditGain(77);
    EXPECT_EQ(view.editsSent, before + 1);
    EXPECT_FALSE(work.ChangedOffLine());
    ASSERT_TRUE(SpinUntil([&] { return GainsSent(*sim, 77) == 1 && Idle(work.Session()); }));

    // A sink set by the caller takes the commands instead of the link.
    std::vector<LCmd> recorded;
    work.SetCommandSink([&](const LCmd& command, bool) { recorded.push_back(command); });
    EditGain(78);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].code, Cmd::Gain);
    SpinFor(200);
    EXPECT_EQ(GainsSent(*sim, 78), 0);
}

TEST_F(UnitWorkTest, TheOffLineQuestionDecidesWhoseSettingsWin)
{
    using Choice = WorkView::ConnectChoice;
    struct Case {
        Choice answer;
        bool connects;
        bool editorSetSent;
    };
    const Case cases[] = {
        { Choice::SendEditor, true, true },
        { Choice::TakeUnit, true, false },
        { Choice::Cancel, false, false },
    };
    std::uint8_t edited = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        ++edited; // not what the unit holds from the case before
        sim->ClearReceived();
        EditGain(edited);
        ASSERT_TRUE(work.ChangedOffLine());
        view.answer = c.answer;
        const int questions = view.questions;
        EXPECT_EQ(work.PrepareConnect(), c.connects);
        EXPECT_EQ(view.questions, questions + 1);
        if (!c.connects) {
            EXPECT_FALSE(work.HoldsSetForUnit());
            EXPECT_TRUE(work.ChangedOffLine());
            continue;
        }
        EXPECT_EQ(work.HoldsSetForUnit(), c.editorSetSent);
        Connect();
        EXPECT_EQ(work.Unit().Record().inAGain == edited, c.editorSetSent);
        // The whole set goes after the handshake; a taken unit gets nothing.
        if (c.editorSetSent)
            EXPECT_TRUE(SpinUntil([&] { return GainsSent(*sim, edited) > 0; }));
        else
            SpinFor(300);
        EXPECT_EQ(GainsSent(*sim, edited) > 0, c.editorSetSent);
        EXPECT_FALSE(work.HoldsSetForUnit());
        EXPECT_FALSE(work.ChangedOffLine());
        work.Disconnect();
        ASSERT_TRUE(SpinUntil([&] { return !work.Session().HasLink(); }));
        // Ended by the user: no loss, no trying again.
        EXPECT_TRUE(work.LinkEndShown());
        EXPECT_FALSE(work.LinkLost());
        EXPECT_FALSE(work.ReconnectPending());
    }
}

TEST_F(UnitWorkTest, ALostLinkIsTriedAgainUntilTheUnitIsBack)
{
    work.SetReconnectInterval(50);
    Connect();
    sim->Stop();
    ASSERT_TRUE(SpinUntil([&] { return work.LinkState() == ConnectionState::OffLine; }));
    EXPECT_TRUE(work.LinkLost());
    EXPECT_TRUE(work.ReconnectPending());
    EXPECT_EQ(work.LostPort(), linkPath);
    // Nothing at the path: nothing tried.
    SpinFor(300);
    EXPECT_EQ(work.ReconnectAttempts(), 0);

    // An edit while lost: asked once when the unit is back, and the
    // editor's set wins.
    constexpr std::uint8_t edited = 99;
    EditGain(edited);
    view.answer = WorkView::ConnectChoice::SendEditor;
    StartUnit();
    ASSERT_TRUE(SpinUntil([&] { return Connected(); }, kSafetyMs))
        << view.messages.join(", ").toStdString();
    EXPECT_EQ(view.questions, 1);
    EXPECT_GE(work.ReconnectAttempts(), 1);
    EXPECT_GE(view.attemptsShown, 1);
    EXPECT_FALSE(work.ReconnectPending());
    EXPECT_FALSE(work.Reconnecting());
    EXPECT_GE(view.stopsShown, 1);
    EXPECT_EQ(work.Unit().Record().inAGain, edited);
    EXPECT_TRUE(SpinUntil([&] { return GainsSent(*sim, edited) > 0; }));

    // Cancelling the question stops the trying.
    sim->Stop();
    ASSERT_TRUE(SpinUntil([&] { return work.ReconnectPending(); }));
    EditGain(edited + 1);
    view.answer = WorkView::ConnectChoice::Cancel;
    StartUnit();
    ASSERT_TRUE(SpinUntil([&] { return !work.ReconnectPending(); }));
    EXPECT_EQ(view.questions, 2);
    SpinFor(300);
    EXPECT_FALSE(work.Session().HasLink());
}

// A second identify answer renews the session's store; its commands still
// come through the work, so they are still seen and counted.
TEST(UnitWorkScriptedTest, ASecondIdentifyKeepsTheOneSink)
{
    FakeLinkLog log;
    WorkRecorder view;
    UnitWork work(view, FakeLinkFactory(log));
    view.work = &work;
    std::vector<LCmd> recorded;
    work.SetCommandSink([&](const LCmd& command, bool) { recorded.push_back(command); });
    work.ConnectPort(QStringLiteral("/dev/ttyUSB0"));
    ASSERT_TRUE(SpinUntil([&] { return work.Session().HasLink(); }));
    work.Session().OnLinkFrame(Message(Msg::IdType), {}, 0);
    work.Session().OnLinkFrame(Message(Msg::IdType), {}, 0);
    work.Unit().SetGain(ChannelOfTag(Flat::InA), 5);
    EXPECT_EQ(view.editsSent, 1);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].code, Cmd::Gain);
}

// A download over a stored preset: asked first, the unit backed up, the file
// written, and every preset read back; the record of the download is gone.
TEST_F(UnitWorkTest, ADownloadOverStoredPresetsIsBackedUpAndReadBack)
{
    Connect();
    work.Session().StorePreset(0, QStringLiteral("ROOM"));
    ASSERT_TRUE(SpinUntil([&] { return work.Unit().IsStored(0) && Idle(work.Session()); }));

    UnitSlots file = UserSlotsOf(work.Unit());
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("FILE");
    record.inAGain = 33;
    file[1] = MakeUserSlot(1 + kFirstUserPreset, ToDeviceBlock(record));
    view.unitFile = file;
    const QString question = QStringLiteral("Download?");
    bool stepRan = false;
    work.BackupThen(
        GuardedStep::Download(),
        [&](bool asked) {
            stepRan = true;
            work.Session().DownloadClick(asked);
        },
        question);
    EXPECT_EQ(view.confirmations, QStringList { question });
    ASSERT_TRUE(SpinUntil([&] { return work.ReadBackDone(); }, kSafetyMs))
        << view.messages.join(", ").toStdString();
    EXPECT_TRUE(stepRan);
    ASSERT_EQ(view.backups.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(view.backups[0])) << view.backups[0].toStdString();
    EXPECT_EQ(view.confirmations.size(), 1); // the step learnt it was asked
    ASSERT_EQ(view.readBacks.size(), 1);
    EXPECT_TRUE(view.readBacks[0].isEmpty()) << view.readBacks[0].join(", ").toStdString();
    EXPECT_TRUE(work.ReadBackDifferences().isEmpty());
    EXPECT_FALSE(StepJournal().Unfinished(linkPath));

    // Answered no: no backup, no step.
    view.confirmAnswer = false;
    stepRan = false;
    work.BackupThen(
        GuardedStep::FactoryDefault(), [&](bool) { stepRan = true; }, question);
    SpinFor(200);
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(view.backups.size(), 1);
}

// Undo, redo and the compare sets in the core: each sends only the values it
// changes, through the one sink.
TEST(UnitWorkScriptedTest, UndoRedoAndCompareSendOnlyWhatDiffers)
{
    FakeLinkLog log;
    WorkRecorder view;
    UnitWork work(view, FakeLinkFactory(log));
    view.work = &work;
    std::vector<LCmd> sent;
    work.SetCommandSink([&](const LCmd& command, bool) { sent.push_back(command); });
    work.StartHistory();
    const std::uint8_t start = work.Unit().Record().inAGain;
    const auto gains = [&] {
        std::vector<int> out;
        for (const LCmd& command : std::exchange(sent, {}))
            out.push_back(command.code == Cmd::Gain ? command.payload.back() : -1);
        return out;
    };

    work.Unit().SetGain(ChannelOfTag(Flat::InA), 30);
    EXPECT_EQ(work.TakeChange(0), EditHistory::Pushed::New);
    EXPECT_EQ(gains(), std::vector<int> { 30 });

    // B still holds the set from before the edit.
    work.CompareClick();
    EXPECT_EQ(gains(), std::vector<int> { start });
    EXPECT_EQ(work.Presets().Sets().LiveSide(), CompareSide::B);
    ASSERT_TRUE(work.Undo()); // back to A
    EXPECT_EQ(gains(), std::vector<int> { 30 });
    EXPECT_EQ(work.Presets().Sets().LiveSide(), CompareSide::A);
    ASSERT_TRUE(work.Undo()); // the edit
    EXPECT_EQ(gains(), std::vector<int> { start });
    EXPECT_EQ(work.Unit().Record().inAGain, start);
    ASSERT_TRUE(work.Redo());
    EXPECT_EQ(gains(), std::vector<int> { 30 });
    // Nothing is left over for the history to take.
    EXPECT_EQ(work.TakeChange(0), EditHistory::Pushed::Nothing);

    // Revert: the unit's set, as one step of its own.
    EXPECT_EQ(work.RevertToUnit(), EditHistory::Pushed::New);
    EXPECT_EQ(gains(), std::vector<int> { start });
    ASSERT_TRUE(work.Undo());
    EXPECT_EQ(gains(), std::vector<int> { 30 });
}
