#pragma once

// The connection to one processor: the port scan, the handshake, the handling
// of every received message, the follow-up command each ACK calls for and
// the chains built on them (store, recall, upload, download, factory default,
// unlock, lock, levels). Runs on the main thread; shows nothing itself but
// goes through a SessionView.

#include "link/Bytes.h"
#include "link/LCmd.h"
#include "link/LComm.h"
#include "session/PendingFrames.h"
#include "session/SessionLink.h"
#include "session/SessionView.h"
#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// True when every stored line of a unit file is the user preset of its own
// position (byte 0 = position + 4), so that all six pieces of a line can go
// to one slot.
bool DownloadStoreMatches(const UnitSlots& store);
// True when at least one line of a unit file holds a stored preset.
bool DownloadStoreHasPresets(const UnitSlots& store);

class DeviceSession : public LinkReceiver {
public:
    // What the next ACK completes.
    enum AfterAck : std::uint32_t {
        AckNone = 0,
        AckRecall = 1,
        AckStore = 2,
        AckFactoryDefault = 3,
        AckUpload = 4,
        AckDownload = 5,
        AckLock = 6,
        AckUnlockPrompt = 8, // not an ACK follow-up: the unlock prompt is due
    };

    static constexpr int kComScanMs = 1;
    static constexpr int kDisconnectMs = 300;
    static constexpr int kLimitFlagMs = 300;
    static constexpr int kUploadSaveMs = 300;
    static constexpr int kUnlockDelayMs = 100;
    static constexpr int kScanStepMs = 100;
    static constexpr int kPasswordTickMs = 100;
    static constexpr int kPasswordTicks = 4;
    static constexpr int kLockCloseMs = 100;
    static constexpr int kLevelPollMs = 300;
    static constexpr std::uint32_t kScanTimeoutMs = 100;
    static constexpr std::uint32_t kAnswerTimeoutMs = 2000;
    static constexpr std::uint32_t kRecallTimeoutMs = 3000;
    static constexpr std::uint32_t kScanResendLimit = 0;
    static constexpr std::uint32_t kResendLimit = 2;
    // The only type and version this editor speaks to.
    static constexpr char kUnitType[] = "4CHTUNSORA";
    static constexpr char kUnitVersion[] = "4CHTUNSORA D010M";
    // Upload and download counters stand here when no transfer runs.
    static constexpr int kTransferDone = kPresetCount;

    explicit DeviceSession(SessionView& view, SessionLinkFactory makeLink = MakePortLink);
    ~DeviceSession() override;
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // The unit store; every command it builds goes to the store sink, or
    // out through SendCommand when none is set.
    LUnitControl& Unit() { return unit; }
    const LUnitControl& Unit() const { return unit; }
    // Whoever owns the working set's commands (the editor's history, the
    // off-line flag); it stays when the store is renewed on a new identify.
    void SetStoreSink(CommandSink sink) { storeSink = std::move(sink); }

    // The port the next OpenLink opens: a system location or any device path.
    QString PortText() const { return portText; }
    void SetPortText(const QString& port) { portText = port; }
    // Why the last link failed after it was open, in the system's words; empty
    // when it did not fail or a new link was opened since.
    QString LinkFailure() const { return linkFailure; }
    // Off keeps the link's idle poll suspended, so that every answer belongs
    // to a frame of ours (the command-line tool runs this way).
    void SetIdlePollEnabled(bool on);
    // Re-sends of an unanswered frame once the unit is identified (kResendLimit
    // unless set); the scan keeps its own.
    void SetResendLimit(std::uint32_t count) { resendLimit = count; }
    // What connecting reads once the unit is identified and unlocked, each
    // once and in this order. The editor reads everything it shows; a
    // command-line job names only what it uses.
    enum ConnectNeed : unsigned {
        NeedNothing = 0,
        NeedStoredFlags = 1u << 0,
        NeedPresetNumber = 1u << 1,
        NeedNames = 1u << 2, // the sixteen user preset names
        NeedWorkingSet = 1u << 3, // the running preset's six pieces
        NeedEverything = NeedStoredFlags | NeedPresetNumber | NeedNames | NeedWorkingSet,
    };
    void SetConnectNeeds(unsigned needs) { connectNeeds = needs & NeedEverything; }
    unsigned ConnectNeeds() const { return connectNeeds; }
    // Reads what needs names now, as a connect does (the unit idle and
    // connected); ConnectReadDone() again once it is in.
    void ReadNow(unsigned needs);
    // Re-sends after this shorter wait first, once the unit is identified (0,
    // the default: the answer time-out for every re-send).
    void SetFirstResendWait(std::uint32_t ms) { firstResendWait = ms; }
    // Off: the limiter lamps are never asked for (nobody sees them).
    void SetLimitFlagPollEnabled(bool on);
    // Off: a recall, a download or a factory default reads nothing back once
    // the unit has done it (the caller reads what it needs itself); a download
    // that wrote U16 still ends with the switch to F01. On (the default) the
    // running preset, stored flags and names are read again, as the editor
    // shows them.
    void SetReadAfterStep(bool on) { readAfterStep = on; }
    // The reading that connecting does has finished in this connection.
    bool ConnectReadDone() const { return connectReadDone; }
    // How long an upload waits after its last piece before the unit file is
    // saved (kUploadSaveMs unless set; the editor's save dialog needs it).
    void SetUploadSaveDelay(int ms);

