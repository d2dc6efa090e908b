#include "app/CliDeviceRun.h"

#include "app/Cli.h"
#include "catalog/Commands.h"
#include "unit/LUnitControl.h"
#include "unit/PresetNames.h"
#include "workflow/StepBackups.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Long enough for a download of sixteen presets at 9600 baud.
constexpr int kWatchdogMs = 180000;
// How long the goodbye waits for the answer still on its way.
constexpr int kGoodbyeWaitMs = 1000;
constexpr int kBarWidth = 30;
constexpr std::uint32_t kResendLimit = 4;
// Most answers that have not begun within this were lost, not slow: at 9600 baud the
// longest exchange takes about 60 ms on the wire. Later re-sends of the same frame wait
// the full answer time-out, for a unit that is busy.
constexpr std::uint32_t kFirstResendWaitMs = 300;

// What each job uses of the unit beyond who it is and whether it is locked.
// Every answer more is one more that the line can lose, and time.
unsigned ConnectNeedsFor(DeviceJob job, const DeviceJobOptions& options)
{
    switch (job) {
    // Everything it prints: the running preset's number and name, and every
    // user preset's state and name.
    case DeviceJob::Info: return DeviceSession::NeedEverything;
    // The running preset: saved, compared with the file, or (a store) its
    // name command carries some of its values.
    case DeviceJob::Save: return DeviceSession::NeedWorkingSet;
    // With a backup first, the running preset is read once it is kept, as the
    // store's own connection did.
    case DeviceJob::Store:
        return options.backupFirst ? DeviceSession::NeedStoredFlags : DeviceSession::NeedWorkingSet;
    case DeviceJob::Apply:
        return options.changedOnly ? DeviceSession::NeedWorkingSet : DeviceSession::NeedNothing;
    // Which user presets there are to read.
    case DeviceJob::Upload: return DeviceSession::NeedStoredFlags;
    // Whether a backup is needed.
    case DeviceJob::Download:
    case DeviceJob::FactoryDefault:
        return options.backupFirst ? DeviceSession::NeedStoredFlags : DeviceSession::NeedNothing;
    // These read what they need after their own step, or nothing.
    case DeviceJob::Scan:
    case DeviceJob::Recall:
    case DeviceJob::Unlock:
    case DeviceJob::Lock:
    case DeviceJob::Levels: return DeviceSession::NeedNothing;
    }
    return DeviceSession::NeedEverything;
}

// "no answer to VERSION QUERY": the step the unit left unanswered.
QString StallText(const DeviceSession::Stall& stall)
{
    const CommandRow* row = FindCommand(stall.code);
    return QString("tunsora-cli: the unit on %1 stopped answering: no answer to %2")
        .arg(stall.port,
            row != nullptr ? QString::fromLatin1(row->logName)
                           : QString("command 0x%1").arg(stall.code, 2, 16, QChar('0')));
}

class Standard : public RunOutput {
public:
    void Result(const QString& line) override { PrintPath(line); }
    void Status(const QString& line) override { PrintError(line); }
    void Problem(const QString& line) override { PrintError(line); }
    bool DrawsProgress() const override { return ::isatty(STDERR_FILENO) == 1; }
};

} // namespace

RunOutput& StandardOutput()
{
    static Standard standard;
    return standard;
}

int ReportReadBack(const std::vector<ParamDiff>& diffs, const QString& what)
{
    if (diffs.empty()) {
        PrintError("tunsora-cli: read back, " + what + " as sent");
        return CliExit::Ok;
    }
    PrintError(QString("tunsora-cli: read back, %1 differ%2:")
                   .arg(diffs.size() == 1 ? "1 value" : QString("%1 values").arg(diffs.size()),
                       diffs.size() == 1 ? "s" : ""));
    for (const ParamDiff& diff : diffs)
        PrintError("  " + DiffLine(diff));
    return CliExit::Unit;
}

