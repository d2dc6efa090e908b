// Preset files (.prs) from the tool bar and the File menu, and the unit files
// (.unt) an upload writes and a download reads.

#include "ui/main/TfmMain.h"

#include "editor/Captions.h"
#include "editor/FieldText.h"
#include "editor/PresetCurves.h"
#include "editor/PresetText.h"
#include "editor/StringTable.h"
#include "paint/ResponsePicture.h"
#include "paint/RoomSheet.h"
#include "ui/dialogs/ShownTexts.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/WorkingSetUndo.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>

#include <utility>
#include <vector>

namespace {

QString PresetFilter()
{
    return TfmMain::tr("Preset files (*.prs)");
}

QString UnitFilter()
{
    return TfmMain::tr("Unit files (*.unt)");
}

const QString kPresetExtension = QStringLiteral(".prs");
const QString kUnitExtension = QStringLiteral(".unt");
QString SheetFilter()
{
    return TfmMain::tr("Room sheets (*.pdf)");
}

const QString kSheetExtension = QStringLiteral(".pdf");

// The one preset or unit file of a drop; empty for anything else.
QString DroppedFile(const QMimeData* mime)
{
    if (mime == nullptr || mime->urls().size() != 1 || !mime->urls().constFirst().isLocalFile())
        return QString();
    const QString path = mime->urls().constFirst().toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("prs") || suffix == QLatin1String("unt") ? path : QString();
}

// The pages with a response plot.
std::vector<int> PlottedTags()
{
    std::vector<int> tags;
    for (int tag = 0; tag < kChannelTagCount; ++tag) {
        if (HasResponsePlot(tag))
            tags.push_back(tag);
    }
    return tags;
}

// A file with a value outside its range is refused whole, before anything
// reaches the working set or the unit.
QString OutOfRangeText()
{
    return TfmMain::tr("The file holds values outside their range; nothing was changed.");
}

} // namespace

bool TfmMain::RefuseOutOfRange(const QString& path, const RangeFaults& faults)
{
    if (faults.empty())
        return false;
    ShowMessageBox(OutOfRangeText(),
        RangeFaultReport(QFileInfo(path).fileName(), faults, QString()), QString());
    return true;
}

void TfmMain::ShowUnitOutOfRange(const RangeFaults& faults)
{
    if (faults.empty())
        return;
    QStringList lines;
    for (const RangeFault& fault : faults)
        lines << RangeFaultText(fault);
    // The pages show the nearest value they can; the unit keeps its own, and
    // a change that would send one of them back is not sent.
    sbPanel0->setText(tr("The unit holds %1 (shown at the nearest, never sent back): %2")
                          .arg(RangeFaultCount(faults), lines.join(QStringLiteral("; "))));
}

QString TfmMain::FileDialogFolder() const
{
    if (!lastFolder.isEmpty())
        return lastFolder;
    // The folder of the file opened last, in an earlier run too.
    const QStringList recent = RecentFiles();
    if (!recent.isEmpty())
        return QFileInfo(recent.constFirst()).absolutePath();
    return QDir::homePath();
}

QString TfmMain::ChooseOpenFile(const QString& filter)
{
    return QFileDialog::getOpenFileName(this, QString(), FileDialogFolder(), filter);
}