    // The connect button: off line, scans ports in order for unit 1;
    // otherwise ends the connection.
    void ConnectClick(const QStringList& ports);
    // The scan window's "Start Scan": one port after the other until a unit
    // answers with its version.
    void StartScan(const QStringList& ports);
    // The scan window's Cancel: the port being tried (still opening, or not
    // answered yet) is closed and no further port is tried.
    void CancelScan();
    // One connection attempt on the port text.
    void OpenLink();
    void GoOffline();
    // The main window closes: the units are told, the link is closed, the
    // view is not touched.
    void Shutdown();
    // Does nothing without a link.
    void SendCommand(const LCmd& command, bool append);

    // userIndex 0..15; name as typed (at most 7 characters are kept). The
    // list rows change also when not connected.
    void StorePreset(int userIndex, const QString& name);
    // 0..3 F01..F04, 4..19 U01..U16.
    void RecallPreset(int presetNumber);
    void UploadClick();
    // Reads the running preset again, as after a recall; the view's
    // RefreshPages follows when the last piece is in.
    void ReadRunningPreset();
    // Both ask the view to confirm first.
    // confirmed: the user has said yes to the step's question already (the
    // editor asks before it takes its backup).
    void DownloadClick(bool confirmed = false);
    void FactoryDefaultClick(bool confirmed = false);

    // Lock setup: the unit is locked with the first 4 characters (upper
    // case), and the link ends 100 ms later.
    void SetLock(const QString& password);
    // The unlock prompt's OK and Cancel.
    void SubmitPassword(const QString& password);
    void CancelUnlock();

    // The level meter window is open: LEVEL SHOW is asked for every 300 ms.
    void StartLevelPoll();
    void StopLevelPoll();
    // Menu "Parameter Backup"; ticking it stops the limit-flag polling.
    void SetParameterBackup(bool on);

    ConnectionState State() const { return state; }
    bool HasLink() const { return link != nullptr; }
    bool IsConnected() const { return link != nullptr && state == ConnectionState::OnLine; }
    bool IsScanning() const { return scanning; }
    std::uint8_t UnitId() const { return unitId; }
    int UnitCount() const { return unitCount; }
    int UnitsFound() const { return unitsFound; }
    bool IdScan() const { return idScan; }
    std::uint32_t PendingAfterAck() const { return afterAck; }
    int CurrentPreset() const { return currentPreset; }
    int UploadCounter() const { return uploadCounter; }
    int DownloadCounter() const { return downloadCounter; }
    // While a download runs: what the unit holds if it ends now.
    QString DownloadLeftText() const;
    // As reported in this connection.
    QString VersionText() const { return versionText; }
    // A unit that answered its identify and then stopped answering, in the
    // last scan or connection: where, and the request that went unanswered.
    struct Stall {
        QString port;
        std::uint8_t code = 0;
    };
    std::optional<Stall> LastStall() const { return lastStall; }
    bool IsLocked() const { return locked; }
    bool LimitFlagPolling() const { return tmLimitFlag.isActive(); }
    // Frames handed to the link and not answered yet.
    std::size_t PendingFrameCount() const { return pending.Count(); }

    // LinkReceiver
    void OnLinkFrame(const LCmd& frame, const ByteVector& bytes, std::uint32_t elapsedMs) override;
    void OnLinkError(LinkError code, std::uint8_t detail) override;

private:
    using Handler = void (DeviceSession::*)(const LCmd& frame);
    struct Route {
        std::uint8_t code;
        Handler handle;
    };
    static const Route kRoutes[];

