#pragma once

// One device command of tunsora-cli: the session on a port, its messages and
// progress on stderr, and the wait until the command's chain has finished.

#include "editor/PresetText.h"
#include "session/DeviceSession.h"
#include "session/SessionView.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"
#include "workflow/ReadBack.h"
#include "workflow/StepBackups.h"
#include "workflow/StepJournal.h"

#include <QEventLoop>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

enum class DeviceJob {
    Scan,
    Info,
    Save,
    Apply,
    Recall,
    Store,
    Upload,
    Download,
    FactoryDefault,
    Unlock,
    Lock,
    Levels
};

// Where a run's lines go: stdout and stderr as they come, or kept for the
// table of a rooms run.
class RunOutput {
public:
    virtual ~RunOutput() = default;
    // A result: info lines, a written file, a level reading.
    virtual void Result(const QString& line) = 0;
    // What the run is doing: the scan, a transfer step.
    virtual void Status(const QString& line) = 0;
    // Why the run fails or what went wrong on the way.
    virtual void Problem(const QString& line) = 0;
    // A progress bar redrawn in place, on a terminal only.
    virtual bool DrawsProgress() const = 0;
};

// stdout and stderr of the tool itself.
RunOutput& StandardOutput();

// "read back, every user preset as sent", or each difference, on stderr;
// the exit status.
int ReportReadBack(const std::vector<ParamDiff>& diffs, const QString& what);

struct DeviceJobOptions {
    QStringList ports; // tried in this order
    QString output; // save, upload
    PresetImage image {}; // apply
    bool changedOnly = false; // apply --changed
    UnitSlots unitFile {}; // download
    QString source; // download: the file's path, or the backup's
    QString backup; // download, factory default: the backup taken before
    // download, factory default, store: the backup to take first on the same
    // connection, if the step would lose a stored preset; unset: none.
    std::optional<GuardedStep> backupFirst;
    // On the same connection after the step: a download reads every user
    // preset back, an apply the running preset.
    bool readBack = false;
    // The backup and the read-back tell of themselves as a room's lines do,
    // not as the tool's own messages.
    bool roomTexts = false;
    // At the connection, tell of a download or factory default on the port
    // that did not end.
    bool noticeUnfinished = false;
    int presetNumber = 0; // recall
    int userIndex = 0; // store
    QString name; // store
    QString newPassword; // lock
    int levelCount = 0; // levels; 0 until interrupted
    // Asked for only when the unit turns out to be locked; nothing: not given.
    std::function<std::optional<QString>()> unlockPassword;
    // Save and upload: the unit is handed here instead of being written to a
    // file; an upload of a unit without stored presets hands it over too.
    std::function<void(const LUnitControl& unit, const QString& port, const QString& version)>
        fetched;
};

class CliDeviceRun : public NullSessionView {
public:
    CliDeviceRun(DeviceJob job, DeviceJobOptions options, RunOutput& output = StandardOutput());
    ~CliDeviceRun() override;

    // Runs the event loop until the job is done; the exit status.
    int Exec();
    // Ends a running job as interrupted (levels without a count). By a
    // signal: the exit status is 128 + signal, and a job of the user's own
    // says in one line what it leaves.
    void Interrupt(int signal = 0);

    // SessionView
    void ShowMessage(const QString& text, const QString& detail) override;
    bool Confirm(const QString& text) override;
    void ShowLinkState(ConnectionState state) override;
    void AddLogLine(const QString& name) override;
    void ShowScanStatus(const QString& text, int position, int count) override;
    void ScanFinished(bool found) override;
    void ShowProgress(const QString& status, int maximum) override;
    void SetProgressPosition(int position) override;
    void HideProgress() override;
    std::optional<UnitSlots> ReadUnitFile() override { return options.unitFile; }
    void SaveUnitFile(const LUnitControl& unit) override;
    void ShowUnlockPrompt() override;
    void UnlockRefused() override;
    void ShowLevels(const LevelPositions& positions) override;
    void LockSetupFinished() override;
    void SessionIdle() override;

private:
    // The scan repeats its status on every step and every round; the user
    // needs each port once, and "no device" only when the last round failed.
    QSet<QString> shownScanStatus;
    enum class Phase { Connecting, Acting, Finishing };
    // Within a job that takes its backup first, or reads back after its step,
    // on one connection. StepRead: a store's running preset, read after the backup.
    enum class Stage { Step, Backup, StepRead, ReadBackFlags, ReadBackPresets, ReadBackRunning };

    void StartJob();
    // The step itself, once any backup is kept.
    void RunStep();
    // The backup first, when a stored preset may be lost, then the step.
    void StartBackup();
    void BeginDownload();
    void KeepBackup(const LUnitControl& unit);
    void BackupNotNeeded();
    // Said when the run ends badly before its step or in its read-back.
    QString FailedAroundStep() const;
    void StartReadBack();
    void CheckReadBack(const LUnitControl& unit);
    void BeginRecord();
    void NoticeUnfinished();
    QString LeftByInterrupt() const;
    void Apply(LUnitControl& unit);
    bool JobDone() const;
    void PrintInfo() const;
    void Finish(int code);
    void Quit();
    void DrawProgress();
    // A message on its own line, even while a progress bar is drawn.
    void Say(const QString& text);
    void SayStatus(const QString& text);
    void SayResult(const QString& text);
    void EndBarLine();
    // save, upload: each value of the unit outside its range, on stderr.
    void WarnOutOfRange(const RangeFaults& faults);

    DeviceJob job;
    DeviceJobOptions options;
    RunOutput& output;
    DeviceSession session;
    QEventLoop loop;
    QTimer watchdog;
    QTimer goodbye;
    Phase phase = Phase::Connecting;
    Stage stage = Stage::Step;
    ReadBack readBack;
    int exitCode = 0;
    int levelLines = 0;
    static constexpr int kScanRounds = 3;
    int scanRounds = 0;
    bool nakSeen = false;
    bool progressTerminal = false;
    QString progressStatus;
    int progressMaximum = 0;
    int progressPosition = 0;
    bool barLineOpen = false;
    int interruptSignal = 0;
    bool interruptSaid = false;
    bool stepStarted = false; // a download or factory default has gone out
    bool backupOver = false; // kept, or none was needed
    StepJournal record;
};
