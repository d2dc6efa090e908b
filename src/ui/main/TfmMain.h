#pragma once

// The editor's main window: menus, tool bar, preset bar, the channel pages
// and every handler that turns a control into a working-set change.

#include "editor/ControlNames.h"
#include "editor/Language.h"
#include "editor/ValueScales.h"
#include "eq/Plot.h"
#include "ui/main/StripRow.h"
#include "unit/ChannelIndex.h"
#include "unit/FieldRanges.h"
#include "unit/LUnitControl.h"
#include "workflow/UnitWork.h"

#include <QMainWindow>
#include <QStringList>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class CaptionProperty;
class QAction;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class DialogSet;
class PressWatch;
class QMenu;
class QUndoStack;

constexpr char kMainWindowTitle[] = "4 CH Digital Tunsora Editor V1.0M";
// Channel tags of the controls; 5 is the hidden aux page, 6 the effect return.
constexpr int kChannelTagCount = 7;

class ChannelPages;
class EqEditor;

class TfmMain : public QMainWindow, public WorkView {
    Q_OBJECT

public:
    // makeLink opens the port of each connection attempt (a test may script it).
    explicit TfmMain(SessionLinkFactory makeLink = MakePortLink, QWidget* parent = nullptr);
    ~TfmMain() override;

    DeviceSession& Session() { return unitWork->Session(); }
    const DeviceSession& Session() const { return unitWork->Session(); }
    // The dialogs, created once right after the window itself.
    DialogSet* Dialogs() const { return dialogs.get(); }

    // The working set the pages edit: the session's store, unless another
    // one is bound (not owned; nullptr returns to the session's).
    LUnitControl& Unit() { return *unit; }
    void UseUnit(LUnitControl* store);
    // Where the commands of the pages and the menu go; the session's link
    // unless a sink is set (tests record them this way).
    void SetCommandSink(CommandSink sink) { unitWork->SetCommandSink(std::move(sink)); }
    void SendCommand(const LCmd& command, bool append) { unitWork->SendCommand(command, append); }

    // Connects to this port at once, without the scan window (--port).
    void ConnectTo(const QString& port);
    // COM Setup lists the rooms of this rooms file (--rooms); a bad file is
    // shown in a message and changes nothing. False then.
    bool UseRoomsFile(const QString& path);
    // The bar over the pages that says the link was lost.
    bool LinkLostShown() const;
    // A room's name from the rooms file, or the port itself when no room is there.
    QString PortLabel(const QString& port) const;
    // The port the connect button tries (COM Setup's, a room, --port);
    // empty: every port on offer.
    QString ChosenPort() const { return chosenPort; }

    // Ports tried before the system's own, such as the simulated unit of
    // --demo; the port dialog lists them too.
    void OfferPorts(const QStringList& ports);
    // What the connect button scans, in order (the dialogs keep the list).
    QStringList PortsToScan() const;
    // Without any port there is nothing to connect to: says so and
    // disables the connect button and item until a port appears or is
    // named. True when a port exists.
    bool CheckPortsAtStart();
    // After a lost link: the port is tried again whenever it is there,
    // until a link is back or the user connects or disconnects.
    bool ReconnectPending() const { return unitWork->ReconnectPending(); }
    int ReconnectAttempts() const { return unitWork->ReconnectAttempts(); }
    // Shows the menu items of the two service windows.
    void SetServiceMode(bool on);

    // Help > Manual (F1): the first folder holding the manual's index.html is
    // opened in the desktop's browser; none found says where it looked.
    void ManualClick();
    // Where the manual is looked for, in order: installed, beside the
    // program, then the source tree a build folder sits in.
    QStringList ManualFolders() const;
    // Tests point the search elsewhere and take the opened address.
    void SetManualFolders(const QStringList& folders) { manualFolders = folders; }
    void SetUrlOpener(std::function<bool(const QUrl&)> open) { urlOpener = std::move(open); }

    // The response calculator of an equaliser page (null for tag 5 and out of
    // range) and the empty place where its plot and PEQ group belong.
    Plot* PlotOf(int tag) const;
    QWidget* EqSlot(int tag) const;

    // While the refresh writes the pages. No handler asks: none runs then.
    bool Refreshing() const { return refreshing; }
    int CurrentPreset() const { return currentPreset; }
    ConnectionState CurrentLinkState() const { return shownState; }
    // The pages, menu and tool bar; off while a download writes the unit.
    bool WindowEnabled() const;

    void RefreshFromModel();
    void ApplyCaptions();

    // File > Export Sheet...: the working set as a room sheet (PDF).
    void ExportSheetClick();
    // View > Overlay File...: a preset file's curves over every plot until
    // View > Clear Overlay.
    void OverlayFileClick();
    void ClearOverlayClick();
    // The compare set that is not live, as it is now, over the live curves.
    void OverlayOtherSetClick();
    bool HasOverlay() const { return overlaid; }
    // Every control the refresh shows, the strips' and the rest, in the
    // order it shows them.
    static const std::vector<ShownRow>& RefreshOrder();
    // The page tables (TfmMainStrips.cpp).
    struct Strips;

