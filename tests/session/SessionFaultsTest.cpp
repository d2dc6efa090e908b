// The session against a unit that loses or damages its answers, or that goes
// away in the middle of a chain: it ends with the unit's own values or off
// line with the window usable again, never stuck and never keeping a damaged
// value; and the next connection works.

#include "SessionFixture.h"

#include "../support/SimSession.h"
#include "sim/SimServer.h"
#include "unit/PresetFiles.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr int kSafetyMs = 45000; // only a guard against a hung test; a unit that stays
// silent through every re-send is given up after about 30 s by the link's own rules

enum class Chain { Connect, Apply, Upload, Download };

const char* ChainName(Chain chain)
{
    switch (chain) {
    case Chain::Connect: return "connect";
    case Chain::Apply: return "apply";
    case Chain::Upload: return "upload";
    case Chain::Download: return "download";
    }
    return "?";
}

// For test names: "Connect".
std::string ChainTitle(Chain chain)
{
    std::string title = ChainName(chain);
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

// A recorder that can pull the plug from inside the session's own callbacks.
struct PlugView : RecorderView {
    std::function<void()> onLog;
    int windowDisables = 0;
    void AddLogLine(const QString& name) override
    {
        RecorderView::AddLogLine(name);
        if (onLog)
            onLog();
    }
    void SetWindowEnabled(bool on) override
    {
        RecorderView::SetWindowEnabled(on);
        windowDisables += on ? 0 : 1;
    }
};

UserSlot StoredSlot(int userIndex, const char* name, std::uint8_t inAGain)
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName(name);
    record.inAGain = inAGain;
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

// What the unit holds before: U02 and U05. What the unit file holds: U03 and U16.
const std::vector<UserSlot> kOnUnit = { StoredSlot(1, "Two", 11), StoredSlot(4, "Five", 55) };
const std::vector<UserSlot> kInFile = { StoredSlot(2, "Three", 33), StoredSlot(15, "Last", 16) };

UnitSlots UnitFileWith(const std::vector<UserSlot>& stored)
{
    UnitSlots lines;
    for (UserSlot& line : lines)
        line.fill(kUnitEmptyLineByte);
    for (const UserSlot& line : stored)
        lines[static_cast<std::size_t>(line[0] - kFirstUserPreset)] = line;
    return lines;
}

// A line of a unit file against the block the unit keeps for it.
bool SameAsLine(const DeviceBlock& block, const UserSlot& line)
{
    return std::equal(block.begin(), block.begin() + 220, line.begin() + 1);
}

PresetImage AppliedImage()
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("Applied");
    record.inAGain = 33;
    record.out3Comp.release = 700;
    return ToPresetImage(record);
}

enum class Fault { Drop, Corrupt, Late, Duplicate, Resize };

struct FaultInfo {
    const char* name;
    double SimOptions::*probability;
    std::size_t FaultCounts::*count;
};

const FaultInfo& FaultOf(Fault fault)
{
    static const FaultInfo faults[] = {
        { "Drop", &SimOptions::dropProbability, &FaultCounts::dropped },
        { "Corrupt", &SimOptions::corruptProbability, &FaultCounts::corrupted },
        { "Late", &SimOptions::lateProbability, &FaultCounts::late },
        { "Duplicate", &SimOptions::duplicateProbability, &FaultCounts::duplicated },
        { "Resize", &SimOptions::resizeProbability, &FaultCounts::resized },
    };
    return faults[static_cast<int>(fault)];
}

// One kind of fault at a rate, with a seed picked so that it hits the chain.
struct FaultCase {
    Fault fault;
    Chain chain;
    double probability;
    std::uint32_t seed;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << FaultOf(c.fault).name << ' ' << ChainName(c.chain) << " at " << c.probability
         << " seed " << c.seed;
}

std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    return FaultOf(info.param.fault).name + ChainTitle(info.param.chain) + "Seed"
        + std::to_string(info.param.seed);
}

} // namespace

class SessionFaultsTest : public ::testing::Test {
protected:
    std::unique_ptr<SimServer> sim;
    PlugView view;
    std::unique_ptr<DeviceSession> session;
    const PresetImage applied = AppliedImage();
    int refreshMark = 0;

    void SetUp() override
    {
        session = std::make_unique<DeviceSession>(view);
        // Every answer then belongs to a frame of ours.
        session->SetIdlePollEnabled(false);
        view.unitFile = UnitFileWith(kInFile);
    }