QString TfmMain::ChooseSaveFile(const QString& filter, const QString& suffix)
{
    QFileDialog dialog(this, QString(), FileDialogFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A preset goes back under the name it was opened or saved as.
    if (suffix == QLatin1String("prs") && !work.OpenFile().isEmpty())
        dialog.selectFile(QFileInfo(work.OpenFile()).fileName());
    // A bare name gets the extension before the dialog asks about replacing.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TfmMain::ChooseSaveName(const QString& filter, const QString& extension)
{
    const QString chosen = ChooseSaveFile(filter, extension.mid(1));
    const QString path = FileNameWithExtension(chosen, extension);
    if (path.isEmpty())
        return QString();
    // The dialog asked about the name as chosen; with its extension replaced
    // it may name another file that exists.
    if (path != chosen && QFileInfo::exists(path)
        && !Confirm(
            tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
        return QString();
    lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void TfmMain::bnSaveClick()
{
    SaveToFile();
}

bool TfmMain::SaveToFile()
{
    TakeChange();
    const QString path = ChooseSaveName(PresetFilter(), kPresetExtension);
    if (path.isEmpty())
        return false;
    const SaveResult saved = SavePresetFile(path, unit->ToPresetImage());
    if (!saved.ok) {
        if (!saved.message.isEmpty())
            ShowMessage(saved.message);
        return false;
    }
    const QString written = saved.path.isEmpty() ? path : saved.path;
    work.FileSaved(written, unit->Record(), unit->ToPresetImage());
    RememberFile(written);
    return true;
}

void TfmMain::bnOpenClick()
{
    if (!MaySetAsideWork())
        return;
    const QString path = ChooseOpenFile(PresetFilter());
    if (path.isEmpty())
        return;
    OpenPresetPath(path);
}

void TfmMain::OpenPresetPath(const QString& path)
{
    lastFolder = QFileInfo(path).absolutePath();
    const PresetFileResult opened = OpenPresetFile(path);
    if (!opened.ok) {
        // The fixed text, and under it which file and why.
        ShowMessageBox(opened.message, opened.detail, QString());
        return;
    }
    if (RefuseOutOfRange(path, opened.outOfRange))
        return;
    // On line, the values the unit would change are shown first.
    if (Session().IsConnected()) {
        PresetRecord fromFile = unit->Record();
        ReadPresetImage(opened.image.data(), opened.image.size(), fromFile);
        QStringList lines;
        for (const ParamDiff& diff : DiffPresets(unit->Record(), fromFile, false))
            lines << DiffLine(diff);
        if (!lines.isEmpty()
            && !ConfirmDifferences(
                tr("Applying this file changes these values of the unit:"), lines))
            return;
    }
    // Its commands reach the unit only while a link is open.
    TakeChange();
    const PresetRecord before = unit->Record();
    const PresetWork::FileState fileBefore = work.State();
    unit->ApplyPresetImage(opened.image.data(), opened.image.size());
    tmTakeChange->stop();
    pendingGesture = 0;
    unitWork->MarkSeen();
    work.FileOpened(path, unit->Record(), unit->ToPresetImage());
    RememberFile(path);
    // Opening is one step of the history, undone like any other, and the
    // file's name goes and comes back with it.
    const PresetWork::FileState fileAfter = work.State();
    MirrorEdit(unitWork->Edits().PushSet(before, unit->Record(), 0, fileBefore, fileAfter), false,
        tr("Open %1").arg(QFileInfo(path).fileName()));
    RefreshFromModel();
    if (Session().IsConnected() && Find<QAction>(QStringLiteral("ReadBackApply"))->isChecked()) {
        unitWork->ExpectApplyReadBack(opened.image);
    }
}

void TfmMain::SaveUnitFile(const LUnitControl& store)
{
    const QString path = ChooseSaveName(UnitFilter(), kUnitExtension);
    if (path.isEmpty())
        return;
    const SaveResult saved = ::SaveUnitFile(path, store);
    if (!saved.ok && !saved.message.isEmpty())
        ShowMessage(saved.message);
    // The file is a copy of the unit, values outside their range included.
    if (saved.ok)
        ShowUnitOutOfRange(UnitRangeFaults(UserSlotsOf(store)));
}

void TfmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty() && WindowEnabled())
        event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty() || !WindowEnabled())
        return;
    event->acceptProposedAction();
    // The questions wait until the drag has ended on the other side too.
    QTimer::singleShot(0, this, [this, path] { OpenDroppedFile(path); });
}

void TfmMain::OpenDroppedFile(const QString& path)
{
    if (QFileInfo(path).suffix().toLower() == QLatin1String("prs")) {
        if (MaySetAsideWork())
            OpenPresetPath(path);
        return;
    }
    droppedUnitFile = path;
    downloadQuestion = tr("Download %1 into the unit?").arg(QFileInfo(path).fileName())
        + QStringLiteral("\n\n") + ShownText(QLatin1String(SessionText::ConfirmDownload));
    DownloadClick();
    downloadQuestion.clear();
    droppedUnitFile.clear();
}

std::optional<UnitSlots> TfmMain::ReadUnitFile()
{
    const QString path = droppedUnitFile.isEmpty() ? ChooseOpenFile(UnitFilter())
                                                   : std::exchange(droppedUnitFile, {});
    if (path.isEmpty())
        return std::nullopt;
    lastFolder = QFileInfo(path).absolutePath();
    const UnitFileResult opened = OpenUnitFile(path);
    if (!opened.ok) {
        ShowMessageBox(opened.message, opened.detail, QString());
        return std::nullopt;
    }
    if (RefuseOutOfRange(path, opened.outOfRange))
        return std::nullopt;
    return opened.userSlots;
}

void TfmMain::ExportSheetClick()
{
    const QString chosen = ChooseSaveFile(SheetFilter(), kSheetExtension.mid(1));
    if (chosen.isEmpty())
        return;
    lastFolder = QFileInfo(chosen).absolutePath();
    SheetSection section;
    section.record = unit->Record();
    section.slot = BoxText(QStringLiteral("edPresetNum")).trimmed();
    // What the window shows, bypass switches included.
    for (const int tag : PlottedTags()) {
        const auto* group = Find<TMyPEQHpLp>(EqEditor::PeqName(tag));
        for (int band = 0; group != nullptr && band < EqEditor::PeqBandCount(tag) && band < 9;
             ++band)
            section.bypass[static_cast<std::size_t>(tag)][static_cast<std::size_t>(band)]
                = group->GetBypassValue(band);
    }
    SheetInfo info;
    info.source = SheetSource();
    info.unitVersion = Session().HasLink() ? Session().VersionText().trimmed() : QString();
    info.date = QDate::currentDate();
    info.language = CurrentLanguage();
    info.sections.push_back(section);
    const QString failed = WriteRoomSheet(chosen, RoomSheet(info));
    if (!failed.isEmpty())
        ShowMessage(QStringLiteral("%1: %2").arg(QFileInfo(chosen).fileName(), failed));
}

QString TfmMain::SheetSource() const
{
    QStringList parts;
    // A file's name on values that are not the file's would mislabel them.
    if (const QString file = work.FileNameOf(unit->ToPresetImage()); !file.isEmpty())
        parts << file;
    if (Session().IsConnected())
        parts << PortLabel(Session().PortText());
    if (parts.isEmpty())
        return PresetNameForDisplay(unit->Record().name);
    return parts.join(QStringLiteral(" \u2014 "));
}

void TfmMain::OverlayFileClick()
{
    const QString path = ChooseOpenFile(PresetFilter());
    if (path.isEmpty())
        return;
    lastFolder = QFileInfo(path).absolutePath();
    const PresetFileResult opened = OpenPresetFile(path);
    if (!opened.ok) {
        ShowMessageBox(opened.message, opened.detail, QString());
        return;
    }
    PresetRecord other = DefaultPreset();
    ReadPresetImage(opened.image.data(), opened.image.size(), other);
    ShowOverlay(other, QFileInfo(path).fileName());
}

void TfmMain::OverlayOtherSetClick()
{
    ShowOverlay(work.Sets().OtherSet(),
        EditorTextFor(
            work.Sets().LiveSide() == CompareSide::A ? EditorText::SetB : EditorText::SetA));
}

void TfmMain::ShowOverlay(const PresetRecord& other, const QString& name)
{
    const QString own = BoxText(QStringLiteral("edPreset")).trimmed();
    for (const int tag : PlottedTags()) {
        auto* draw = Find<LMyFFTDraw>(EqEditor::PlotName(tag));
        if (draw == nullptr)
            continue;
        Plot plot;
        RefreshChannelPlot(plot, tag, other);
        draw->FFTDraw(
            plot.Total().data(), kGridPoints, kOverlayPlotIndex, OverlayColour(), PlotStyle::Line);
        const Rgb total = Plot::TotalColour(tag);
        draw->SetLegend(
            { { QColor(total.r, total.g, total.b), own.isEmpty() ? QStringLiteral("-") : own },
                { OverlayColour(), name } });
    }
    overlaid = true;
}

void TfmMain::ClearOverlayClick()
{
    for (const int tag : PlottedTags()) {
        if (auto* draw = Find<LMyFFTDraw>(EqEditor::PlotName(tag))) {
            draw->RemovePlot(kOverlayPlotIndex);
            draw->SetLegend({});
        }
    }
    overlaid = false;
}