CliDeviceRun::CliDeviceRun(DeviceJob job, DeviceJobOptions options, RunOutput& output)
    : job(job)
    , options(std::move(options))
    , output(output)
    , session(*this)
    , progressTerminal(output.DrawsProgress())
{
    // Every answer then belongs to a frame of ours, so "idle" means done.
    session.SetIdlePollEnabled(false);
    // A batch run on a noisy line should rather ask again than give up: three lost
    // answers in a row are not rare over a few hundred exchanges.
    session.SetResendLimit(kResendLimit);
    session.SetFirstResendWait(kFirstResendWaitMs);
    session.SetConnectNeeds(ConnectNeedsFor(job, this->options));
    session.SetLimitFlagPollEnabled(false);
    // Nobody here sees what the editor reads again after a step: the tool
    // reads every user preset back itself after a download.
    session.SetReadAfterStep(false);
    // The file is written as soon as an upload's last piece is in.
    session.SetUploadSaveDelay(0);
    watchdog.setSingleShot(true);
    watchdog.setInterval(kWatchdogMs);
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
        Say("tunsora-cli: the unit did not finish in time");
        Finish(CliExit::Unit);
    });
    goodbye.setSingleShot(true);
    goodbye.setInterval(kGoodbyeWaitMs);
    QObject::connect(&goodbye, &QTimer::timeout, [this] { Quit(); });
}

CliDeviceRun::~CliDeviceRun() = default;

int CliDeviceRun::Exec()
{
    watchdog.start();
    session.ConnectClick(options.ports);
    return loop.exec();
}

void CliDeviceRun::Interrupt(int signal)
{
    if (job == DeviceJob::Levels && phase == Phase::Acting) {
        Finish(CliExit::Ok);
        return;
    }
    if (phase == Phase::Finishing)
        return;
    interruptSignal = signal;
    Finish(signal > 0 ? CliExit::Signal + signal : CliExit::Unit);
}

// Known once the link is closed: a download goes on until then.
QString CliDeviceRun::LeftByInterrupt() const
{
    if (options.backupFirst && !backupOver)
        return "no backup was taken and the unit was not changed";
    switch (job) {
    case DeviceJob::Save:
    case DeviceJob::Upload: return "no file was written";
    case DeviceJob::Apply:
        return stage == Stage::ReadBackRunning ? "the preset was sent; it was not read back"
                                               : QString();
    case DeviceJob::Download:
        if (!stepStarted)
            return "the unit was not changed";
        return session.DownloadCounter() == DeviceSession::kTransferDone
            ? "every preset of the file was written; they were not read back"
            : session.DownloadLeftText();
    case DeviceJob::FactoryDefault:
        return !stepStarted
            ? "the unit was not changed"
            : "the unit was told to reset to its factory state; whether it did is not known";
    default: return QString();
    }
}

// The link must not be closed from inside a frame hand-off, so the end always
// comes from the event loop; the answer still on its way is waited for, so
// that the goodbye to the unit really goes out.
void CliDeviceRun::Finish(int code)
{
    if (phase == Phase::Finishing)
        return;
    phase = Phase::Finishing;
    exitCode = code;
    session.StopLevelPoll();
    if (session.PendingFrameCount() == 0)
        QTimer::singleShot(0, &loop, [this] { Quit(); });
    else
        goodbye.start();
}

void CliDeviceRun::Quit()
{
    goodbye.stop();
    watchdog.stop();
    session.GoOffline();
    // A backup or a read-back says for itself what its interruption leaves.
    if (interruptSignal > 0 && !interruptSaid && !options.fetched) {
        interruptSaid = true;
        Say(InterruptedLine(interruptSignal, LeftByInterrupt()));
    } else if (interruptSignal == 0 && exitCode != CliExit::Ok) {
        if (const QString failed = FailedAroundStep(); !failed.isEmpty())
            Say(failed);
    }
    loop.exit(exitCode);
}

// What failed before or after the step on its connection.
QString CliDeviceRun::FailedAroundStep() const
{
    const QString tool = options.roomTexts ? QString() : QStringLiteral("tunsora-cli: ");
    if (options.backupFirst && !backupOver) {
        return options.roomTexts ? "no backup could be taken; the unit was not changed"
                                 : tool + "the backup could not be taken; the unit was not changed";
    }
    switch (stage) {
    case Stage::ReadBackFlags:
    case Stage::ReadBackPresets: return tool + "the presets could not be read back";
    case Stage::ReadBackRunning: return tool + "the running preset could not be read back";
    default: return QString();
    }
}

