#pragma once

// The editor's work with one unit, beneath any window: the device session,
// the one place every command of the working set goes through, the connect
// with its question about changes made off line, and the trying again after
// a lost link. A front end drives it and shows what it reports; it never
// reaches the session's store or link around it.

#include "session/DeviceSession.h"
#include "session/SessionLink.h"
#include "session/SessionView.h"
#include "unit/LUnitControl.h"
#include "unit/PresetRecord.h"
#include "workflow/EditHistory.h"
#include "workflow/PortRetry.h"
#include "workflow/PresetWork.h"
#include "workflow/ReadBack.h"
#include "workflow/StepBackups.h"
#include "workflow/StepJournal.h"
#include "workflow/UnitActions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// What the work shows and asks of the user: the session's view, and the
// question and news of the connect and reconnect.
class WorkView : public SessionView {
public:
    // The question a connect asks after off-line changes.
    enum class ConnectChoice { SendEditor, TakeUnit, Cancel };
    virtual ConnectChoice AskConnectChoice() = 0;
    // A command of an edit is on its way; it may not reach a unit.
    virtual void EditSent() { }
    // An attempt on the port just started.
    virtual void ShowConnecting() { }
    // A reconnect attempt was made (stopped false) or the trying again
    // ended (stopped true).
    virtual void ShowReconnect(bool stopped) { (void)stopped; }

    // The backup before a step: written to path, or not written for problem
    // (and the step not taken).
    virtual void BackupTaken(const QString& path, const QString& problem) = 0;
    // The unit's values a download replaces, from the backup just taken;
    // true to go on.
    virtual bool ConfirmDownloadLoss(const QStringList& lines) = 0;
    // The download's record could not be written; the download still runs.
    virtual void StepRecordProblem(const QString& problem) = 0;
    // A read-back was compared: of a download or of an applied file.
    virtual void ReadBackChecked(ReadBack::Kind kind, const QStringList& differences) = 0;
    // A download to the port just connected did not end.
    virtual void ShowUnfinishedStep(const StepRecord& earlier) = 0;
    // The room's name of a port, empty for none.
    virtual QString RoomName(const QString& port) = 0;
};

class UnitWork final : private SessionView {
public:
    using ConnectChoice = WorkView::ConnectChoice;

    // makeLink opens the port of each connection attempt (a test may script it).
    explicit UnitWork(WorkView& view, SessionLinkFactory makeLink = MakePortLink);
    ~UnitWork() override;
    UnitWork(const UnitWork&) = delete;
    UnitWork& operator=(const UnitWork&) = delete;

    DeviceSession& Session() { return *session; }
    const DeviceSession& Session() const { return *session; }
    // What the dialogs may ask of the unit.
    UnitActions& Actions() { return actions; }

    // The working set the pages edit: the session's store, unless another
    // one is bound (not owned; nullptr returns to the session's).
    LUnitControl& Unit() { return *unit; }
    const LUnitControl& Unit() const { return *unit; }
    void UseUnit(LUnitControl* store);
    bool UsesSessionUnit() const { return unit == &session->Unit(); }

    // Every command the working set's store builds comes here: it counts as
    // an off-line change without a link and goes to the sink if one is set
    // (tests record them this way), otherwise to the session's link.
    void SendCommand(const LCmd& command, bool append);
    void SetCommandSink(CommandSink sink) { commandSink = std::move(sink); }

    // The compare sets, the unit's set and the open file.
    PresetWork& Presets() { return presets; }
    const PresetWork& Presets() const { return presets; }
    // The working set's history; a window's undo stack only mirrors it.
    EditHistory& Edits() { return edits; }
    const EditHistory& Edits() const { return edits; }

