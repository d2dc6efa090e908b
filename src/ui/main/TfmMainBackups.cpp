// A backup of the unit before each step that erases its user presets, the
// read-back after a download, the difference lists shown before a change,
// and presets as text.

#include "ui/dialogs/ShownTexts.h"
#include "ui/main/TfmMain.h"

#include "editor/PresetText.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/DialogSet.h"
#include "ui/dialogs/TfmBackups.h"
#include "ui/dialogs/TfmCom.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "workflow/ReadBack.h"
#include "workflow/StepBackups.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString TextFilter()
{
    return TfmMain::tr("Text presets (*.json)");
}

QString BinaryFilter()
{
    return TfmMain::tr("Preset or unit files (*.prs *.unt)");
}

} // namespace

bool TfmMain::ConfirmDifferences(const QString& text, const QStringList& lines)
{
    QDialog box(this);
    box.setObjectName(QStringLiteral("fmDifferences"));
    box.setWindowTitle(QLatin1String(kMainWindowTitle));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(text, &box));
    auto* list = new QListWidget(&box);
    list->addItems(lines);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    box.resize(560, 380);
    return box.exec() == QDialog::Accepted;
}

void TfmMain::BackupThen(
    const GuardedStep& guarded, std::function<void(bool asked)> step, const QString& question)
{
    heldBeforeStep.reset();
    heldBackupPath.clear();
    // Off line the session says so itself; with nothing stored nothing is lost.
    const bool needed = Session().IsConnected() && StepBackups::Needed(*unit, guarded);
    if (!needed) {
        step(false);
        return;
    }
    // Asked before the backup, not after a wasted upload.
    const bool asked = !question.isEmpty();
    if (asked && !Confirm(question))
        return;
    backupStep = guarded;
    afterBackup = [step, asked] { step(asked); };
    uploadUse = UploadUse::Backup;
    Session().UploadClick();
}

bool TfmMain::TakeUpload(const LUnitControl& store)
{
    const UploadUse use = uploadUse;
    uploadUse = UploadUse::File;
    if (use == UploadUse::File)
        return false;
    if (use == UploadUse::ReadBack) {
        readBackDone = true;
        readBackDifferences = DifferenceLines(downloadReadBack.Check(store));
        if (readBackDifferences.isEmpty()) {
            sbPanel0->setText(tr("Read back: the unit holds every preset as sent."));
        } else {
            ShowMessageBox(tr("Read back: the unit did not keep every preset as sent."),
                readBackDifferences.join('\n'), QString());
        }
        return true;
    }
    std::function<void()> step = std::move(afterBackup);
    afterBackup = nullptr;
    const KeptBackup backup = StepBackups().Write(store,
        { Session().PortText(), Session().VersionText(),
            dialogs->Com()->RoomName(Session().PortText()) },
        backupStep);
    if (!backup.before) {
        restoreSlots.reset();
        ShowMessageBox(tr("No backup of the unit could be written, so nothing was changed."),
            backup.problem, QString());
        return true;
    }
    heldBeforeStep = backup.before;
    heldBackupPath = backup.path;
    sbPanel0->setText(tr("Backup: %1").arg(QFileInfo(backup.path).fileName()));
    // Not from inside the upload's own hand-off. A backup to restore is
    // taken by the step or not at all.
    QTimer::singleShot(0, this, [this, step] {
        if (step)
            step();
        restoreSlots.reset();
    });
    return true;
}

bool TfmMain::PrepareDownload(const UnitSlots& file)
{
    if (heldBeforeStep) {
        const QStringList lines = DifferenceLines(DiffUnits(*heldBeforeStep, file));
        if (!lines.isEmpty()
            && !ConfirmDifferences(
                tr("The download replaces these values of the unit (they are in the "
                   "backup just taken):"),
                lines))
            return false;
    }
    // Before the reset goes out; a file the session refuses erases nothing.
    // Without the record the download still runs: the backup keeps the data.
    const QString problem
        = downloadRecord.BeginDownload(Session().PortText(), file, heldBackupPath, QString());
    if (!problem.isEmpty())
        sbPanel0->setText(problem);
    downloadReadBack.ExpectDownload(file);
    readBackDone = false;
    readBackDifferences.clear();
    return true;
}

