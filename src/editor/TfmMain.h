#pragma once

// The editor's main window: menus, tool bar, preset bar, the channel pages
// and every handler that turns a control into a working-set change.

#include "editor/TfmMainView.h"
#include "editor/ValueScales.h"
#include "eq/Plot.h"
#include "unit/ChannelIndex.h"
#include "unit/LUnitControl.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

enum class CaptionProperty;
class LMyEdit;
class LMyRadioGroup;
class LMyTrackBar;
class LMyUpDown;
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

constexpr char kMainWindowTitle[] = "4 CH Digital Tunsora Editor V1.0M";
constexpr int kLimitFlagIntervalMs = 300;
// Channel tags of the controls; 5 is the hidden aux page, 6 the effect return.
constexpr int kChannelTagCount = 7;

class TfmMain : public QMainWindow, public TfmMainView {
    Q_OBJECT

public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    // The working set the pages edit. The window starts with its own store;
    // a session may bind another one (not owned, nullptr returns to the own
    // one), which is then shown on the pages. Either store sends through the
    // window's command sink.
    LUnitControl& Unit() { return *unit; }
    void UseUnit(LUnitControl* store);
    // Where every command of the pages, the menu and the timers goes.
    void SetCommandSink(CommandSink sink) { commandSink = std::move(sink); }
    void SendCommand(const LCmd& command, bool append);

    // The response calculator of an equaliser page (null for tag 5 and out of
    // range) and the empty place where its plot and PEQ group belong.
    Plot* PlotOf(int tag) const;
    QWidget* EqSlot(int tag) const;

    bool Refreshing() const { return refreshing; }
    int CurrentPreset() const { return currentPreset; }

    void RefreshFromModel();
    void ApplyCaptions();

    // TfmMainView
    void ShowMessage(const QString& text, const QString& detail = QString()) override;
    void ShowLinkState(LinkState state) override;
    LinkState CurrentLinkState() const override { return linkState; }
    void SetConnectLatched(bool down) override;
    void SetCurrentPreset(int number) override { currentPreset = number; }
    void RefreshPages() override { RefreshFromModel(); }
    void ShowLimiterLamps(std::uint8_t flags) override;
    void SetLimitFlagPolling(bool on) override;
    void AddLogLine(const QString& name) override;
    void SetWindowEnabled(bool on) override { setEnabled(on); }

signals:
    // The buttons and menu items whose work belongs to the session and the
    // dialogs; the window only reports the click.
    void ConnectRequested();
    void DisconnectRequested();
    void OpenRequested();
    void SaveRequested();
    void StoreRequested();
    void RecallRequested();
    void UploadRequested();
    void DownloadRequested();
    void FactoryDefaultRequested();
    void ComSetupRequested();
    void LockSetupRequested();
    void LevelDisplayRequested();
    void AboutRequested();
    void ReverbRequested();
    void PhaserRequested();
    // Before the window closes, while a link may still be open.
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Hooks for the PEQ editors and response plots that fill the equaliser
    // slots: the refresh calls them where the bands and curves are due.
    virtual void RefreshPeqGroup(int tag);
    virtual void RedrawResponsePlots();

private:
    using FaderHandler = void (TfmMain::*)(LMyTrackBar*);
    using UpDownHandler = std::optional<int> (TfmMain::*)(LMyUpDown&, int);
    using EntryHandler = void (TfmMain::*)(LMyEdit*);