    // A sound unit, or one with the fault of row.
    void StartSim(const FaultCase* row = nullptr)
    {
        SimOptions options;
        options.preload = kOnUnit;
        if (row != nullptr) {
            options.*FaultOf(row->fault).probability = row->probability;
            options.device.seed = row->seed;
        }
        sim = std::make_unique<SimServer>(options);
        QString error;
        ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
    }

    std::size_t FaultsSeen(Fault fault) const { return sim->Faults().*FaultOf(fault).count; }

    bool Idle() const { return ::Idle(*session); }
    bool Gone() const { return !session->HasLink() && !session->IsScanning(); }

    bool Done(Chain chain) const
    {
        const bool reread = view.refreshes > refreshMark && Idle() && session->IsConnected();
        switch (chain) {
        case Chain::Connect: return reread && !session->IsScanning();
        case Chain::Apply: return session->IsConnected() && Idle();
        case Chain::Upload: return view.unitFilesSaved > 0;
        case Chain::Download:
            return reread && session->DownloadCounter() == DeviceSession::kTransferDone;
        }
        return false;
    }

    // False when the chain neither ended nor lost its link: hung.
    bool Settle(Chain chain)
    {
        return SpinUntil([&] { return Done(chain) || Gone(); }, kSafetyMs);
    }

    // What the session believes of the unit against what the unit holds;
    // empty when they agree.
    std::string UnitDifference() const
    {
        std::string difference;
        sim->WithDevice([&](Simulator& unit) {
            const DeviceBlock running = unit.RunningBlock();
            const DeviceBlock mine = ToDeviceBlock(session->Unit().Record());
            if (!std::equal(running.begin() + 1, running.begin() + 221, mine.begin() + 1))
                difference += "working set; ";
            for (int k = 0; k < kUserPresetCount; ++k) {
                const DeviceBlock& block = unit.PresetBlock(k + kFirstUserPreset);
                PresetName name {};
                for (std::size_t i = 0; i < name.size(); ++i)
                    name[i]
                        = block[kBlockImageOffset + i] == 0 ? ' ' : block[kBlockImageOffset + i];
                if (session->Unit().UserName(k) != name)
                    difference += "name " + std::to_string(k) + "; ";
                if (session->Unit().IsStored(k) != unit.IsStored(k))
                    difference += "stored flag " + std::to_string(k) + "; ";
            }
            if (session->CurrentPreset() != unit.CurrentPreset())
                difference += "current preset; ";
        });
        return difference;
    }

    // Every user preset the unit holds is one it had or one of the file.
    void ExpectUnitSlotsWhole() const
    {
        sim->WithDevice([&](Simulator& unit) {
            for (int k = 0; k < kUserPresetCount; ++k) {
                if (!unit.IsStored(k))
                    continue;
                const DeviceBlock& block = unit.PresetBlock(k + kFirstUserPreset);
                bool known = false;
                for (const auto* lines : { &kOnUnit, &kInFile }) {
                    for (const UserSlot& line : *lines)
                        known
                            = known || (line[0] == k + kFirstUserPreset && SameAsLine(block, line));
                }
                EXPECT_TRUE(known) << "user preset " << k;
            }
        });
    }

    void ExpectDone(Chain chain)
    {
        EXPECT_EQ(UnitDifference(), "");
        EXPECT_TRUE(view.windowEnabled);
        EXPECT_FALSE(view.progressShown);
        EXPECT_EQ(view.LastState(), ConnectionState::OnLine);
        switch (chain) {
        case Chain::Connect: break;
        case Chain::Apply: EXPECT_EQ(session->Unit().ToPresetImage(), applied); break;
        case Chain::Upload:
            EXPECT_EQ(view.unitFilesSaved, 1);
            for (const UserSlot& line : kOnUnit)
                EXPECT_EQ(session->Unit().GetUserSlot(line[0] - kFirstUserPreset), line);
            break;
        case Chain::Download:
            sim->WithDevice([&](Simulator& unit) {
                for (int k = 0; k < kUserPresetCount; ++k)
                    EXPECT_EQ(unit.IsStored(k), k == 2 || k == 15) << k;
                for (const UserSlot& line : kInFile)
                    EXPECT_TRUE(SameAsLine(unit.PresetBlock(line[0]), line));
            });
            break;
        }
    }