void TfmMain::RecordDownloadStep()
{
    if (downloadReadBack.Expecting())
        downloadRecord.FollowDownload(Session().DownloadCounter());
}

void TfmMain::ShowUnfinishedStep()
{
    const std::optional<StepRecord> earlier = downloadRecord.Unfinished(Session().PortText());
    if (!earlier)
        return;
    QString restore = tr("Download the unit file again with File > Download.");
    const StepBackups backups;
    if (const std::optional<BackupInfo> backup = earlier->backup.isEmpty()
            ? std::nullopt
            : backups.Find(QFileInfo(earlier->backup).fileName())) {
        restore = tr("To put it back, choose File > Backups..., select the backup of %1 and "
                     "click Restore.")
                      .arg(backup->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    } else if (!earlier->backup.isEmpty()) {
        restore = tr("The backup is no longer in %1.").arg(backups.Folder());
    }
    ShowMessageBox(InterruptedStepText(*earlier), restore, QString());
}

void TfmMain::WatchDownload(const QString& status)
{
    if (status == QLatin1String(SessionText::DownloadStatus) && downloadReadBack.Expecting()) {
        downloadRunning = true;
        downloadReread = false;
    }
}

void TfmMain::SessionIdle()
{
    if (!downloadRunning || !downloadReread
        || Session().DownloadCounter() != DeviceSession::kTransferDone
        || Session().PendingAfterAck() != DeviceSession::AckNone)
        return;
    downloadRunning = false;
    // Every preset is on the unit: nothing is left half done.
    downloadRecord.End();
    QTimer::singleShot(0, this, [this] {
        if (!Session().IsConnected() || !downloadReadBack.Expecting())
            return;
        uploadUse = UploadUse::ReadBack;
        Session().UploadClick();
    });
}

void TfmMain::EndBackupWork()
{
    uploadUse = UploadUse::File;
    afterBackup = nullptr;
    restoreSlots.reset();
    downloadRunning = false;
}

void TfmMain::BackupsClick()
{
    auto* dialog = findChild<TfmBackups*>(QStringLiteral("fmBackups"));
    if (dialog == nullptr)
        dialog = new TfmBackups(this, [this](const QString& path) { RestoreBackup(path); });
    dialog->Reload(StepBackups().Folder());
    dialog->open();
}

QString TfmMain::RestoreQuestion(const QString& path) const
{
    std::optional<BackupInfo> backup;
    for (const BackupInfo& info : StepBackups(QFileInfo(path).absolutePath()).List()) {
        if (QFileInfo(info.path) == QFileInfo(path))
            backup = info;
    }
    const QString question = QLatin1String(SessionText::ConfirmDownload);
    if (!backup || !Session().IsConnected())
        return question;
    const QString port = Session().PortText();
    const QString version = Session().VersionText().trimmed();
    if (backup->port == port && backup->version.trimmed() == version)
        return question;
    // Another room or another unit: said before anything is sent.
    const QString from = backup->room.isEmpty() ? PortLabel(backup->port) : backup->room;
    const auto named = [](const QString& label, const QString& port) {
        return label == port ? port : QStringLiteral("%1 (%2)").arg(label, port);
    };
    const QString none = tr("unknown");
    return tr("This backup was taken on %1 from a unit of version %2; the editor is connected to "
              "%3, a unit of version %4.")
               .arg(named(from, backup->port),
                   backup->version.trimmed().isEmpty() ? none : backup->version.trimmed(),
                   named(PortLabel(port), port), version.isEmpty() ? none : version)
        + QStringLiteral("\n\n") + ShownText(question);
}

void TfmMain::RestoreBackup(const QString& path)
{
    const UnitFileResult opened = OpenUnitFile(path);
    if (!opened.ok) {
        ShowMessageBox(opened.message, opened.detail, QString());
        return;
    }
    if (RefuseOutOfRange(path, opened.outOfRange))
        return;
    restoreSlots = opened.userSlots;
    downloadQuestion = RestoreQuestion(path);
    DownloadClick();
    downloadQuestion.clear();
    // Asked for and not taken (cancelled, or no link): not for a later download.
    if (uploadUse != UploadUse::Backup)
        restoreSlots.reset();
}

TfmMain::ExportSource TfmMain::AskExportSource()
{
    switch (AskTwoOrCancel(this, QLatin1String(kMainWindowTitle),
        tr("Export as text: the working set or a file?"),
        tr("The working set is written as the window shows it; a preset or unit file as it is "
           "on disk."),
        tr("&Working set"), tr("&File..."), QMessageBox::AcceptRole, false)) {
    case 0: return ExportSource::WorkingSet;
    case 1: return ExportSource::File;
    default: return ExportSource::Cancel;
    }
}

void TfmMain::ExportTextClick()
{
    TakeChange();
    const ExportSource from = AskExportSource();
    if (from == ExportSource::Cancel)
        return;
    std::optional<QByteArray> text;
    QString problem;
    const QString source = from == ExportSource::File ? ChooseOpenFile(BinaryFilter()) : QString();
    if (from == ExportSource::File && source.isEmpty())
        return;
    if (!source.isEmpty())
        lastFolder = QFileInfo(source).absolutePath();
    if (from == ExportSource::WorkingSet) {
        text = PresetToText(unit->ToPresetImage());
    } else if (QFileInfo(source).suffix().toLower() == QLatin1String("unt")) {
        const UnitFileResult opened = OpenUnitFile(source);
        if (!opened.ok) {
            ShowMessageBox(opened.message, opened.detail, QString());
            return;
        }
        text = UnitToText(opened.userSlots, &problem);
    } else {
        const PresetFileResult opened = OpenPresetFile(source);
        if (!opened.ok) {
            ShowMessageBox(opened.message, opened.detail, QString());
            return;
        }
        text = PresetToText(opened.image);
    }
    if (!text) {
        ShowMessageBox(tr("The file cannot be written as text."), problem, QString());
        return;
    }
    const QString target = ChooseSaveName(TextFilter(), QStringLiteral(".json"));
    if (target.isEmpty())
        return;
    const QString failed = ReplaceFile(target, ByteVector(text->begin(), text->end()));
    if (!failed.isEmpty())
        ShowMessageBox(tr("Cannot save %1").arg(target), failed, QString());
}

void TfmMain::ImportTextClick()
{
    const QString source = ChooseOpenFile(TextFilter());
    if (source.isEmpty())
        return;
    lastFolder = QFileInfo(source).absolutePath();
    const FileRead read = ReadRegularFile(source, kPresetTextLimit + 1);
    if (!read.ok) {
        ShowMessageBox(tr("Cannot read %1").arg(source), read.reason, QString());
        return;
    }
    const TextPreset text
        = ParsePresetText(QByteArray(reinterpret_cast<const char*>(read.bytes.data()),
            static_cast<qsizetype>(read.bytes.size())));
    if (!text.ok) {
        ShowMessageBox(
            tr("The text preset was not imported; nothing was written."), text.message, QString());
        return;
    }
    const bool preset = text.kind == FileKind::Preset;
    const QString target = ChooseSaveName(
        preset ? tr("Preset files (*.prs)") : tr("Unit files (*.unt)"), FileExtension(text.kind));
    if (target.isEmpty())
        return;
    const SaveResult saved = WriteFileAtomically(
        target, preset ? BuildPresetFile(text.image) : BuildUnitFile(text.userSlots));
    if (!saved.ok)
        ShowMessage(saved.message);
}
