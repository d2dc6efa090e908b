#pragma once

// The editor's main window: menus, tool bar, preset bar, the channel pages
// and every handler that turns a control into a working-set change.

#include "editor/ValueScales.h"
#include "eq/Plot.h"
#include "protocol/DeviceSession.h"
#include "protocol/SessionLink.h"
#include "protocol/SessionView.h"
#include "ui/main/StripRow.h"
#include "unit/ChannelIndex.h"
#include "unit/LUnitControl.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum class CaptionProperty;
class ValueEdit;
class RadioGroup;
class LMyTrackBar;
class UpDown;
class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class DialogSet;

constexpr char kMainWindowTitle[] = "4 CH Digital Tunsora Editor V1.0M";
// Panel 0 of the status bar while off line.
constexpr char kOffLinePanelText[] = "No unit connected";
// The bar over the pages and panel 0 after the link went without being asked to.
constexpr char kLinkLostText[]
    = "Connection to the unit lost \u2014 the editor is off line; changes are not sent";
// Channel tags of the controls; 5 is the hidden aux page, 6 the effect return.
constexpr int kChannelTagCount = 7;

class EqEditor;

class TfmMain : public QMainWindow, public SessionView {
    Q_OBJECT

public:
    // makeLink opens the port of each connection attempt (a test may script it).
    explicit TfmMain(SessionLinkFactory makeLink = MakeSerialLink, QWidget* parent = nullptr);
    ~TfmMain() override;

    DeviceSession& Session() { return *session; }
    // The dialogs, created once right after the window itself.
    DialogSet* Dialogs() const { return dialogs.get(); }

    // The working set the pages edit: the session's store, unless another
    // one is bound (not owned; nullptr returns to the session's).
    LUnitControl& Unit() { return *unit; }
    void UseUnit(LUnitControl* store);
    // Where the commands of the pages and the menu go; the session's link
    // unless a sink is set (tests record them this way).
    void SetCommandSink(CommandSink sink) { commandSink = std::move(sink); }
    void SendCommand(const LCmd& command, bool append);

    // Connects to this port at once, without the scan window (--port).
    void ConnectTo(const QString& port);
    // The bar over the pages that says the link was lost.
    bool LinkLostShown() const;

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
    bool ReconnectPending() const;
    int ReconnectAttempts() const { return reconnectAttempt; }
    // Shows the menu items of the two service windows.
    void SetServiceMode(bool on);

    // The response calculator of an equaliser page (null for tag 5 and out of
    // range) and the empty place where its plot and PEQ group belong.
    Plot* PlotOf(int tag) const;
    QWidget* EqSlot(int tag) const;

    bool Refreshing() const { return refreshing; }
    int CurrentPreset() const { return currentPreset; }
    ConnectionState CurrentLinkState() const { return linkState; }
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
    bool HasOverlay() const { return overlaid; }
    // Every control the refresh shows, the strips' and the rest, in the
    // order it shows them.
    static const std::vector<ShownRow>& RefreshOrder();

    // The working set was changed while no link was open; a connect clears it.
    bool ChangedOffLine() const { return changedOffLine; }
    // The question a connect asks after off-line changes.
    enum class ConnectChoice { SendEditor, TakeUnit, Cancel };
    // Public for tests that show the real box.
    virtual ConnectChoice AskConnectChoice();

    // SessionView
    void ShowMessage(const QString& text, const QString& detail = QString()) override;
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

protected:
    void closeEvent(QCloseEvent* event) override;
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
    using EntryHandler = void (TfmMain::*)(ValueEdit*);

    struct EntryRow {
        const char* name;
        int tag;
        EntryHandler exit;
        EntryHandler enter;
    };
    static const EntryRow* FindEntryRow(const QString& name);
    // The page tables (TfmMainStrips.cpp).
    struct Strips;

    // Window frame (TfmMain.cpp).
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QWidget* BuildPresetBar();
    void ApplyCaption(const QString& objectName, CaptionProperty property, const QString& text);