    void ExpectGone(Chain chain)
    {
        // Nothing may wait for a link that is gone.
        EXPECT_TRUE(view.windowEnabled);
        EXPECT_FALSE(view.progressShown);
        EXPECT_EQ(ConnectionStateText(view.LastState()), "OffLine");
        for (const QString& text : view.messages) {
            EXPECT_TRUE(text == SessionText::TypeUnmatched || text == SessionText::VersionUnmatched
                || (chain == Chain::Download && text.startsWith(SessionText::DownloadInterrupted)))
                << text.toStdString();
        }
        if (chain == Chain::Download && !view.messages.isEmpty()) {
            // A download cut short says what it leaves on the unit.
            EXPECT_TRUE(view.messages.last().contains("user presets were cleared"))
                << view.messages.last().toStdString();
        }
        if (view.states.empty()) {
            // Never on line: the scan told that it found nothing.
            ASSERT_FALSE(view.scanTexts.isEmpty());
            EXPECT_EQ(view.scanTexts.last(), SessionText::NoDeviceFound);
            EXPECT_EQ(view.scanResults, std::vector<bool> { false });
        }
        if (chain == Chain::Upload) {
            EXPECT_EQ(view.unitFilesSaved, 0);
        } else if (chain == Chain::Download) {
            ExpectUnitSlotsWhole();
        }
    }

    void ConnectAndCheck()
    {
        StartChain(Chain::Connect);
        ASSERT_TRUE(Settle(Chain::Connect)) << "hung while connecting";
        if (Done(Chain::Connect))
            ExpectDone(Chain::Connect);
        else
            ExpectGone(Chain::Connect);
    }

    // Connect is started by RunChain and the plug tests themselves.
    void StartChain(Chain chain)
    {
        refreshMark = view.refreshes;
        switch (chain) {
        case Chain::Connect: session->ConnectClick({ sim->SlavePath() }); break;
        case Chain::Apply: session->Unit().ApplyPresetImage(applied.data(), applied.size()); break;
        case Chain::Upload: session->UploadClick(); break;
        case Chain::Download: session->DownloadClick(); break;
        }
    }