    // History and compare (UnitWorkHistory.cpp). Every set made the working
    // set here sends only what differs from the set before.
    // A new history and compare sets from the working set as it is.
    void StartHistory();
    // The working set as the history last saw it.
    const PresetRecord& SeenSet() const { return seen; }
    // The history has seen the working set as it is now.
    void MarkSeen() { seen = unit->Record(); }
    // The change since the history last saw the working set, as one step;
    // gesture: the press it was made under, 0 for none.
    EditHistory::Pushed TakeChange(int gesture);
    // The change from before to the working set as one step.
    EditHistory::Pushed PushChange(const PresetRecord& before, int gesture);
    void ShowSet(const PresetRecord& set);
    // The other compare set becomes live (no step of the history).
    void SwitchCompare();
    // Compare: the other set becomes live, as a step.
    EditHistory::Pushed CompareClick();
    EditHistory::Pushed CopySet(CompareSide from, CompareSide to);
    // The set as read at connect or at the last store or recall.
    EditHistory::Pushed RevertToUnit();
    // The step undone or redone, made so; nothing when there is none.
    std::optional<EditHistory::Step> Undo();
    std::optional<EditHistory::Step> Redo();
    // The handshake has read the unit: the editor's set held for it
    // replaces it now. False when none was held.
    bool SendHeldSet();
    // The unit's set has been read: a new history unless nothing changed.
    struct SetRead {
        EditHistory::Pushed pushed; // the editor's set kept over it, as a step
        bool newHistory;
    };
    SetRead UnitSetRead(bool keepsEditorSet);
    // The unit stored, recalled or read the working set.
    void PresetShown();

    // The window closes: the unit is told, the link closed, and nothing
    // reaches the view any more.
    void Shutdown();

    ConnectionState LinkState() const { return linkState; }
    // The working set was changed while no link was open; a connect clears it.
    bool ChangedOffLine() const { return changedOffLine; }

    // Before a connect the user chooses: false when cancelled. With
    // SendEditor the editor's set is kept to replace the unit's once read.
    bool PrepareConnect();
    // The normal connect of one port; nothing while a link is open.
    void ConnectPort(const QString& port);
    // The user ends the link: going off line is no loss then.
    void Disconnect();
    // The user cancelled the password prompt: the link that ends is no loss.
    void UnlockCancelled();
    // The editor's set the handshake is to replace the unit's with, once
    // connected (SendHeldSet sends it).
    bool HoldsSetForUnit() const { return imageForUnit.has_value(); }

    // After a lost link the port is tried again whenever it is there,
    // until a link is back or the user connects or disconnects.
    bool ReconnectPending() const { return retry.Pending(); }
    void StopReconnect();
    int ReconnectAttempts() const { return reconnectAttempt; }
    // An automatic attempt is opening its port.
    bool Reconnecting() const { return reconnecting; }
    // The answer to the off-line question for the attempts until on line.
    std::optional<ConnectChoice> ReconnectChoice() const { return reconnectChoice; }
    // The port of the last lost link.
    QString LostPort() const { return lostPort; }
    void SetReconnectInterval(int ms) { retry.SetInterval(ms); }
    // Of the last change to off line: whether the user is told the link
    // ended, and whether it was lost rather than ended on purpose.
    bool LinkEndShown() const { return linkEndShown; }
    bool LinkLost() const { return linkLost; }