    void InitTimer(QTimer& timer, int ms, bool singleShot, void (DeviceSession::*tick)());
    void Send(std::uint8_t code, bool append = true);
    void SendByte(std::uint8_t code, std::uint8_t value, bool append = true);
    void SetTimeout(std::uint32_t ms);
    void SetPollSuspended(bool suspended);
    // The queued frame goes out now; the one in flight counts as answered.
    void SendNextNow();
    void DiscardLink();
    // The port of this attempt cannot be opened: the user is told why.
    void PortNotOpened(const QString& reason);
    void ResetUnitStore();
    // The store's commands go to the store sink, or to the link.
    void BindUnitStore();
    void Dispatch(const LCmd& frame);

    // Scan.
    void TryScanPort();
    void ScanResult(bool found);
    void OnScanStep();

    // Handshake and messages.
    void OnAck(const LCmd& frame);
    void OnIdType(const LCmd& frame);
    void OnVersion(const LCmd& frame);
    void Mismatch(const char* text, const QString& detail);
    void OnLockParam(const LCmd& frame);
    void OnSaveFlag(const LCmd& frame);
    void OnPresetNumber(const LCmd& frame);
    void OnPresetName(const LCmd& frame);
    void OnPresetData(const LCmd& frame);
    void OnDownloadPreset(const LCmd& frame);
    void OnRomData(const LCmd& frame);
    void OnPassword(const LCmd& frame);
    void OnLevelShow(const LCmd& frame);
    void OnLimitFlag(const LCmd& frame);
    void SetDefaultNames();
    void StartLimitFlagPoll();
    // Unlocked: go on reading what connectNeeds names.
    void ReadAfterUnlock();
    // The first read of `reading` from `from` on; the reading is done when
    // none is left.
    void ReadConnectNeed(unsigned from, bool append = true);

    // Timers.
    void OnComScan();
    void OnDisconnect();
    void OnLimitFlagTick();
    void OnUnlockDelay();
    void OnUploadSave();
    void OnPasswordCheck();
    void OnPasswordAccepted();
    void OnLockClose();
    void OnLevelTick();

    // Chains.
    bool RequireConnection();
    void OnAckUpload();
    void OnAckDownload();
    void OnAckFactoryDefault();
    void SendNextStored();
    void SendDownloadPiece(int piece);
    void EndDownloadProgress();
    void ReportUnfinishedDownload();
    void SetProgress(int position);
    void StopUnlock();
    void CloseUnlock();

    SessionView& view;
    SessionLinkFactory makeLink;
    LUnitControl unit;
    CommandSink storeSink;

    std::unique_ptr<SessionLink> link;
    QString linkFailure;
    // Closed links wait here for the event loop, so that none is deleted
    // while one of its own notifications is being delivered.
    std::vector<std::unique_ptr<SessionLink>> retired;
    PendingFrames pending;
    bool answerRetired = false;
    bool idlePollEnabled = true;
    unsigned connectNeeds = NeedEverything;
    unsigned reading = NeedNothing; // what is being read now
    // The reads of `reading` are under way; the chains they share with
    // store, recall and download go on as those need.
    bool connectReading = false;
    bool connectReadDone = false;
    bool limitFlagPollEnabled = true;
    bool readAfterStep = true;
    std::uint32_t resendLimit = kResendLimit;
    std::uint32_t firstResendWait = 0;
    std::optional<Stall> lastStall;
    bool pollSuspended = false;

    QString portText;
    ConnectionState state = ConnectionState::OffLine;
    std::uint8_t unitId = 0;
    int unitCount = 0;
    int unitsFound = 0;
    bool idScan = false;
    // The link is open and the unit has not told its version yet.
    bool attemptOpen = false;
    std::uint32_t afterAck = AckNone;
    int currentPreset = 0;
    QString versionText;
    // A version answer that did not match, until the unit has said it again.
    std::optional<QByteArray> firstMismatch;
    bool locked = false;

    QStringList scanPorts;
    int scanPosition = 0;
    bool scanning = false;
    bool scanWaiting = false; // the port being tried has not given its result
    bool scanFound = false;

    int uploadCounter = kTransferDone;
    int downloadCounter = kTransferDone;
    UnitSlots downloadStore {};
    // The reset that starts a download was acknowledged; these slots were written since.
    bool downloadResetDone = false;
    std::vector<int> downloadWritten;
    bool progressShown = false;
    int progressMaximum = 0;
    int progressPosition = 0;

    bool unlockPromptOpen = false;
    std::uint8_t unlockVerdict = 255;
    int unlockTries = 0;

    QTimer reaper;
    QTimer tmComScan;
    QTimer tmDisconnect;
    QTimer tmLimitFlag;
    QTimer tmUpload;
    QTimer tmUnlockDelay;
    QTimer tmConnect;
    QTimer tmCheck;
    QTimer tmCmd;
    QTimer tmClose;
    QTimer tmLevel;
};