void CliDeviceRun::SessionIdle()
{
    if (phase == Phase::Finishing) {
        if (goodbye.isActive()) {
            goodbye.stop();
            QTimer::singleShot(0, &loop, [this] { Quit(); });
        }
        return;
    }
    const bool idle = session.PendingAfterAck() == DeviceSession::AckNone;
    if (phase == Phase::Connecting && idle && session.ConnectReadDone() && session.IsConnected()) {
        phase = Phase::Acting;
        QTimer::singleShot(0, &loop, [this] { StartJob(); });
        return;
    }
    if (phase == Phase::Acting && idle && stage == Stage::ReadBackFlags
        && session.ConnectReadDone()) {
        QTimer::singleShot(0, &loop, [this] {
            if (phase != Phase::Acting || stage != Stage::ReadBackFlags)
                return;
            const LUnitControl& unit = session.Unit();
            bool anyStored = false;
            for (int i = 0; i < kUserPresetCount; ++i)
                anyStored = anyStored || unit.IsStored(i);
            if (!anyStored) {
                CheckReadBack(unit);
                return;
            }
            stage = Stage::ReadBackPresets;
            session.UploadClick();
        });
        return;
    }
    // A store's running preset after its backup, or the read-back of an apply.
    if (phase == Phase::Acting && idle
        && (stage == Stage::StepRead || stage == Stage::ReadBackRunning)
        && session.ConnectReadDone()) {
        const Stage reading = stage;
        QTimer::singleShot(0, &loop, [this, reading] {
            if (phase != Phase::Acting || stage != reading)
                return;
            if (reading == Stage::ReadBackRunning) {
                CheckReadBack(session.Unit());
                return;
            }
            stage = Stage::Step;
            session.StorePreset(options.userIndex, options.name);
        });
        return;
    }
    if (phase == Phase::Acting && idle && stage == Stage::Step && JobDone()) {
        // Ended well: the unit holds what the step meant it to.
        record.End();
        if (options.readBack && (job == DeviceJob::Download || job == DeviceJob::Apply))
            StartReadBack();
        else
            Finish(CliExit::Ok);
    }
}

// As the upload of a backup on its own connection did: with nothing stored
// nothing is read, otherwise every stored preset, and the step decides what
// it would lose.
void CliDeviceRun::StartBackup()
{
    const LUnitControl& unit = session.Unit();
    bool anyStored = false;
    for (int i = 0; i < kUserPresetCount; ++i)
        anyStored = anyStored || unit.IsStored(i);
    if (!anyStored) {
        backupOver = true;
        BackupNotNeeded();
        RunStep();
        return;
    }
    stage = Stage::Backup;
    session.UploadClick();
}

void CliDeviceRun::RunStep()
{
    stage = Stage::Step;
    switch (job) {
    case DeviceJob::Download: BeginDownload(); break;
    case DeviceJob::FactoryDefault:
        BeginRecord();
        stepStarted = true;
        session.FactoryDefaultClick();
        break;
    case DeviceJob::Store:
        // The connection read only the stored flags; the name command
        // carries the running preset's values.
        if (options.backupFirst) {
            stage = Stage::StepRead;
            session.ReadNow(DeviceSession::NeedWorkingSet);
            break;
        }
        session.StorePreset(options.userIndex, options.name);
        break;
    default: break;
    }
}

void CliDeviceRun::BeginDownload()
{
    stage = Stage::Step;
    BeginRecord();
    stepStarted = true;
    session.DownloadClick();
}

void CliDeviceRun::KeepBackup(const LUnitControl& unit)
{
    const KeptBackup kept = StepBackups().Keep(
        unit, { session.PortText(), session.VersionText(), {} }, *options.backupFirst);
    // Said already: nothing more about a backup that could not be taken.
    stage = Stage::Step;
    backupOver = true;
    if (!kept.problem.isEmpty()) {
        if (options.roomTexts) {
            Say(kept.problem + "; the unit was not changed");
        } else {
            Say(kept.problem);
            Say("tunsora-cli: the unit was not changed (give --no-backup to go on without one)");
        }
        Finish(CliExit::File);
        return;
    }
    options.backup = kept.path;
    if (kept.path.isEmpty())
        BackupNotNeeded();
    else if (options.roomTexts)
        SayResult("backup " + kept.path);
    else
        Say("tunsora-cli: backup " + kept.path);
    RunStep();
}

// A room's table needs no word of a backup that was not needed.
void CliDeviceRun::BackupNotNeeded()
{
    if (!options.roomTexts)
        Say("tunsora-cli: no stored user preset would be lost; no backup needed");
}

// A download's: the unit's own stored flags first, since a preset it did not
// keep is one that differs. An apply's: the running preset's pieces.
void CliDeviceRun::StartReadBack()
{
    if (job == DeviceJob::Apply) {
        stage = Stage::ReadBackRunning;
        readBack.ExpectApply(options.image);
        session.ReadNow(DeviceSession::NeedWorkingSet);
        return;
    }
    stage = Stage::ReadBackFlags;
    readBack.ExpectDownload(options.unitFile);
    session.ReadNow(DeviceSession::NeedStoredFlags);
}