    // Steps that erase user presets (UnitWorkSteps.cpp).
    // Runs step once the unit's user presets are in a backup, when it has
    // any that the step would lose. question: the step's own question,
    // asked before the backup is taken; step learns whether it was asked.
    void BackupThen(const GuardedStep& guarded, std::function<void(bool asked)> step,
        const QString& question = QString());
    // A backup to download instead of a file the user chooses.
    void SetRestore(std::optional<UnitSlots> backup) { restoreSlots = std::move(backup); }
    // The upload of a backup is under way; the step waits for it.
    bool BackupUnderWay() const { return uploadUse == UploadUse::Backup; }
    // An opened file was sent: the unit's running preset is read back.
    void ExpectApplyReadBack(const PresetImage& image);
    // What the last read-back after a download found different; empty when
    // the unit held every preset as sent.
    QStringList ReadBackDifferences() const { return readBackDifferences; }
    bool ReadBackDone() const { return readBackDone; }
    bool ApplyReadBackDone() const { return applyReadBackDone; }
    QStringList ApplyReadBackDifferences() const { return applyReadBackDifferences; }

private:
    // The held set, once connected; taken once.
    std::optional<PresetImage> TakeSetForUnit();
    void StartReconnect(const QString& port);
    void TryReconnect();
    void BindStore(LUnitControl& store);
    // The upload was for a backup or a read-back: handled here.
    bool TakeUpload(const LUnitControl& store);
    // A unit file about to be downloaded: the loss is shown first, the
    // record begun; false to stop.
    bool PrepareDownload(const UnitSlots& file);
    void WatchDownload(const QString& status);
    void RecordDownloadStep();
    void DownloadIdle();
    void EndBackupWork();
    void CheckApplyReadBack();

    // SessionView: the work's own part, then the front end's.
    void ShowMessage(const QString& text, const QString& detail) override;
    bool Confirm(const QString& text) override;
    void ShowLinkState(ConnectionState state) override;
    void SetConnectLatched(bool down) override;
    void SetWindowEnabled(bool on) override;
    void AddLogLine(const QString& name) override;
    void ShowScanStatus(const QString& text, int position, int count) override;
    void ScanFinished(bool found) override;
    void ShowPreset(int number, const QString& name) override;
    void RefreshPages() override;
    void ShowUserPresetName(int userIndex, const PresetName& name) override;
    void ShowProgress(const QString& status, int maximum) override;
    void SetProgressPosition(int position) override;
    void HideProgress() override;
    std::optional<UnitSlots> ReadUnitFile() override;
    void SaveUnitFile(const LUnitControl& store) override;
    void ShowUnlockPrompt() override;
    void UnlockRefused() override;
    void CloseUnlockPrompt() override;
    void ShowLevels(const LevelPositions& positions) override;
    void ShowLimiterLamps(LimiterLamps lit) override;
    void LockSetupFinished() override;
    void SessionIdle() override;

    WorkView& view;
    std::unique_ptr<DeviceSession> session;
    UnitActions actions { *session };
    LUnitControl* unit = nullptr;
    CommandSink commandSink;
    bool shutDown = false;
    PresetWork presets;
    EditHistory edits;
    PresetRecord seen {};

    ConnectionState linkState = ConnectionState::OffLine;
    bool changedOffLine = false;
    bool userEndsLink = false;
    bool unlockCancelled = false;
    bool linkEndShown = false;
    bool linkLost = false;
    // The editor's set, sent once the handshake has read the unit.
    std::optional<PresetImage> imageForUnit;

    // The port of the last lost link, tried again as the venue service tries its rooms.
    PortRetry retry;
    int reconnectAttempt = 0;
    QString lostPort;
    std::optional<ConnectChoice> reconnectChoice;
    bool reconnecting = false;

    // What the next finished upload is for.
    enum class UploadUse { File, Backup, ReadBack };
    UploadUse uploadUse = UploadUse::File;
    std::function<void()> afterBackup;
    GuardedStep backupStep;
    std::optional<UnitSlots> heldBeforeStep; // the backup just taken
    QString heldBackupPath; // and its file
    StepJournal downloadRecord;
    std::optional<UnitSlots> restoreSlots; // a backup to download instead of a file
    ReadBack downloadReadBack;
    bool downloadRunning = false;
    bool downloadReread = false;
    bool readBackDone = false;
    QStringList readBackDifferences;
    // What an opened file set, to hold against the unit's own read of it.
    ReadBack applyReadBack;
    QStringList applyReadBackDifferences;
    bool applyReadBackDone = false;
    // Steps put off until the current hand-off is over go with the work.
    QObject deferred;
};