    // The faults may hit the connection the other chains need, so that one
    // is tried a few times.
    void RunChain(Chain chain)
    {
        if (chain == Chain::Connect) {
            ConnectAndCheck();
            return;
        }
        for (int attempt = 0; attempt < 5 && !session->IsConnected(); ++attempt) {
            ConnectAndCheck();
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(session->IsConnected()) << "no connection to start the chain on";
        StartChain(chain);
        ASSERT_TRUE(Settle(chain)) << "hung in the chain";
        if (Done(chain))
            ExpectDone(chain);
        else
            ExpectGone(chain);
    }

    // A sound unit on a new port: the same session connects as if new.
    void ExpectReconnects()
    {
        session->GoOffline();
        sim.reset();
        StartSim();
        view.onLog = nullptr;
        view.messages.clear();
        StartChain(Chain::Connect);
        ASSERT_TRUE(SpinUntil([&] { return Done(Chain::Connect); }, kSafetyMs))
            << view.messages.join(", ").toStdString();
        EXPECT_EQ(UnitDifference(), "");
        EXPECT_EQ(view.LastState(), ConnectionState::OnLine);
        EXPECT_TRUE(view.windowEnabled);
        EXPECT_TRUE(view.messages.isEmpty());
    }
};

class LostAnswers : public SessionFaultsTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(LostAnswers, AreAskedForAgain)
{
    const FaultCase& c = GetParam();
    StartSim(&c);
    RunChain(c.chain);
    EXPECT_GE(FaultsSeen(c.fault), 1u);
    ExpectReconnects();
}

// Seeds picked so that an answer of the chain is lost.
const FaultCase kLostCases[] = {
    { Fault::Drop, Chain::Connect, 0.05, 36 }, // the identify answer: no unit found
    { Fault::Drop, Chain::Connect, 0.02, 2 }, // a preset name
    { Fault::Drop, Chain::Apply, 0.02, 24 },
    { Fault::Drop, Chain::Upload, 0.02, 4 },
    { Fault::Drop, Chain::Download, 0.02, 26 },
};

INSTANTIATE_TEST_SUITE_P(
    SessionFaults, LostAnswers, ::testing::ValuesIn(kLostCases), FaultCaseName);

class DamagedAnswers : public SessionFaultsTest,
                       public ::testing::WithParamInterface<FaultCase> { };

TEST_P(DamagedAnswers, EndTheLinkOrLeaveNoTrace)
{
    const FaultCase& c = GetParam();
    StartSim(&c);
    RunChain(c.chain);
    EXPECT_GE(FaultsSeen(c.fault), 1u);
    if (HasFatalFailure())
        return;
    ExpectReconnects();
}

// Each damaged answer costs an answer time-out before its re-send, so the
// rates stay low; every seed damages at least one answer.
const FaultCase kDamagedCases[] = {
    { Fault::Corrupt, Chain::Connect, 0.05, 1 }, { Fault::Corrupt, Chain::Connect, 0.05, 2 },
    { Fault::Corrupt, Chain::Connect, 0.05, 3 }, { Fault::Corrupt, Chain::Connect, 0.05, 5 },
    { Fault::Corrupt, Chain::Apply, 0.03, 6 },
    { Fault::Corrupt, Chain::Upload, 0.03, 6 }, // a byte of a stored preset
    { Fault::Corrupt, Chain::Download, 0.03, 17 }, // a name read back afterwards
    { Fault::Corrupt, Chain::Download, 0.03, 38 }, // the answer to a U16 piece
};

INSTANTIATE_TEST_SUITE_P(
    SessionFaults, DamagedAnswers, ::testing::ValuesIn(kDamagedCases), FaultCaseName);

struct VanishCase {
    Chain chain;
    int messages; // received in the chain before the unit goes
};

void PrintTo(const VanishCase& c, std::ostream* out)
{
    *out << ChainName(c.chain) << " after " << c.messages << " messages";
}

class UnitVanishing : public SessionFaultsTest,
                      public ::testing::WithParamInterface<VanishCase> { };

TEST_P(UnitVanishing, MidChainLeavesTheWindowUsable)
{
    const VanishCase& c = GetParam();
    StartSim();
    if (c.chain != Chain::Connect) {
        ConnectAndCheck();
        ASSERT_TRUE(session->IsConnected());
    }
    const qsizetype mark = view.log.size();
    view.onLog = [this, mark, n = c.messages] {
        if (view.log.size() == mark + n)
            sim->Stop();
    };
    StartChain(c.chain);
    ASSERT_TRUE(SpinUntil([&] { return Gone(); }, kSafetyMs)) << "hung";
    EXPECT_FALSE(sim->IsRunning());
    EXPECT_FALSE(Done(c.chain));
    EXPECT_EQ(view.windowDisables, c.chain == Chain::Download ? 1 : 0);
    ExpectGone(c.chain);
    ExpectReconnects();
}

const VanishCase kVanishCases[] = {
    { Chain::Connect, 1 }, // still scanning
    { Chain::Connect, 10 }, // reading the names
    { Chain::Apply, 20 }, { Chain::Upload, 3 },
    { Chain::Download, 3 }, // the window is disabled by then
};

std::string VanishCaseName(const ::testing::TestParamInfo<VanishCase>& info)
{
    return ChainTitle(info.param.chain) + "After" + std::to_string(info.param.messages);
}

INSTANTIATE_TEST_SUITE_P(
    SessionFaults, UnitVanishing, ::testing::ValuesIn(kVanishCases), VanishCaseName);

// Answers that come late (after their request went out again), twice, or
// with a piece too short or too long: none of them may move a chain on, so
// no slot ever holds another slot's bytes, and every chain still ends right.
class LateRepeatedAndResizedAnswers : public SessionFaultsTest,
                                      public ::testing::WithParamInterface<FaultCase> { };

TEST_P(LateRepeatedAndResizedAnswers, NeverMoveAChainOn)
{
    const FaultCase& c = GetParam();
    StartSim(&c);
    RunChain(c.chain);
    EXPECT_GE(FaultsSeen(c.fault), 1u);
    EXPECT_TRUE(Done(c.chain)) << view.messages.join(", ").toStdString();
    if (HasFatalFailure())
        return;
    ExpectReconnects();
}

const FaultCase kMisfitCases[] = {
    { Fault::Late, Chain::Upload, 0.02, 3 },
    { Fault::Late, Chain::Download, 0.02, 5 },
    { Fault::Duplicate, Chain::Connect, 0.2, 1 },
    { Fault::Duplicate, Chain::Upload, 0.2, 2 },
    { Fault::Duplicate, Chain::Download, 0.2, 3 },
    { Fault::Resize, Chain::Connect, 0.1, 1 },
    { Fault::Resize, Chain::Upload, 0.1, 2 },
    { Fault::Resize, Chain::Download, 0.1, 3 },
};

INSTANTIATE_TEST_SUITE_P(
    SessionFaults, LateRepeatedAndResizedAnswers, ::testing::ValuesIn(kMisfitCases), FaultCaseName);