void CliDeviceRun::CheckReadBack(const LUnitControl& unit)
{
    const bool running = stage == Stage::ReadBackRunning;
    stage = Stage::Step;
    const std::vector<ParamDiff> diffs = readBack.Check(unit);
    if (!options.roomTexts) {
        Finish(ReportReadBack(diffs, running ? "the running preset" : "every user preset"));
        return;
    }
    if (diffs.empty()) {
        Finish(CliExit::Ok);
        return;
    }
    Say(diffs.size() == 1 ? QString("read back, 1 value differs")
                          : QString("read back, %1 values differ").arg(diffs.size()));
    for (const QString& line : DifferenceLines(diffs))
        SayResult(line);
    Finish(CliExit::Unit);
}

void CliDeviceRun::NoticeUnfinished()
{
    const std::optional<StepRecord> earlier = record.Unfinished(session.PortText());
    if (!earlier)
        return;
    Say("tunsora-cli: " + InterruptedStepText(*earlier));
    Say("tunsora-cli: to put it back: " + RestoreCommand(*earlier));
}

// Before anything of the unit is erased. Without it the step still runs:
// the record only tells of a step cut short, the backup is what keeps the data.
void CliDeviceRun::BeginRecord()
{
    const QString problem = job == DeviceJob::Download
        ? record.BeginDownload(session.PortText(), options.unitFile, options.backup, options.source)
        : record.BeginFactoryDefault(session.PortText(), options.backup);
    if (!problem.isEmpty())
        Say("tunsora-cli: " + problem + "; a cut-short step will not be told of later");
}

void CliDeviceRun::StartJob()
{
    if (phase != Phase::Acting)
        return;
    if (options.noticeUnfinished)
        NoticeUnfinished();
    LUnitControl& unit = session.Unit();
    switch (job) {
    case DeviceJob::Scan: break;
    case DeviceJob::Info:
        PrintInfo();
        Finish(CliExit::Ok);
        break;
    case DeviceJob::Unlock:
        SayResult(session.IsLocked() ? "unlocked" : "not locked");
        Finish(CliExit::Ok);
        break;
    case DeviceJob::Save: {
        if (options.fetched) {
            options.fetched(unit, session.PortText(), session.VersionText());
            Finish(CliExit::Ok);
            break;
        }
        const PresetImage image = unit.ToPresetImage();
        const SaveResult saved = SavePresetFile(options.output, image);
        if (!saved.ok) {
            Say(saved.message);
            Finish(CliExit::File);
            break;
        }
        WarnOutOfRange(ImageRangeFaults(image));
        SayResult(saved.path);
        Finish(CliExit::Ok);
        break;
    }
    case DeviceJob::Apply: Apply(unit); break;
    case DeviceJob::Recall: session.RecallPreset(options.presetNumber); break;
    case DeviceJob::Store:
    case DeviceJob::Download:
    case DeviceJob::FactoryDefault:
        if (options.backupFirst)
            StartBackup();
        else
            RunStep();
        break;
    case DeviceJob::Upload: {
        bool anyStored = false;
        for (int i = 0; i < kUserPresetCount; ++i)
            anyStored = anyStored || unit.IsStored(i);
        if (!anyStored && options.fetched) {
            options.fetched(unit, session.PortText(), session.VersionText());
            Finish(CliExit::Ok);
            break;
        }
        session.UploadClick();
        break;
    }
    case DeviceJob::Lock: session.SetLock(options.newPassword); break;
    case DeviceJob::Levels:
        watchdog.stop();
        session.StartLevelPoll();
        break;
    }
}

void CliDeviceRun::Apply(LUnitControl& unit)
{
    if (!options.changedOnly) {
        unit.ApplyPresetImage(options.image.data(), options.image.size());
        return;
    }
    // The handshake has read the running preset; the file's values go over it.
    PresetRecord target = unit.Record();
    ReadPresetImage(options.image.data(), options.image.size(), target);
    const std::size_t sent = unit.ApplyDifference(target);
    Say(QStringLiteral("%1 changed value command%2 sent").arg(sent).arg(sent == 1 ? "" : "s"));
    // No answer will come to say that it is done.
    if (sent == 0 && options.readBack)
        StartReadBack();
    else if (sent == 0)
        Finish(CliExit::Ok);
}