    // The working set was changed while no link was open; a connect clears it.
    bool ChangedOffLine() const { return unitWork->ChangedOffLine(); }
    // The question a connect asks after off-line changes; public for tests
    // that show the real box.
    ConnectChoice AskConnectChoice() override;
    // The Ok/Cancel box behind Confirm (a test answers it).
    virtual bool AskQuestion(const QString& text);

    // The history of the working set; a recall or a connect starts a new one.
    QUndoStack* History() const { return history; }
    // Pushes the change the pages have just made, if any (it is otherwise
    // taken once the event that made it has been handled).
    void TakeChange();
    const WorkingSets& Sets() const { return work.Sets(); }
    // The working set differs from the file last saved or opened, or from
    // the unit's set after a read.
    bool Modified() const;
    // The preset file the working set came from or went to; empty for none.
    const QString& OpenFile() const { return work.OpenFile(); }
    // What a room sheet of the working set is headed with: the open file
    // only while the working set equals it, the room (or port) on line.
    QString SheetSource() const;
    // Compare: the other set becomes live, sending only what differs.
    void CompareClick();
    void CopySetClick(CompareSide from, CompareSide to);
    // The set as read at connect or at the last store or recall.
    void RevertToUnitClick();
    // Unsaved work: the question and what it leads to. True when the caller
    // may go on (saved, thrown away, or nothing unsaved).
    enum class UnsavedChoice { Save, Discard, Cancel };
    virtual UnsavedChoice AskUnsaved();
    bool MaySetAsideWork();
    // Opens a preset file as File > Open does once its name is chosen.
    void OpenPresetPath(const QString& path);
    // A file dropped on the window: a preset file is opened, a unit file
    // offered for a download, each with its usual questions.
    void OpenDroppedFile(const QString& path);
    QStringList RecentFiles() const;
    // Language, window place and size, last port: from the user's settings.
    void RestoreSettings();
    // Off: nothing this run does reaches the user's settings (the README's
    // screenshots are made from the fixed defaults).
    void SetKeepsSettings(bool on) { keepsSettings = on; }
    // A port that is gone next run (the demo unit's), never kept as the last.
    void SetTransientPort(const QString& port) { transientPort = port; }

    // SessionView
    void ShowMessage(const QString& text, const QString& detail = QString()) override;
    bool Confirm(const QString& text) final;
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
    // WorkView
    void EditSent() override { ChangeSent(); }
    void ShowConnecting() override;
    void ShowReconnect(bool stopped) override;
    void BackupTaken(const QString& path, const QString& problem) override;
    bool ConfirmDownloadLoss(const QStringList& lines) override;
    void StepRecordProblem(const QString& problem) override;
    void ReadBackChecked(ReadBack::Kind kind, const QStringList& differences) override;
    void ShowUnfinishedStep(const StepRecord& earlier) override;
    QString RoomName(const QString& port) override;

    // Backups, read-back and presets as text (TfmMainBackups.cpp).
    void BackupsClick();
    // Downloads a backup the normal way, which backs the unit up again.
    void RestoreBackup(const QString& path);
    void ExportTextClick();
    void ImportTextClick();
    // Export as Text: of the working set or of a file chosen next.
    enum class ExportSource { WorkingSet, File, Cancel };
    virtual ExportSource AskExportSource();
    // The download's question for a restore of this backup: it names both
    // ports and both versions when the backup is of another port or unit.
    QString RestoreQuestion(const QString& path) const;
    // What the last read-back after a download found different; empty when
    // the unit held every preset as sent.
    QStringList ReadBackDifferences() const { return unitWork->ReadBackDifferences(); }
    // True once a read-back after a download has been compared.
    bool ReadBackDone() const { return unitWork->ReadBackDone(); }
    // The read-back after a file was opened on line (Tools menu).
    bool ApplyReadBackDone() const { return unitWork->ApplyReadBackDone(); }
    QStringList ApplyReadBackDifferences() const { return unitWork->ApplyReadBackDifferences(); }
    // Public for tests that show the real list. The values a step would
    // change, with OK and Cancel; true for OK.
    virtual bool ConfirmDifferences(const QString& text, const QStringList& lines);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Hooks for the PEQ editors and response plots that fill the equaliser
    // slots: the refresh calls them where the bands and curves are due.
    virtual void RefreshPeqGroup(int tag);
    virtual void RedrawResponsePlots();

    // The file dialogs; an empty name means cancelled. The save dialog has
    // already asked before replacing the file it returns.
    virtual QString ChooseOpenFile(const QString& filter);
    virtual QString ChooseSaveFile(const QString& filter, const QString& suffix);

private:
    // Window frame (TfmMain.cpp).
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QWidget* BuildPresetBar();
    void ApplyCaption(const QString& objectName, CaptionProperty property, const QString& text);

