#pragma once

// A recorder for the session's view, a scripted link, and a scripted unit
// on a pseudo-terminal.

#include "link/Bytes.h"
#include "link/LCmd.h"
#include "session/DeviceSession.h"
#include "session/SessionLink.h"
#include "session/SessionView.h"
#include "sim/DeviceFrames.h"

#include "../support/SpinEvents.h"

#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct RecorderView : NullSessionView {
    QStringList messages; // text, or "text | detail"
    std::vector<ConnectionState> states;
    QStringList log;
    QStringList scanTexts;
    std::vector<bool> scanResults;
    std::vector<std::pair<int, QString>> presets;
    int refreshes = 0;
    std::vector<std::pair<int, QString>> names;
    QString progressStatus;
    int progressMaximum = -1;
    std::vector<int> progressPositions;
    bool progressShown = false;
    bool windowEnabled = true;
    bool latched = false;
    std::optional<UnitSlots> unitFile;
    int unitFilesSaved = 0;
    bool confirmAnswer = true;
    QStringList questions;
    int prompts = 0;
    int refusals = 0;
    int promptCloses = 0;
    std::vector<LevelPositions> levels;
    std::vector<LimiterLamps> lamps;
    int idles = 0;
    std::function<void()> onPrompt;

    void ShowMessage(const QString& text, const QString& detail) override;
    bool Confirm(const QString& text) override;
    void ShowLinkState(ConnectionState state) override { states.push_back(state); }
    void SetConnectLatched(bool down) override { latched = down; }
    void SetWindowEnabled(bool on) override { windowEnabled = on; }
    void AddLogLine(const QString& name) override { log.append(name); }
    void ShowScanStatus(const QString& text, int, int) override { scanTexts.append(text); }
    void ScanFinished(bool found) override { scanResults.push_back(found); }
    void ShowPreset(int number, const QString& name) override
    {
        presets.emplace_back(number, name);
    }
    void RefreshPages() override { ++refreshes; }
    void ShowUserPresetName(int userIndex, const PresetName& name) override;
    void ShowProgress(const QString& status, int maximum) override;
    void SetProgressPosition(int position) override { progressPositions.push_back(position); }
    void HideProgress() override { progressShown = false; }
    std::optional<UnitSlots> ReadUnitFile() override { return unitFile; }
    void SaveUnitFile(const LUnitControl&) override { ++unitFilesSaved; }
    void ShowUnlockPrompt() override;
    void UnlockRefused() override { ++refusals; }
    void CloseUnlockPrompt() override { ++promptCloses; }
    void ShowLevels(const LevelPositions& positions) override { levels.push_back(positions); }
    void ShowLimiterLamps(LimiterLamps lit) override { lamps.push_back(lit); }
    void SessionIdle() override { ++idles; }

    ConnectionState LastState() const
    {
        return states.empty() ? ConnectionState::OffLine : states.back();
    }
};

// What the scripted links were asked to do, across every link a session made.
struct FakeLinkLog {
    struct Sent {
        LCmd command;
        bool append;
    };
    std::vector<Sent> sent;
    QStringList opened;
    int closes = 0;
    int sendNexts = 0;
    std::vector<std::uint32_t> timeouts;
    std::vector<std::uint32_t> resendLimits;
    std::vector<std::uint8_t> pollUnits;
    std::vector<bool> pollSuspended;
    // Ports that refuse to open, with the reason they give.
    QStringList failing;
    QString failReason = QStringLiteral("Permission denied");

    // code and payload of every frame sent so far, from index from on.
    std::vector<LCmd> Commands(std::size_t from = 0) const;
    std::vector<std::uint8_t> Codes(std::size_t from = 0) const;
};

class FakeLink : public SessionLink {
public:
    explicit FakeLink(FakeLinkLog& log)
        : log(log)
    {
    }
    bool Open(const QString& port, QString* reason) override;
    void Close() override { ++log.closes; }
    void Send(const ByteVector& frame, bool append) override;
    void SendNext() override { ++log.sendNexts; }
    void SetTimeout(std::uint32_t ms) override { log.timeouts.push_back(ms); }
    void SetResendLimit(std::uint32_t count) override { log.resendLimits.push_back(count); }
    void SetPollUnit(std::uint8_t unitId) override { log.pollUnits.push_back(unitId); }
    void SetPollSuspended(bool suspended) override { log.pollSuspended.push_back(suspended); }

private:
    FakeLinkLog& log;
};

SessionLinkFactory FakeLinkFactory(FakeLinkLog& log);

LCmd Message(std::uint8_t code, ByteVector payload = {}, std::uint8_t unitId = 1);

// A unit on the device end of a pseudo-terminal that answers each host frame
// with whatever answer returns (nothing for an empty vector).
class ScriptedUnit {
public:
    using Answer = std::function<ByteVector(const LCmd& hostCommand)>;

    explicit ScriptedUnit(Answer answer);
    ~ScriptedUnit();
    ScriptedUnit(const ScriptedUnit&) = delete;
    ScriptedUnit& operator=(const ScriptedUnit&) = delete;

    bool IsValid() const { return master >= 0; }
    QString SlavePath() const { return slavePath; }
    const std::vector<LCmd>& Received() const { return received; }

private:
    void OnReadable();

    Answer answer;
    int master = -1;
    int slaveHold = -1; // keeps the pair up while the link has the slave closed
    QString slavePath;
    std::unique_ptr<QSocketNotifier> notifier;
    HostFrameReader reader;
    std::vector<LCmd> received;
};