    // Pages (TfmMainPages.cpp).
    void BuildPages(QBoxLayout* into);
    QWidget* BuildGainPage();
    QWidget* BuildMicPage();
    QWidget* BuildMusicPage();
    QWidget* BuildMainPage();
    QWidget* BuildCenterPage();
    QWidget* BuildSubwooferPage();
    QWidget* BuildAuxPage();
    QWidget* BuildEffectPage();
    QWidget* BuildCompColumn(int tag);
    QWidget* BuildEqSlot(int tag);
    // A new column at the end of row, filled with the strip.
    QBoxLayout* AddStrip(QBoxLayout* row, const StripRow& strip);
    void AddStrips(QBoxLayout* row, Rows<StripRow> strips);
    // The strip's parts, top down, into column.
    void FillStrip(QBoxLayout* column, const StripRow& strip, Qt::Alignment boxAlignment = {});
    // An up/down and its box side by side.
    void AddUpDownPair(QBoxLayout* pair, const StripRow& strip);
    QWidget* TypeListGroup(const StripRow& strip);
    QBoxLayout* AddInvColumn(QBoxLayout* row, const char* name, int tag);
    LMyTrackBar* Fader(const ControlRow& row);
    UpDown* UpDownOf(const ControlRow& row);
    QLineEdit* Box(const char* name);
    QLineEdit* ValueBox(const char* name);
    ValueEdit* EntryBox(const char* name);
    // The box under a fader; gains, delays and levels take typed values.
    QLineEdit* FaderBox(const char* name, const ControlRow& fader, bool metres);
    QLabel* Caption(const char* name, const QString& text = QString());
    QCheckBox* CheckBox(const char* name, int tag, void (TfmMain::*click)(QCheckBox*));
    QComboBox* CutTypeCombo(const char* name, int tag, bool withBypass, ListHandler change);
    QBoxLayout* NewColumn(QBoxLayout* row, const char* captionName = nullptr);
    void OnTabChanged(int index);

    // Handlers (TfmMainHandlers.cpp, TfmMainDynamics.cpp).
    void tbInAGainChange(LMyTrackBar* sender);
    void tbInAGainBackupChange(LMyTrackBar* sender);
    void GainChange(LMyTrackBar* sender, bool fromCopy);
    void plInAMuteClick();
    void cbMicInvClick(QCheckBox* sender);
    void cbOut1InvClick(QCheckBox* sender);
    void tbOut1BalChange(LMyTrackBar* sender);
    void cbCntMicBalClick(QCheckBox* sender);
    void rgInSelectClick(int index);
    void rgMicFbtClick(int index);
    void tbInBDvdGainChange(LMyTrackBar* sender);
    void tbInAHpFreqChange(LMyTrackBar* sender);
    void tbOut3LpFreqChange(LMyTrackBar* sender);
    void cbInAHpTypeChange(QComboBox* sender);
    void cbOut3LpTypeChange(QComboBox* sender);
    void StoreCutFilter(int tag, CutSide side, CutFilter filter);
    void tbOut1LDelayChange(LMyTrackBar* sender);
    void tbInADelayChange(LMyTrackBar* sender);
    void ShowDelay(LMyTrackBar* sender, const QString& channelPart);
    void DelayHoldDown(bool mouse);
    void DelayHoldUp(LMyTrackBar* sender, bool mouse);
    bool Held() const { return keyHeld || mouseHeld; }
    void tbInAEchoRepeatChange(LMyTrackBar* sender);
    void tbInAEchoDelayChange(LMyTrackBar* sender);
    void tbInARvbGainChange(LMyTrackBar* sender);
    void tbInARvbPreDelayChange(LMyTrackBar* sender);
    void tbInAEffectBackupChange(LMyTrackBar* sender);
    void EffectLevelChange(LMyTrackBar* sender, bool fromCopy);
    void tbInARvbHighCutChange(LMyTrackBar* sender);

    void tbOut1LimitChange(LMyTrackBar* sender);
    std::optional<int> udOut1AttackChangingEx(UpDown& sender, int requested);
    std::optional<int> udOut1ReleaseChangingEx(UpDown& sender, int requested);
    std::optional<int> udOut1RatioChangingEx(UpDown& sender, int requested);
    std::optional<int> CompFieldChanging(UpDown& sender, int requested, Scale scale);
    void edOut1AttackExit(ValueEdit* sender);
    void edOut1AttackKeyDown(ValueEdit* sender);
    void edOut1ReleaseExit(ValueEdit* sender);
    void edOut1ReleaseKeyDown(ValueEdit* sender);
    void edOut1RatioExit(ValueEdit* sender);
    void edOut1RatioKeyDown(ValueEdit* sender);
    void TypedEntry(ValueEdit* sender, Scale scale);
    std::optional<int> udInALimitChangingEx(UpDown& sender, int requested);
    std::optional<int> udInALimitBackupChangingEx(UpDown& sender, int requested);
    std::optional<int> udInAEffectLimitChangingEx(UpDown& sender, int requested);
    std::optional<int> udInAEffectLimitBackupChangingEx(UpDown& sender, int requested);
    std::optional<int> LimitChanging(UpDown& sender, int requested, bool fromCopy);
    std::optional<int> udOut3AgcChangingEx(UpDown& sender, int requested);
    void edOut3AgcExit(ValueEdit* sender);
    void edOut3AgcKeyDown(ValueEdit* sender);
    void MoveUpDownQuietly(UpDown* upDown, int position);