bool CliDeviceRun::JobDone() const
{
    switch (job) {
    // Done with the unit's answer: nothing is read after the step.
    case DeviceJob::Apply:
    case DeviceJob::Store:
    case DeviceJob::Recall:
    case DeviceJob::FactoryDefault: return true;
    // The download ends with the unit's answer to the switch to F01.
    case DeviceJob::Download: return session.DownloadCounter() == DeviceSession::kTransferDone;
    default: return false;
    }
}

void CliDeviceRun::PrintInfo() const
{
    const LUnitControl& unit = session.Unit();
    output.Result("port " + session.PortText());
    output.Result("version " + session.VersionText());
    output.Result(QString("lock ") + (session.IsLocked() ? "on" : "off"));
    output.Result(
        "preset " + PresetCode(session.CurrentPreset()) + ' ' + PresetNameForDisplay(unit.Name()));
    for (int i = 0; i < kUserPresetCount; ++i) {
        output.Result(PresetCode(i + kFirstUserPreset) + ' '
            + (unit.IsStored(i) ? "stored" : "empty") + ' '
            + PresetNameForDisplay(unit.UserName(i)));
    }
}

// Messages.

void CliDeviceRun::ShowMessage(const QString& text, const QString& detail)
{
    // Interrupted on purpose: one line says what the unit was left with.
    if (interruptSignal > 0 && !interruptSaid
        && text == QLatin1String(SessionText::DownloadInterrupted)) {
        interruptSaid = true;
        Say(InterruptedLine(interruptSignal, detail));
        return;
    }
    // A text that is a sentence already is followed by another one.
    const QString joint = text.endsWith('.') ? " " : ": ";
    Say(detail.isEmpty() ? text : text + joint + detail);
    // One port that cannot be opened does not end a scan of several.
    if (text == QLatin1String(SessionText::ComPortError) && session.IsScanning())
        return;
    Finish(text == QLatin1String(SessionText::FileForeign) ? CliExit::File : CliExit::Unit);
}

bool CliDeviceRun::Confirm(const QString&)
{
    // factory-default runs only with --yes.
    return true;
}

void CliDeviceRun::ShowLinkState(ConnectionState state)
{
    if (state == ConnectionState::OnLine && job == DeviceJob::Scan) {
        SayResult(session.PortText() + ' ' + session.VersionText());
        Finish(CliExit::Ok);
        return;
    }
    if (state != ConnectionState::OffLine || phase == Phase::Finishing)
        return;
    if (job == DeviceJob::Lock && phase == Phase::Acting)
        return; // setting the lock ends the link on purpose
    // A unit that goes quiet is not a connection that ended: the port or the
    // device server is still there.
    if (const std::optional<DeviceSession::Stall> stall = session.LastStall()) {
        Say(StallText(*stall));
        Finish(CliExit::Unit);
        return;
    }
    const QString why = session.LinkFailure();
    Say(why.isEmpty() ? QStringLiteral("tunsora-cli: the connection to the unit ended")
                      : QStringLiteral("tunsora-cli: the connection to the unit ended: ") + why);
    Finish(CliExit::Unit);
}

void CliDeviceRun::AddLogLine(const QString& name)
{
    if (name != QLatin1String("NAK") || phase == Phase::Finishing)
        return;
    nakSeen = true;
    Say("tunsora-cli: the unit refused a command");
    Finish(CliExit::Unit);
}

void CliDeviceRun::ShowScanStatus(const QString& text, int, int)
{
    if (text == QLatin1String(SessionText::NoDeviceFound) || shownScanStatus.contains(text))
        return;
    shownScanStatus.insert(text);
    SayStatus(text);
}

void CliDeviceRun::ScanFinished(bool found)
{
    if (found || phase == Phase::Finishing)
        return;
    // A unit that answered its identify is there: asking it all over again
    // only takes as long once more.
    if (const std::optional<DeviceSession::Stall> stall = session.LastStall()) {
        Say(StallText(*stall));
        Finish(CliExit::Unit);
        return;
    }
    // The scan asks each port once; on a noisy line one lost answer would
    // hide a unit that is there.
    if (++scanRounds < kScanRounds) {
        QTimer::singleShot(0, &loop, [this] {
            if (phase == Phase::Connecting && !session.HasLink())
                session.ConnectClick(options.ports);
        });
        return;
    }
    if (!options.ports.isEmpty())
        Say(QString::fromLatin1(SessionText::NoDeviceFound));
    Finish(CliExit::Unit);
}

// Progress on stderr: a bar on a terminal, one line per step otherwise.

