// The working set's history (undo, redo), the A/B compare, the title with
// the open file, the question about unsaved work and the remembered settings.

#include "editor/Captions.h"
#include "editor/StringTable.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/DialogSet.h"
#include "ui/main/TfmMain.h"
#include "ui/main/WorkingSetUndo.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QUndoStack>

#include <optional>
#include <utility>

namespace {

// Mirrors the history kept by unitWork in a QUndoStack and moves the two together. An edit reaches
// ChangeSent, which starts a zero-interval timer; TakeChange then asks unitWork what became of the
// edit, and MirrorEdit pushes a matching step whose callback leads back to unitWork through
// ApplyHistoryStep. While a set is put into the controls showingSet is up, so that the changes
// this causes are not taken as edits. Undo, redo, compare, copy and revert take a waiting change
// first. The rest shows the open file and compare side and keeps settings in QSettings.
constexpr char kRecentKey[] = "Files/Recent";
constexpr char kLanguageKey[] = "Window/Language";
// Kept by earlier versions, which knew only Chinese or English.
constexpr char kOldChineseKey[] = "Window/Chinese";
constexpr char kGeometryKey[] = "Window/Geometry";
constexpr char kReadBackApplyKey[] = "Files/ReadBackAfterOpen";
constexpr char kLastPortKey[] = "ComSetup/LastPort";
constexpr int kRecentCount = 8;

} // namespace