    // Menu and tool bar (TfmMain.cpp, TfmMainSession.cpp).
    void ConnectMenuActions();
    void bnConnectClick();
    void UploadClick();
    void DownloadClick();
    void FactoryDefaultClick();
    void ParameterBackupClick(bool ticked);
    void LanguageClick();
    void ShowConnectCaption(bool offersDisconnect);
    void ShowLinkLost(bool lost);
    void SetConnectEnabled(bool on);
    // Enables connecting once there is a port to connect to.
    void EnableConnectOnceAPortIsKnown();
    // The normal connect of one port, without the scan window.
    void ConnectPort(const QString& port);
    void StartReconnect(const QString& port);
    void StopReconnect();
    void TryReconnect();
    // False when the user cancelled; may hold the editor's set for the unit.
    bool PrepareConnect();
    void ShowMessageBox(const QString& text, const QString& informative, const QString& detail);

    // Preset and unit files (TfmMainFiles.cpp).
    void bnOpenClick();
    void bnSaveClick();
    // The name the file goes under; empty when cancelled or when the user
    // would not replace an existing file of that name.
    QString ChooseSaveName(const QString& filter, const QString& extension);
    QString FileDialogFolder() const;

    // Refresh steps (TfmMainRefresh.cpp).
    void SetRefreshing(bool on);
    void RefreshPresetBoxes();
    void ShowRow(const ShownRow& row, std::uint32_t raw);
    void ShowCutFreq(const QString& faderName, std::uint32_t freq);
    void ShowCutType(const QString& listName, std::uint32_t type);
    void SetFaderRaw(const QString& name, int raw);
    void SetFaderPosition(LMyTrackBar* fader, int position);
    void SetUpDownRaw(const QString& name, int raw);
    void ShowMuteLook(bool muted);

    // Lookups by the names the handlers build.
    template <class T> T* Find(const QString& name) const { return findChild<T*>(name); }
    // Each value box and its fader or up/down show the value as their tooltip.
    void ShowValuesInTooltips();
    void SetBoxText(const QString& name, const QString& text);
    QString BoxText(const QString& name) const;

    std::unique_ptr<DeviceSession> session;
    // Declared after the session: the dialogs reach it until they are gone.
    std::unique_ptr<DialogSet> dialogs;
    EqEditor* eqEditor = nullptr; // child of this window
    LUnitControl* unit = nullptr;
    CommandSink commandSink;
    QStringList offeredPorts;
    QString lastFolder;
    QString openedFile; // the preset file opened last, for the sheet's title
    bool overlaid = false;
    std::array<std::unique_ptr<Plot>, kChannelTagCount> plots;

    bool refreshing = false;
    bool keyHeld = false;
    bool mouseHeld = false;
    // Per limit up/down: the position before its last accepted click; absent
    // until the first click and after the program moved it.
    QHash<QString, int> lastSeenPosition;
    int currentPreset = 0;
    ConnectionState linkState = ConnectionState::OffLine;
    bool connectLatched = false;
    bool changedOffLine = false;
    // The user ends the link: going off line is no loss then.
    bool userEndsLink = false;
    // The editor's set, sent once the handshake has read the unit.
    std::optional<PresetImage> imageForUnit;
    QTimer* tmPortWatch = nullptr;
    QTimer* tmReconnect = nullptr;
    // The port of the lost link and how often it was tried since.
    QString reconnectPort;
    int reconnectAttempt = 0;
    // Set while an automatic attempt opens its port.
    bool reconnecting = false;

    QTabWidget* pcMain = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLabel* lblLinkLost = nullptr;
    QLabel* sbPanel0 = nullptr;
    QLabel* sbPanel1 = nullptr;
    QLabel* sbPanel2 = nullptr;
    QToolButton* bnConnect = nullptr;
    QAction* actConnect = nullptr;
    QAction* actLanguage = nullptr;
    QAction* actParameterBackup = nullptr;
};

// The channel part of a control name: "InA", "InB", "Out1" .. "Out5".
QString ChannelPart(int tag);
// The (group, number) of a channel tag.
ChannelIndex ChannelOfTag(int tag);
int TagOf(const QObject* control);