    struct FaderRow {
        const char* name;
        Scale scale;
        int tag;
        int startRaw; // the form's position before the first refresh
        FaderHandler change;
        bool sendsOnRelease; // delay-type: keys and mouse hold the sending back
    };
    struct UpDownRow {
        const char* name;
        Scale scale;
        int tag;
        UpDownHandler changing;
    };
    struct EntryRow {
        const char* name;
        int tag;
        EntryHandler exit;
        EntryHandler enter;
    };
    static const FaderRow* FindFaderRow(const QString& name);
    static const UpDownRow* FindUpDownRow(const QString& name);
    static const EntryRow* FindEntryRow(const QString& name);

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
    LMyTrackBar* Fader(const char* name);
    LMyUpDown* UpDown(const char* name);
    QLineEdit* ValueBox(const char* name);
    LMyEdit* EntryBox(const char* name);
    QLabel* Caption(const char* name, const QString& text = QString());
    QCheckBox* CheckBox(const char* name, int tag, void (TfmMain::*click)(QCheckBox*));
    QComboBox* CutTypeCombo(
        const char* name, int tag, bool withBypass, void (TfmMain::*change)(QComboBox*));
    QBoxLayout* Strip(QBoxLayout* row, const char* captionName);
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
    std::optional<int> udOut1AttackChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> udOut1ReleaseChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> udOut1RatioChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> CompFieldChanging(LMyUpDown& sender, int requested, Scale scale);
    void edOut1AttackExit(LMyEdit* sender);
    void edOut1AttackKeyDown(LMyEdit* sender);
    void edOut1ReleaseExit(LMyEdit* sender);
    void edOut1ReleaseKeyDown(LMyEdit* sender);
    void edOut1RatioExit(LMyEdit* sender);
    void edOut1RatioKeyDown(LMyEdit* sender);
    void TypedEntry(LMyEdit* sender, Scale scale);
    std::optional<int> udInALimitChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> udInALimitBackupChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> udInAEffectLimitChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> udInAEffectLimitBackupChangingEx(LMyUpDown& sender, int requested);
    std::optional<int> LimitChanging(LMyUpDown& sender, int requested, bool fromCopy);
    std::optional<int> udOut3AgcChangingEx(LMyUpDown& sender, int requested);
    void edOut3AgcExit(LMyEdit* sender);
    void edOut3AgcKeyDown(LMyEdit* sender);
    void MoveUpDownQuietly(LMyUpDown* upDown, int position);

    // Menu, tool bar and timer (TfmMain.cpp).
    void bnConnectClick();
    void ParameterBackupClick(bool ticked);
    void LanguageClick();
    void tmLimitFlagTimer();

    // Refresh steps (TfmMainRefresh.cpp).
    void SetRefreshing(bool on);
    void RefreshPresetBoxes();
    void RefreshMicPage();
    void RefreshInputLimit(int tag);
    void RefreshEffectLimit();
    void RefreshEcho();
    void RefreshReverb();
    void RefreshMusicPage();
    void RefreshOutputPage(int tag);
    void RefreshWooferPage();
    void RefreshAuxPage();
    void RefreshSourceAndMute();
    void RefreshCutFilter(int tag, CutSide side);
    void RefreshCompressor(int tag);
    void SetFaderRaw(const QString& name, int raw);
    void SetFaderPosition(LMyTrackBar* fader, int position);
    void SetUpDownRaw(const QString& name, int raw);
    void ShowMuteLook(bool muted);

    // Lookups by the names the handlers build.
    template <class T> T* Find(const QString& name) const { return findChild<T*>(name); }
    void SetBoxText(const QString& name, const QString& text);
    QString BoxText(const QString& name) const;

    std::unique_ptr<LUnitControl> ownUnit;
    LUnitControl* unit = nullptr;
    CommandSink commandSink;
    std::array<std::unique_ptr<Plot>, kChannelTagCount> plots;

    bool refreshing = false;
    bool keyHeld = false;
    bool mouseHeld = false;
    // Per limit up/down: the position before its last accepted click; absent
    // until the first click and after the program moved it.
    QHash<QString, int> lastSeenPosition;
    int currentPreset = 0;
    LinkState linkState = LinkState::OffLine;
    bool connectLatched = false;

    QTabWidget* pcMain = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLabel* sbPanel0 = nullptr;
    QLabel* sbPanel1 = nullptr;
    QLabel* sbPanel2 = nullptr;
    QToolButton* bnConnect = nullptr;
    QAction* actConnect = nullptr;
    QAction* actLanguage = nullptr;
    QAction* actParameterBackup = nullptr;
    QTimer* tmLimitFlag = nullptr;
};

// The channel part of a control name: "InA", "InB", "Out1" .. "Out5".
QString ChannelPart(int tag);
// The (group, number) of a channel tag.
ChannelIndex ChannelOfTag(int tag);
int TagOf(const QObject* control);