    // Menu and tool bar (TfmMain.cpp, TfmMainSession.cpp).
    void ConnectMenuActions();
    void bnConnectClick();
    void UploadClick();
    void DownloadClick();
    void FactoryDefaultClick();
    void ParameterBackupClick(bool ticked);
    void BuildLanguageMenu(QMenu* menu);
    void LanguageClick(Language language);
    // Ticks the language menu's item of the language shown.
    void ShowLanguageChoice();
    // Help menu texts of our own (TfmMainManual.cpp).
    void ShowHelpCaptions();
    void ShowConnectCaption(bool offersDisconnect);
    void ShowLinkLost(bool lost);
    void ShowRetryText();
    void SetConnectEnabled(bool on);
    // Enables connecting once there is a port to connect to.
    void EnableConnectOnceAPortIsKnown();
    // The normal connect of one port, without the scan window.
    void ConnectPort(const QString& port);
    void ChoosePort(const QString& port);
    // The ports that could not be opened in the attempt just ended, in one
    // box, unless a unit answered meanwhile.
    void ShowPortFailures();
    // A message box naming each value outside its range; false when there is none.
    bool RefuseOutOfRange(const QString& path, const RangeFaults& faults);
    // The unit's values outside their range, in the status bar.
    void ShowUnitOutOfRange(const RangeFaults& faults);
    // The box shows itself and goes when closed.
    QMessageBox* ShowMessageBox(
        const QString& text, const QString& informative, const QString& detail);

    // Preset and unit files (TfmMainFiles.cpp).
    void bnOpenClick();
    void bnSaveClick();
    // The name the file goes under; empty when cancelled or when the user
    // would not replace an existing file of that name.
    QString ChooseSaveName(const QString& filter, const QString& extension);
    QString FileDialogFolder() const;

    // Refresh steps (TfmMainRefresh.cpp).
    void RefreshPresetBoxes();
    void ShowRow(const ShownRow& row, std::uint32_t raw);

    // History, compare and unsaved work (TfmMainHistory.cpp).
    void BuildHistory();
    void BuildEditMenu(QMenu* menu);
    void ChangeSent();
    // The window's undo stack follows what the core's history did.
    void MirrorEdit(EditHistory::Pushed pushed, bool joinable, const QString& text = QString());
    // Undoes or redoes the core's step at hand.
    void ApplyHistoryStep(bool undo);
    void ClearHistory();
    void SaveSettings() const;
    // The unit's set has been read: a new history unless nothing changed.
    void UnitSetRead(bool keepsEditorSet);
    void ShowTitle();
    void ShowCompareSide();
    // The open file heads the recent files.
    void RememberFile(const QString& path);
    void ApplyFileState(const PresetWork::FileState& state);
    void RebuildRecentMenu();
    void RecallClick();
    bool SaveToFile();

    // Lookups by the names the handlers build.
    template <class T> T* Find(const QString& name) const { return findChild<T*>(name); }
    void SetBoxText(const QString& name, const QString& text);
    QString BoxText(const QString& name) const;

    // The session, the command sink and the connect and reconnect.
    std::unique_ptr<UnitWork> unitWork;
    // Declared after the work: the dialogs reach its session until they are gone.
    std::unique_ptr<DialogSet> dialogs;
    EqEditor* eqEditor = nullptr; // child of this window
    // The channel pages, their handlers and refresh steps.
    std::unique_ptr<ChannelPages> pages;
    // The work's working set, as the pages reach it.
    LUnitControl* unit = nullptr;
    QStringList offeredPorts;
    QString lastFolder;
    bool overlaid = false;
    void ShowOverlay(const PresetRecord& other, const QString& name);
    std::array<std::unique_ptr<Plot>, kChannelTagCount> plots;

    bool refreshing = false;
    int currentPreset = 0;
    // The link state the window shows; the work's own drives the connect.
    ConnectionState shownState = ConnectionState::OffLine;
    bool connectLatched = false;
    bool keepsSettings = true;
    QString transientPort;
    QTimer* tmPortWatch = nullptr;
    QStringList manualFolders;
    std::function<bool(const QUrl&)> urlOpener;
    QString chosenPort;
    struct PortFailure {
        QString port;
        QString reason;
    };
    QList<PortFailure> portFailures;

    QPlainTextEdit* Memo = nullptr;
    QLabel* lblLinkLost = nullptr;
    // Asked instead of the plain download question (a restore, a dropped file).
    QString downloadQuestion;
    // A unit file dropped on the window, downloaded instead of one chosen.
    QString droppedUnitFile;
    QLabel* lblCompareSide = nullptr;
    QMenu* mnRecent = nullptr;
    QUndoStack* history = nullptr;
    PressWatch* presses = nullptr;
    QTimer* tmTakeChange = nullptr;
    // The core's compare sets, unit's set and open file.
    PresetWork& work;
    int pendingGesture = 0;
    bool showingSet = false;
    // The port of the last link that came on line.
    QString lastPort;
    QLabel* sbPanel0 = nullptr;
    QLabel* sbPanel1 = nullptr;
    QLabel* sbPanel2 = nullptr;
    QToolButton* bnConnect = nullptr;
    QAction* actConnect = nullptr;
    QAction* actParameterBackup = nullptr;
};

int TagOf(const QObject* control);
