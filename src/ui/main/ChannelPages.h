#pragma once

// The channel pages of the main window: built from the strip tables, with
// the change handlers that turn a control into a working-set change and the
// refresh steps that show a strip. Every control is a child of the window,
// found there by its form name.

#include "ui/main/StripRow.h"
#include "ui/main/TfmMain.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

struct TypedNumber;
class LMyTrackBar;
class LUnitControl;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class UpDown;
class ValueEdit;

class ChannelPages {
public:
    // unit is the window's pointer to the working set, followed as it is rebound.
    ChannelPages(TfmMain& window, LUnitControl*& unit);

    // The page tabs, at the end of into.
    void Build(QBoxLayout* into);
    QTabWidget* Tabs() const { return pcMain; }

    // Refresh steps (ChannelPagesRefresh.cpp): the strip's control and boxes.
    void ShowFaderRow(const StripRow& strip, std::uint32_t raw);
    void ShowUpDown(const StripRow& strip, int raw);
    void ShowCutType(const QString& listName, std::uint32_t type);
    void ShowMuteLook(bool muted);
    // Tool tips (ChannelPagesHelp.cpp): name, range and keys from the page
    // tables, with the value in force.
    void SetControlHelp();
    // Each value box and its fader or up/down show the value as their tooltip.
    void ShowValuesInTooltips();
    // A control's tool tip event, answered with its help; false for others.
    bool ShowToolTip(QObject* watched, QEvent* event);

    // The mute button of the preset bar.
    void plInAMuteClick();

private:
    // The tables name the handlers of their rows.
    friend struct TfmMain::Strips;
    using Strips = TfmMain::Strips;
    using EntryHandler = void (ChannelPages::*)(ValueEdit*);

    struct EntryRow {
        const char* name;
        int tag;
        EntryHandler exit;
        EntryHandler enter;
    };
    static const EntryRow* FindEntryRow(const QString& name);

    template <class T> T* Find(const QString& name) const { return window.findChild<T*>(name); }
    void SetBoxText(const QString& name, const QString& text);
    QString BoxText(const QString& name) const;
    void SetStripHelp(const StripRow& row);
    void ShowValueTip(QLineEdit* box);
    static QString ToolTipText(const QObject* control, const QString& value);

    // Pages (ChannelPages.cpp).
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
    QCheckBox* CheckBox(const char* name, int tag, void (ChannelPages::*click)(QCheckBox*));
    QComboBox* CutTypeCombo(const char* name, int tag, bool withBypass, ListHandler change);
    QBoxLayout* NewColumn(QBoxLayout* row, const char* captionName = nullptr);
    void OnTabChanged(int index);

    // Refresh steps.
    void ShowFader(const StripRow& strip, int raw);
    void ShowStripValue(const StripRow& strip, int raw);

    // Handlers (ChannelPagesHandlers.cpp, ChannelPagesDynamics.cpp).
    void tbInAGainChange(LMyTrackBar* sender);
    void tbInAGainBackupChange(LMyTrackBar* sender);
    void GainChange(LMyTrackBar* sender);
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
    void CutFaderChange(LMyTrackBar* sender, CutSide side);
    void StoreCutFilter(int tag, CutSide side, CutFilter filter);
    void tbOut1LDelayChange(LMyTrackBar* sender);
    void tbInADelayChange(LMyTrackBar* sender);
    void ShowDelay(LMyTrackBar* sender, const StripRow& strip);
    void DelayHoldDown(bool mouse);
    void DelayHoldUp(LMyTrackBar* sender, bool mouse);
    bool Held() const { return keyHeld || mouseHeld; }
    void tbInAEchoRepeatChange(LMyTrackBar* sender);
    void tbInAEchoDelayChange(LMyTrackBar* sender);
    void tbInARvbGainChange(LMyTrackBar* sender);
    void tbInARvbPreDelayChange(LMyTrackBar* sender);
    void tbInAEffectBackupChange(LMyTrackBar* sender);
    void EffectLevelChange(LMyTrackBar* sender);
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
    void SayRange(const UpDown& upDown, const TypedNumber& typed);
    std::optional<int> udInALimitChangingEx(UpDown& sender, int requested);
    std::optional<int> udInALimitBackupChangingEx(UpDown& sender, int requested);
    std::optional<int> udInAEffectLimitChangingEx(UpDown& sender, int requested);
    std::optional<int> udInAEffectLimitBackupChangingEx(UpDown& sender, int requested);
    std::optional<int> LimitChanging(UpDown& sender, int requested);
    std::optional<int> udOut3AgcChangingEx(UpDown& sender, int requested);
    void edOut3AgcExit(ValueEdit* sender);
    void edOut3AgcKeyDown(ValueEdit* sender);
    void MoveUpDownQuietly(UpDown* upDown, int position);

    TfmMain& window;
    LUnitControl*& unit;
    QTabWidget* pcMain = nullptr;
    bool keyHeld = false;
    bool mouseHeld = false;
    // Per limit up/down: the position before its last accepted click; absent
    // until the first click and after the program moved it.
    QHash<QString, int> lastSeenPosition;
};
