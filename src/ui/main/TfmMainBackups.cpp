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
    // Both patterns share one filter entry, so the dialog does not say which kind was picked;
    // ExportTextClick tells them apart by suffix.
    return TfmMain::tr("Preset or unit files (*.prs *.unt)");
}

} // namespace

// Runs a modal question and returns true only for OK; Cancel, Escape and closing the window all
// give false, which callers take as leaving the unit alone. The list is shown even when it is
// empty, so a caller with nothing to report has to skip the call, as OpenPresetPath does.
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
    // Enter pressed without reading picks Cancel, so values are replaced only by a deliberate OK.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    box.resize(560, 380);
    return box.exec() == QDialog::Accepted;
}

// An empty path is the failure signal, and problem then holds the detail. A success needs no
// answer from the user, so it goes to the status bar by file name only.
void TfmMain::BackupTaken(const QString& path, const QString& problem)
{
    if (path.isEmpty()) {
        ShowMessageBox(tr("No backup of the unit could be written, so nothing was changed."),
            problem, QString());
        return;
    }
    sbPanel0->setText(tr("Backup: %1").arg(QFileInfo(path).fileName()));
}

bool TfmMain::ConfirmDownloadLoss(const QStringList& lines)
{
    return ConfirmDifferences(tr("The download replaces these values of the unit (they are in the "
                                 "backup just taken):"),
        lines);
}

void TfmMain::StepRecordProblem(const QString& problem)
{
    sbPanel0->setText(problem);
}

// An empty list means the values match and goes to the status bar; a mismatch interrupts with a
// box, one difference per line. Kinds other than Apply share the wording about whole presets.
void TfmMain::ReadBackChecked(ReadBack::Kind kind, const QStringList& differences)
{
    if (kind == ReadBack::Kind::Apply) {
        if (differences.isEmpty()) {
            sbPanel0->setText(tr("Read back: the unit holds the file's values."));
        } else {
            ShowMessageBox(tr("Read back: the unit did not keep every value of the file."),
                differences.join('\n'), QString());
        }
        return;
    }
    if (differences.isEmpty()) {
        sbPanel0->setText(tr("Read back: the unit holds every preset as sent."));
    } else {
        ShowMessageBox(tr("Read back: the unit did not keep every preset as sent."),
            differences.join('\n'), QString());
    }
}

void TfmMain::ShowUnfinishedStep(const StepRecord& earlier)
{
    // This advice stays when the record names no backup at all.
    QString restore = tr("Download the unit file again with File > Download.");
    const StepBackups backups;
    // The backup is looked up by bare file name in the backup folder, so the folder stored in the
    // record plays no part. If it is found, the advice gives its time; if it is named but not
    // found, the advice says it is gone.
    if (const std::optional<BackupInfo> backup = earlier.backup.isEmpty()
            ? std::nullopt
            : backups.Find(QFileInfo(earlier.backup).fileName())) {
        restore = tr("To put it back, choose File > Backups..., select the backup of %1 and "
                     "click Restore.")
                      .arg(backup->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    } else if (!earlier.backup.isEmpty()) {
        restore = tr("The backup is no longer in %1.").arg(backups.Folder());
    }
    ShowMessageBox(InterruptedStepText(earlier), restore, QString());
}

QString TfmMain::RoomName(const QString& port)
{
    // Without the dialog set there is no room name to give, and the result is an empty string.
    return dialogs ? dialogs->Com()->RoomName(port) : QString();
}

void TfmMain::BackupsClick()
{
    // The dialog is looked up among this window's children, and a new one is made only when none
    // is found. Its callback leads a chosen backup to RestoreBackup.
    auto* dialog = findChild<TfmBackups*>(QStringLiteral("fmBackups"));
    if (dialog == nullptr)
        dialog = new TfmBackups(this, [this](const QString& path) { RestoreBackup(path); });
    // The list is read again on every click, because a reused dialog may predate the newest
    // backups.
    dialog->Reload(StepBackups().Folder());
    dialog->open();
}

// Picks the question asked before a restore. The plain one is enough when the file is not a listed
// backup, when no unit is connected, or when port and version both match; otherwise a sentence
// naming both units goes in front of it.
QString TfmMain::RestoreQuestion(const QString& path) const
{
    std::optional<BackupInfo> backup;
    for (const BackupInfo& info : StepBackups(QFileInfo(path).absolutePath()).List()) {
        // Comparing QFileInfo objects instead of strings lets two spellings of one path match.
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
    // A room "Hall" on port COM3 reads "Hall (COM3)"; with the label equal to the port it is just
    // "COM3".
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

// Sends a backup through the ordinary download. The file is opened and range-checked first, so a
// bad one is refused before any slots are handed to unitWork.
void TfmMain::RestoreBackup(const QString& path)
{
    const UnitFileResult opened = OpenUnitFile(path);
    if (!opened.ok) {
        ShowMessageBox(opened.message, opened.detail, QString());
        return;
    }
    if (RefuseOutOfRange(path, opened.outOfRange))
        return;
    // The slots and the question must be in place before DownloadClick. The question is cleared
    // right after it, while the slots stay if a backup is under way.
    unitWork->SetRestore(opened.userSlots);
    downloadQuestion = RestoreQuestion(path);
    DownloadClick();
    downloadQuestion.clear();
    // Asked for and not taken (cancelled, or no link): not for a later download.
    if (!unitWork->BackupUnderWay())
        unitWork->SetRestore(std::nullopt);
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
    // Closing the box counts as Cancel too.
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
    // An empty source also stands for the working set, so only the File choice treats it as a
    // cancelled dialog.
    if (from == ExportSource::File && source.isEmpty())
        return;
    if (!source.isEmpty())
        lastFolder = QFileInfo(source).absolutePath();
    if (from == ExportSource::WorkingSet) {
        // The suffix is compared in lower case, so "HALL.UNT" is read as a unit file; any other
        // suffix is opened as a preset.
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
    // The name is asked for only once the text exists, so a failed conversion never reaches the
    // save dialog.
    const QString target = ChooseSaveName(TextFilter(), QStringLiteral(".json"));
    if (target.isEmpty())
        return;
    // ReplaceFile returns the reason for a failure; an empty string means the file was written.
    const QString failed = ReplaceFile(target, ByteVector(text->begin(), text->end()));
    if (!failed.isEmpty())
        ShowMessageBox(tr("Cannot save %1").arg(target), failed, QString());
}

// Turns a text preset into a .prs or .unt file on disk; neither the working set nor the unit is
// touched.
void TfmMain::ImportTextClick()
{
    const QString source = ChooseOpenFile(TextFilter());
    if (source.isEmpty())
        return;
    lastFolder = QFileInfo(source).absolutePath();
    // The bound is one byte above the limit, so a text of exactly kPresetTextLimit bytes stays
    // below it.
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
    // The kind found in the text, not the source's name, decides the filter, the extension and
    // which builder runs.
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