void CliDeviceRun::ShowProgress(const QString& status, int maximum)
{
    progressStatus = status;
    progressMaximum = maximum;
    progressPosition = 0;
    if (!progressTerminal)
        SayStatus(status);
    DrawProgress();
}

void CliDeviceRun::SetProgressPosition(int position)
{
    if (job == DeviceJob::Download) {
        // The preset being written, so that a killed run still says how far it got.
        const QString problem = record.FollowDownload(session.DownloadCounter());
        if (!problem.isEmpty())
            Say(problem);
    }
    position = std::min(position, progressMaximum);
    if (position == progressPosition)
        return;
    progressPosition = position;
    DrawProgress();
}

void CliDeviceRun::HideProgress()
{
    EndBarLine();
    progressMaximum = 0;
}

void CliDeviceRun::EndBarLine()
{
    if (!barLineOpen)
        return;
    barLineOpen = false;
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void CliDeviceRun::Say(const QString& text)
{
    EndBarLine();
    output.Problem(text);
}

void CliDeviceRun::SayStatus(const QString& text)
{
    EndBarLine();
    output.Status(text);
}

void CliDeviceRun::SayResult(const QString& text)
{
    EndBarLine();
    output.Result(text);
}

void CliDeviceRun::DrawProgress()
{
    if (progressMaximum <= 0)
        return;
    const int shown = std::min(progressPosition, progressMaximum);
    if (!progressTerminal) {
        SayStatus(QString("%1/%2").arg(shown).arg(progressMaximum));
        return;
    }
    const int filled = kBarWidth * shown / progressMaximum;
    const QString bar = QString(filled, '#') + QString(kBarWidth - filled, '.');
    const QByteArray line = QString("\r%1 [%2] %3/%4")
                                .arg(progressStatus, bar)
                                .arg(shown)
                                .arg(progressMaximum)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    barLineOpen = true;
}

// Files, lock and levels.

void CliDeviceRun::SaveUnitFile(const LUnitControl& unit)
{
    if (phase == Phase::Finishing)
        return;
    if (stage == Stage::Backup) {
        KeepBackup(unit);
        return;
    }
    if (stage == Stage::ReadBackPresets) {
        CheckReadBack(unit);
        return;
    }
    if (job != DeviceJob::Upload)
        return;
    if (options.fetched) {
        options.fetched(unit, session.PortText(), session.VersionText());
        Finish(CliExit::Ok);
        return;
    }
    const SaveResult saved = ::SaveUnitFile(options.output, unit);
    if (!saved.ok) {
        Say(saved.message);
        Finish(CliExit::File);
        return;
    }
    WarnOutOfRange(UnitRangeFaults(UserSlotsOf(unit)));
    SayResult(saved.path);
    Finish(CliExit::Ok);
}

// The file is a copy of the unit, so its bytes stay as the unit gave them.
void CliDeviceRun::WarnOutOfRange(const RangeFaults& faults)
{
    if (faults.empty())
        return;
    Say(QStringLiteral("tunsora-cli: the unit answered %1; the file keeps the unit's bytes")
            .arg(RangeFaultCount(faults)));
    for (const RangeFault& fault : faults)
        Say(QStringLiteral("  ") + RangeFaultText(fault));
}

void CliDeviceRun::ShowUnlockPrompt()
{
    const std::optional<QString> password
        = options.unlockPassword ? options.unlockPassword() : std::nullopt;
    if (!password) {
        Say(options.unlockPassword
                ? "tunsora-cli: the unit is locked; give its password on stdin or with "
                  "--password-file"
                : "tunsora-cli: the unit is locked; unlock it first with tunsora-cli unlock");
        Finish(CliExit::Unit);
        session.CancelUnlock();
        return;
    }
    session.SubmitPassword(*password);
}

void CliDeviceRun::UnlockRefused()
{
    Finish(CliExit::Unit);
}

void CliDeviceRun::LockSetupFinished()
{
    if (job == DeviceJob::Lock)
        Finish(nakSeen ? CliExit::Unit : CliExit::Ok);
}

void CliDeviceRun::ShowLevels(const LevelPositions& positions)
{
    if (job != DeviceJob::Levels || phase != Phase::Acting)
        return;
    QStringList fields;
    for (int p : positions)
        fields.append(QString::number(p));
    SayResult(fields.join(' '));
    ++levelLines;
    if (options.levelCount > 0 && levelLines >= options.levelCount)
        Finish(CliExit::Ok);
}