// Needs the menus to be built, since the actions and the File menu it finds are used at once.
// Until it has run, history is null and UnitSetRead does nothing.
void TfmMain::BuildHistory()
{
    history = new QUndoStack(this);
    // The mirror drops its oldest steps where the core's history does.
    history->setUndoLimit(EditHistory::kDefaultLimit);
    presses = new PressWatch(this);
    tmTakeChange = new QTimer(this);
    tmTakeChange->setSingleShot(true);
    // With interval 0 the timer fires when control is back in the event loop, so changes sent
    // within one event handler end up in one TakeChange.
    tmTakeChange->setInterval(0);
    connect(tmTakeChange, &QTimer::timeout, this, &TfmMain::TakeChange);
    connect(history, &QUndoStack::indexChanged, this, &TfmMain::ShowTitle);
    unitWork->StartHistory();

    auto* undo = Find<QAction>(QStringLiteral("Undo"));
    auto* redo = Find<QAction>(QStringLiteral("Redo"));
    undo->setShortcut(QKeySequence::Undo);
    redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    // The stack signals only a change of canUndo and canRedo. It starts empty, so the actions have
    // to be disabled by hand to match it.
    undo->setEnabled(false);
    redo->setEnabled(false);
    // A text box would otherwise keep the keys even with nothing typed to undo.
    new UndoKeys(this, undo, redo);
    connect(history, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // A change still waiting to be taken is undone first, not skipped.
    connect(undo, &QAction::triggered, this, [this] {
        TakeChange();
        history->undo();
    });
    connect(redo, &QAction::triggered, this, [this] {
        TakeChange();
        history->redo();
    });
    connect(Find<QAction>(QStringLiteral("Compare")), &QAction::triggered, this,
        &TfmMain::CompareClick);
    connect(Find<QAction>(QStringLiteral("CopyAToB")), &QAction::triggered, this,
        [this] { CopySetClick(CompareSide::A, CompareSide::B); });
    connect(Find<QAction>(QStringLiteral("CopyBToA")), &QAction::triggered, this,
        [this] { CopySetClick(CompareSide::B, CompareSide::A); });
    connect(Find<QAction>(QStringLiteral("RevertToUnit")), &QAction::triggered, this,
        &TfmMain::RevertToUnitClick);

    // The recent files follow Save.
    auto* file = Find<QMenu>(QStringLiteral("File"));
    mnRecent = new QMenu(file);
    mnRecent->setObjectName(QStringLiteral("RecentFiles"));
    const QList<QAction*> items = file->actions();
    // The menu goes before the action that follows Save. If Save is the last one, value() gives
    // null, and insertMenu then appends.
    file->insertMenu(
        items.value(items.indexOf(Find<QAction>(QStringLiteral("Save"))) + 1), mnRecent);
    ApplyCaptions(); // the new menu's title; the recent files and the set shown
    ShowTitle();
}

// Only notes that something changed. The set is looked at later, in TakeChange, when the controls
// have finished sending.
void TfmMain::ChangeSent()
{
    // An edit while the link is lost changes what the next reconnect does.
    if (ChangedOffLine() && LinkLostShown())
        ShowRetryText();
    if (showingSet || history == nullptr)
        return;
    // The press is taken now: the release may be handled before the change.
    if (const int held = presses->HeldPress(); held != 0)
        pendingGesture = held;
    tmTakeChange->start();
}

// Stopping the timer first lets other methods call this directly without a second run from the
// timer afterwards.
void TfmMain::TakeChange()
{
    tmTakeChange->stop();
    // Reading the gesture also resets it to 0, so a later change without a held press is not
    // joined to this drag.
    const int gesture = std::exchange(pendingGesture, 0);
    MirrorEdit(unitWork->TakeChange(gesture), gesture != 0);
}

// Turns the core's outcome into a step on the stack. Merged and Dropped are passed on in the step,
// so that the stack can follow where the core did not simply add one.
void TfmMain::MirrorEdit(EditHistory::Pushed pushed, bool joinable, const QString& text)
{
    if (pushed == EditHistory::Pushed::Nothing)
        return;
    MirrorStep::Merge merge = MirrorStep::Merge::None;
    if (pushed == EditHistory::Pushed::Merged)
        merge = MirrorStep::Merge::Joined;
    else if (pushed == EditHistory::Pushed::Dropped)
        merge = MirrorStep::Merge::Dropped;
    // The stack owns the step and calls its redo() during push. The core has taken the change by
    // then, so that first call must not move the core again.
    history->push(
        new MirrorStep([this](bool undo) { ApplyHistoryStep(undo); }, joinable, merge, text));
    ShowTitle();
}

void TfmMain::ApplyHistoryStep(bool undo)
{
    // What the core sends to make the step's set the working set is no new change.
    showingSet = true;
    // No step comes back when the core has nothing to undo or redo; the controls and the title
    // then stay as they are.
    const std::optional<EditHistory::Step> step = undo ? unitWork->Undo() : unitWork->Redo();
    if (step)
        RefreshFromModel();
    // Lowered before the early return, or edits would be ignored from then on.
    showingSet = false;
    if (!step)
        return;
    if (step->kind == EditHistory::Kind::Compare)
        ShowCompareSide();
    if (step->fileBefore || step->fileAfter)
        RefreshPresetBoxes();
    ShowTitle();
}

// Both histories are emptied together. If one kept its steps, an undo on the stack would no longer
// meet its counterpart in the core.
void TfmMain::ClearHistory()
{
    unitWork->Edits().Clear();
    history->clear();
}

// The waiting edit is taken before the sides change, so that it becomes a step ahead of the
// compare and not part of it.
void TfmMain::CompareClick()
{
    TakeChange();
    showingSet = true;
    MirrorEdit(unitWork->CompareClick(), false);
    RefreshFromModel();
    showingSet = false;
    ShowTitle();
    ShowCompareSide();
}

void TfmMain::CopySetClick(CompareSide from, CompareSide to)
{
    TakeChange();
    showingSet = true;
    const EditHistory::Pushed pushed = unitWork->CopySet(from, to);
    // When nothing was copied the controls already show the right set, so the refresh is skipped.
    if (pushed != EditHistory::Pushed::Nothing)
        RefreshFromModel();
    showingSet = false;
    MirrorEdit(pushed, false);
    ShowTitle();
}

void TfmMain::RevertToUnitClick()
{
    TakeChange();
    showingSet = true;
    const EditHistory::Pushed pushed = unitWork->RevertToUnit();
    RefreshFromModel();
    showingSet = false;
    // Not joinable: a drag that follows the revert gets a step of its own.
    MirrorEdit(pushed, false);
    ShowTitle();
}

// With keepsEditorSet the read becomes one more step in the present history; otherwise the core
// says whether a new history began.
void TfmMain::UnitSetRead(bool keepsEditorSet)
{
    if (history == nullptr)
        return;
    // The wait is called off without TakeChange and the gesture forgotten, so that neither leaks
    // into a step made after the read.
    tmTakeChange->stop();
    pendingGesture = 0;
    const UnitWork::SetRead read = unitWork->UnitSetRead(keepsEditorSet);
    if (keepsEditorSet) {
        MirrorEdit(read.pushed, false);
        return;
    }
    if (read.newHistory) {
        history->clear();
        ShowCompareSide();
    }
    ShowTitle();
}

bool TfmMain::Modified() const
{
    return work.Modified(unit->Record());
}

// Modified compares the work with the unit's record, so this has to be called after either
// changes. With "hall.set" open and unsaved work, the title starts with "hall.set*"; without an
// open file it is the plain window title.
void TfmMain::ShowTitle()
{
    if (work.OpenFile().isEmpty()) {
        setWindowTitle(QLatin1String(kMainWindowTitle));
        return;
    }
    const QString mark = Modified() ? QStringLiteral("*") : QString();
    setWindowTitle(QFileInfo(work.OpenFile()).fileName() + mark + QStringLiteral(" \u2014 ")
        + QLatin1String(kMainWindowTitle));
}

void TfmMain::ShowCompareSide()
{
    const bool b = work.Sets().LiveSide() == CompareSide::B;
    lblCompareSide->setText(EditorTextFor(b ? EditorText::SetB : EditorText::SetA));
    lblCompareSide->setStyleSheet(b
            ? QStringLiteral("QLabel { background: #1565c0; color: white; "
                             "font-weight: bold; padding: 2px 6px; }")
            : QStringLiteral("QLabel { font-weight: bold; padding: 2px 6px; }"));
}

TfmMain::UnsavedChoice TfmMain::AskUnsaved()
{
    switch (AskTwoOrCancel(this, QLatin1String(kMainWindowTitle),
        EditorTextFor(EditorText::UnsavedQuestion), EditorTextFor(EditorText::UnsavedDetail),
        WithMnemonic(
            EditorTextFor(EditorText::SaveButton), QLatin1Char('S'), IsChinese(CurrentLanguage())),
        WithMnemonic(EditorTextFor(EditorText::DiscardButton), QLatin1Char('D'),
            IsChinese(CurrentLanguage())),
        QMessageBox::DestructiveRole, false)) {
    case 0: return UnsavedChoice::Save;
    case 1: return UnsavedChoice::Discard;
    // Any answer but the two buttons counts as Cancel, which keeps the work.
    default: return UnsavedChoice::Cancel;
    }
}

// True means the caller may replace the work. On Save the result of SaveToFile decides, so a save
// that returns false also stops the caller.
bool TfmMain::MaySetAsideWork()
{
    TakeChange();
    if (!Modified())
        return true;
    switch (AskUnsaved()) {
    case UnsavedChoice::Save: return SaveToFile();
    case UnsavedChoice::Discard: return true;
    case UnsavedChoice::Cancel: break;
    }
    return false;
}

void TfmMain::RecallClick()
{
    if (MaySetAsideWork())
        dialogs->OpenRecall();
}

void TfmMain::ApplyFileState(const PresetWork::FileState& state)
{
    work.Restore(state);
    RefreshPresetBoxes();
    ShowTitle();
}

// Moves the file to the front. Removing it first avoids duplicates: reopening the third of 8 files
// keeps 8 entries, while a new ninth pushes out the last. The path is made absolute so that it
// does not depend on the working directory.
void TfmMain::RememberFile(const QString& path)
{
    QStringList recent = RecentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentCount)
        recent.removeLast();
    QSettings().setValue(QLatin1String(kRecentKey), recent);
    RebuildRecentMenu();
    ShowTitle();
}

