// The backup before each step that erases user presets, the download's
// record while it runs, and the read-back after a download or an opened file.

#include "workflow/UnitWork.h"

#include <QTimer>

#include <utility>

void UnitWork::BackupThen(
    const GuardedStep& guarded, std::function<void(bool asked)> step, const QString& question)
{
    heldBeforeStep.reset();
    heldBackupPath.clear();
    // Off line the session says so itself; with nothing stored nothing is lost.
    const bool needed = session->IsConnected() && StepBackups::Needed(*unit, guarded);
    if (!needed) {
        step(false);
        return;
    }
    // Asked before the backup, not after a wasted upload.
    const bool asked = !question.isEmpty();
    if (asked && !view.Confirm(question))
        return;
    backupStep = guarded;
    afterBackup = [step, asked] { step(asked); };
    uploadUse = UploadUse::Backup;
    session->UploadClick();
}

bool UnitWork::TakeUpload(const LUnitControl& store)
{
    const UploadUse use = std::exchange(uploadUse, UploadUse::File);
    if (use == UploadUse::File)
        return false;
    if (use == UploadUse::ReadBack) {
        readBackDone = true;
        readBackDifferences = DifferenceLines(downloadReadBack.Check(store));
        view.ReadBackChecked(ReadBack::Kind::Download, readBackDifferences);
        return true;
    }
    std::function<void()> step = std::exchange(afterBackup, nullptr);
    const QString port = session->PortText();
    const KeptBackup backup = StepBackups().Write(
        store, { port, session->VersionText(), view.RoomName(port) }, backupStep);
    if (!backup.before) {
        restoreSlots.reset();
        view.BackupTaken(QString(), backup.problem);
        return true;
    }
    heldBeforeStep = backup.before;
    heldBackupPath = backup.path;
    view.BackupTaken(backup.path, QString());
    // Not from inside the upload's own hand-off. A backup to restore is
    // taken by the step or not at all.
    QTimer::singleShot(0, &deferred, [this, step] {
        if (step)
            step();
        restoreSlots.reset();
    });
    return true;
}

bool UnitWork::PrepareDownload(const UnitSlots& file)
{
    if (heldBeforeStep) {
        const QStringList lines = DifferenceLines(DiffUnits(*heldBeforeStep, file));
        if (!lines.isEmpty() && !view.ConfirmDownloadLoss(lines))
            return false;
    }
    // Before the reset goes out; a file the session refuses erases nothing.
    // Without the record the download still runs: the backup keeps the data.
    const QString problem
        = downloadRecord.BeginDownload(session->PortText(), file, heldBackupPath, QString());
    if (!problem.isEmpty())
        view.StepRecordProblem(problem);
    downloadReadBack.ExpectDownload(file);
    readBackDone = false;
    readBackDifferences.clear();
    return true;
}

void UnitWork::RecordDownloadStep()
{
    if (downloadReadBack.Expecting())
        downloadRecord.FollowDownload(session->DownloadCounter());
}

void UnitWork::WatchDownload(const QString& status)
{
    if (status == QLatin1String(SessionText::DownloadStatus) && downloadReadBack.Expecting()) {
        downloadRunning = true;
        downloadReread = false;
    }
}

void UnitWork::DownloadIdle()
{
    if (!downloadRunning || !downloadReread
        || session->DownloadCounter() != DeviceSession::kTransferDone
        || session->PendingAfterAck() != DeviceSession::AckNone)
        return;
    downloadRunning = false;
    // Every preset is on the unit: nothing is left half done.
    downloadRecord.End();
    QTimer::singleShot(0, &deferred, [this] {
        if (!session->IsConnected() || !downloadReadBack.Expecting())
            return;
        uploadUse = UploadUse::ReadBack;
        session->UploadClick();
    });
}

void UnitWork::EndBackupWork()
{
    uploadUse = UploadUse::File;
    afterBackup = nullptr;
    restoreSlots.reset();
    downloadRunning = false;
}

void UnitWork::ExpectApplyReadBack(const PresetImage& image)
{
    applyReadBack.ExpectApply(image);
    applyReadBackDone = false;
    session->ReadRunningPreset();
}

void UnitWork::CheckApplyReadBack()
{
    applyReadBackDifferences = DifferenceLines(applyReadBack.Check(*unit));
    applyReadBackDone = true;
    view.ReadBackChecked(ReadBack::Kind::Apply, applyReadBackDifferences);
}