QStringList TfmMain::RecentFiles() const
{
    return QSettings().value(QLatin1String(kRecentKey)).toStringList();
}

void TfmMain::RebuildRecentMenu()
{
    mnRecent->clear();
    const QStringList recent = RecentFiles();
    int n = 0;
    for (const QString& path : recent) {
        // &1..&8: each reachable from the keyboard.
        QAction* item = mnRecent->addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(QFileInfo(path).fileName()));
        item->setToolTip(path);
        // The item's text has just the file name, so the full path travels with the item. The
        // handler also captures it by value, because the list is local.
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] {
            if (MaySetAsideWork())
                OpenPresetPath(path);
        });
    }
    if (recent.isEmpty())
        mnRecent->addAction(EditorTextFor(EditorText::NoRecentFiles))->setEnabled(false);
}

// The language comes from the current key, then from the old yes/no key, then from kStartLanguage.
// For example, with no valid code and an old value of true, Traditional is set. A missing geometry
// gives an empty array, which leaves the window as it is.
void TfmMain::RestoreSettings()
{
    QSettings settings;
    std::optional<Language> kept
        = LanguageFromCode(settings.value(QLatin1String(kLanguageKey)).toString());
    if (!kept && settings.contains(QLatin1String(kOldChineseKey)))
        kept = settings.value(QLatin1String(kOldChineseKey)).toBool() ? Language::Traditional
                                                                      : Language::English;
    LanguageSetting::Instance().Set(kept.value_or(kStartLanguage));
    restoreGeometry(settings.value(QLatin1String(kGeometryKey)).toByteArray());
    lastPort = settings.value(QLatin1String(kLastPortKey)).toString();
    Find<QAction>(QStringLiteral("ReadBackApply"))
        ->setChecked(settings.value(QLatin1String(kReadBackApplyKey), false).toBool());
    // The scan order puts that port first among the system's.
    if (!lastPort.isEmpty())
        OfferPorts(offeredPorts);
}

void TfmMain::SaveSettings() const
{
    if (!keepsSettings)
        return;
    QSettings settings;
    settings.setValue(QLatin1String(kLanguageKey), LanguageCode(CurrentLanguage()));
    // The language was written under its current key just above, so the old key is no longer
    // needed as a fallback.
    settings.remove(QLatin1String(kOldChineseKey));
    settings.setValue(QLatin1String(kGeometryKey), saveGeometry());
    settings.setValue(QLatin1String(kReadBackApplyKey),
        Find<QAction>(QStringLiteral("ReadBackApply"))->isChecked());
    // An empty port is not written, so the one remembered earlier stays.
    if (!lastPort.isEmpty())
        settings.setValue(QLatin1String(kLastPortKey), lastPort);
}
