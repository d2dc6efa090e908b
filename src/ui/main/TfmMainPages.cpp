// The channel pages: every control by its form name, placed in strips.

#include "editor/FieldText.h"
#include "ui/main/ValueEdit.h"
#include "ui/main/LedLamp.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/UpDown.h"
#include "ui/main/TfmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the tabbed channel pages out of tables and small factories. The static rows tie a
// control's object name to its scale, tag and handler; Fader, UpDownNamed and EntryBox look up the
// row, create the control and connect it, and the page builders place the results in strips.
// BuildPages runs the builders and wraps each page in a scroll area. The object name is the key
// throughout, so a name in a builder must match its row exactly. Start values are set before the
// handlers are connected, so building a page does not call them.
const QColor kSilver(192, 192, 192);
const QColor kShownTab(0, 0, 160);
constexpr int kFaderHeight = 190;


// A box wide enough for the longest text of any family ("100.000 ms").
int BoxWidth(const QWidget* box)
{
    // Measured in the font the box has at this moment. The callers fix the width with the result,
    // so a later change of font does not widen the box.
    return box->fontMetrics().horizontalAdvance(QStringLiteral("100.000 ms")) + 10;
}

// Returns the widget so that the call can stand inside addWidget. A widget hidden this way stays
// hidden when its parent is shown.
QWidget* Hidden(QWidget* widget)
{
    widget->setVisible(false);
    return widget;
}

} // namespace

// Gives null for a name that has no row. The table is static, so the returned pointer stays valid
// for the whole run.
const TfmMain::FaderRow* TfmMain::FindFaderRow(const QString& name)
{
    using S = Scale;
    // After the scale come the tag, the raw start value, the change handler and whether the fader
    // holds back until release. The tag tells apart the faders that share a handler, so its
    // meaning belongs to that handler: tbInAGain to tbOut4Gain carry 0 to 5, while tbOut1LDelay
    // and tbOut1RDelay carry 0 and 1 under a handler of their own. The start value is raw, not a
    // slider position; Fader converts it.
    static const FaderRow rows[] = {
        { "tbInAGain", S::ChannelGain, 0, 90, &TfmMain::tbInAGainChange, false },
        { "tbInBGain", S::ChannelGain, 1, 90, &TfmMain::tbInAGainChange, false },
        { "tbOut1Gain", S::OutputGain, 2, 90, &TfmMain::tbInAGainChange, false },
        { "tbOut2Gain", S::OutputGain, 3, 90, &TfmMain::tbInAGainChange, false },
        { "tbOut3Gain", S::OutputGain, 4, 90, &TfmMain::tbInAGainChange, false },
        { "tbOut4Gain", S::OutputGain, 5, 90, &TfmMain::tbInAGainChange, false },
        { "tbInAGainBackup", S::ChannelGain, 0, 90, &TfmMain::tbInAGainBackupChange, false },
        { "tbInBGainBackup", S::ChannelGain, 1, 90, &TfmMain::tbInAGainBackupChange, false },
        { "tbOut1GainBackup", S::OutputGain, 2, 90, &TfmMain::tbInAGainBackupChange, false },
        { "tbOut2GainBackup", S::OutputGain, 3, 90, &TfmMain::tbInAGainBackupChange, false },
        { "tbOut3GainBackup", S::OutputGain, 4, 90, &TfmMain::tbInAGainBackupChange, false },
        { "tbOut4GainBackup", S::OutputGain, 5, 90, &TfmMain::tbInAGainBackupChange, false },
        { "tbInBDvdGain", S::PreGain, 0, 90, &TfmMain::tbInBDvdGainChange, false },
        { "tbInBBgmGain", S::PreGain, 1, 90, &TfmMain::tbInBDvdGainChange, false },
        { "tbOut1Bal", S::Balance, 2, 100, &TfmMain::tbOut1BalChange, false },
        { "tbOut2Bal", S::Balance, 3, 100, &TfmMain::tbOut1BalChange, false },
        { "tbOut3Bal", S::Balance, 4, 100, &TfmMain::tbOut1BalChange, false },
        { "tbOut4Bal", S::Balance, 5, 100, &TfmMain::tbOut1BalChange, false },
        { "tbInAHpFreq", S::LowCutFreq, 0, 0, &TfmMain::tbInAHpFreqChange, false },
        { "tbInBHpFreq", S::LowCutFreq, 1, 0, &TfmMain::tbInAHpFreqChange, false },
        { "tbOut3HpFreq", S::WooferLowCutFreq, 4, 3, &TfmMain::tbInAHpFreqChange, false },
        { "tbOut3LpFreq", S::WooferHighCutFreq, 4, 1, &TfmMain::tbOut3LpFreqChange, false },
        { "tbOut1LDelay", S::OutputDelay, 0, 0, &TfmMain::tbOut1LDelayChange, true },
        { "tbOut1RDelay", S::OutputDelay, 1, 0, &TfmMain::tbOut1LDelayChange, true },
        { "tbOut2Delay", S::OutputDelay, 3, 0, &TfmMain::tbInADelayChange, true },
        { "tbOut3Delay", S::OutputDelay, 4, 0, &TfmMain::tbInADelayChange, true },
        // The aux page is hidden and never had the hold-back.
        { "tbOut4Delay", S::OutputDelay, 5, 0, &TfmMain::tbInADelayChange, false },
        { "tbOut1Limit", S::Threshold, 2, 180, &TfmMain::tbOut1LimitChange, false },
        { "tbOut2Limit", S::Threshold, 3, 180, &TfmMain::tbOut1LimitChange, false },
        { "tbOut3Limit", S::Threshold, 4, 180, &TfmMain::tbOut1LimitChange, false },
        { "tbInAEchoRepeat", S::EchoRepeat, 0, 48, &TfmMain::tbInAEchoRepeatChange, false },
        { "tbInAEchoDouble", S::EchoRepeat, 1, 80, &TfmMain::tbInAEchoRepeatChange, false },
        { "tbInAEchoLevel", S::EchoLevel, 2, 15, &TfmMain::tbInAEchoRepeatChange, false },
        { "tbInAEchoDelay", S::EchoDelay, 0, 250, &TfmMain::tbInAEchoDelayChange, true },
        { "tbInARvbGain", S::ReverbLevel, 0, 70, &TfmMain::tbInARvbGainChange, false },
        { "tbInARvbPreDelay", S::ReverbPreDelay, 0, 1, &TfmMain::tbInARvbPreDelayChange, true },
        { "tbInARvbTime", S::ReverbTime, 1, 10, &TfmMain::tbInARvbPreDelayChange, false },
        { "tbInAEffect", S::EffectLevel, 2, 70, &TfmMain::tbInARvbPreDelayChange, false },
        // Never shown and does nothing; it only shares the hold flags.
        { "tbInARvbStereo", S::EchoLevel, 3, 10, &TfmMain::tbInARvbPreDelayChange, true },
        { "tbInARvbExciter", S::Exciter, 4, 16, &TfmMain::tbInARvbPreDelayChange, false },
        { "tbInAEffectBackup", S::EffectLevel, 2, 70, &TfmMain::tbInAEffectBackupChange, false },
        { "tbInARvbHighCut", S::ReverbHighCut, 0, 243, &TfmMain::tbInARvbHighCutChange, false },
    };
    const auto* end = std::end(rows);
    // The comparison is exact and case-sensitive, and the first match wins, so a name should
    // appear in one row.
    const auto* row = std::find_if(
        std::begin(rows), end, [&](const FaderRow& r) { return name == QLatin1String(r.name); });
    return row != end ? row : nullptr;
}

// Works like FindFaderRow, with null for an unknown name. The rows have no start value, because
// UpDownNamed sets just the range.
const TfmMain::UpDownRow* TfmMain::FindUpDownRow(const QString& name)
{
    using S = Scale;
    // The Backup rows repeat the scale and tag of their counterparts and differ in the handler. A
    // tag is unique only within a handler: udInAEffectLimit and udOut1Attack both carry 2.
    static const UpDownRow rows[] = {
        { "udInALimit", S::InputLimit, 0, &TfmMain::udInALimitChangingEx },
        { "udInBLimit", S::InputLimit, 1, &TfmMain::udInALimitChangingEx },
        { "udInALimitBackup", S::InputLimit, 0, &TfmMain::udInALimitBackupChangingEx },
        { "udInBLimitBackup", S::InputLimit, 1, &TfmMain::udInALimitBackupChangingEx },
        { "udInAEffectLimit", S::EffectLimit, 2, &TfmMain::udInAEffectLimitChangingEx },
        { "udInAEffectLimitBackup", S::EffectLimit, 2, &TfmMain::udInAEffectLimitBackupChangingEx },
        { "udOut1Attack", S::Attack, 2, &TfmMain::udOut1AttackChangingEx },
        { "udOut2Attack", S::Attack, 3, &TfmMain::udOut1AttackChangingEx },
        { "udOut3Attack", S::Attack, 4, &TfmMain::udOut1AttackChangingEx },
        { "udOut1Release", S::Release, 2, &TfmMain::udOut1ReleaseChangingEx },
        { "udOut2Release", S::Release, 3, &TfmMain::udOut1ReleaseChangingEx },
        { "udOut3Release", S::Release, 4, &TfmMain::udOut1ReleaseChangingEx },
        { "udOut1Ratio", S::Ratio, 2, &TfmMain::udOut1RatioChangingEx },
        { "udOut2Ratio", S::Ratio, 3, &TfmMain::udOut1RatioChangingEx },
        { "udOut3Ratio", S::Ratio, 4, &TfmMain::udOut1RatioChangingEx },
        { "udOut3Agc", S::Agc, 4, &TfmMain::udOut3AgcChangingEx },
    };
    const auto* end = std::end(rows);
    const auto* row = std::find_if(
        std::begin(rows), end, [&](const UpDownRow& r) { return name == QLatin1String(r.name); });
    return row != end ? row : nullptr;
}

// Covers the boxes the user can type into; the other boxes come from ValueBox and need no row.
// Gives null for an unknown name.
const TfmMain::EntryRow* TfmMain::FindEntryRow(const QString& name)
{
    // Each box has the tag of the up/down beside it, for example 3 for both edOut2Ratio and
    // udOut2Ratio. The two tables have to be kept in step.
    static const EntryRow rows[] = {
        { "edOut1Attack", 2, &TfmMain::edOut1AttackExit, &TfmMain::edOut1AttackKeyDown },
        { "edOut2Attack", 3, &TfmMain::edOut1AttackExit, &TfmMain::edOut1AttackKeyDown },
        { "edOut3Attack", 4, &TfmMain::edOut1AttackExit, &TfmMain::edOut1AttackKeyDown },
        { "edOut1Release", 2, &TfmMain::edOut1ReleaseExit, &TfmMain::edOut1ReleaseKeyDown },
        { "edOut2Release", 3, &TfmMain::edOut1ReleaseExit, &TfmMain::edOut1ReleaseKeyDown },
        { "edOut3Release", 4, &TfmMain::edOut1ReleaseExit, &TfmMain::edOut1ReleaseKeyDown },
        { "edOut1Ratio", 2, &TfmMain::edOut1RatioExit, &TfmMain::edOut1RatioKeyDown },
        { "edOut2Ratio", 3, &TfmMain::edOut1RatioExit, &TfmMain::edOut1RatioKeyDown },
        { "edOut3Ratio", 4, &TfmMain::edOut1RatioExit, &TfmMain::edOut1RatioKeyDown },
        { "edOut3Agc", 4, &TfmMain::edOut3AgcExit, &TfmMain::edOut3AgcKeyDown },
    };
    const auto* end = std::end(rows);
    const auto* row = std::find_if(
        std::begin(rows), end, [&](const EntryRow& r) { return name == QLatin1String(r.name); });
    return row != end ? row : nullptr;
}

// Creates the fader from its row. The main window is the parent at first; the layout that takes
// the fader moves it to the page's widget.
LMyTrackBar* TfmMain::Fader(const char* name)
{
    const FaderRow* row = FindFaderRow(QLatin1String(name));
    // The check exists in debug builds only, so a new fader needs its row before a page asks for
    // it.
    Q_ASSERT(row != nullptr);
    auto* fader = new LMyTrackBar(this);
    fader->setObjectName(QLatin1String(name));
    // Tag and scale are kept as properties on the control, where code that holds just the widget
    // can read them back.
    fader->setProperty("Tag", row->tag);
    fader->setProperty("Scale", static_cast<int>(row->scale));
    const ScaleRange range = PositionRange(row->scale);
    fader->setRange(range.min, range.max);
    // Ten steps over the range, by integer division. A range of 0 to 70 gives 7; one of 0 to 5
    // would give 0 and is raised to 1.
    fader->setTickInterval(std::max(1, (range.max - range.min) / 10));
    // The range has been set by now, so the position falls within it. The handlers are connected
    // further down, so this start value is not treated as a change by the user.
    fader->setValue(RawToPosition(row->scale, row->startRaw));
    fader->SetThumbColor(kSilver);
    fader->setMinimumHeight(kFaderHeight);
    fader->installEventFilter(this);
    // The pointer is copied so that the lambda captures the handler alone and not the row.
    const FaderHandler change = row->change;
    connect(fader, &LMyTrackBar::Change, this, [this, fader, change] { (this->*change)(fader); });
    // Mouse and keyboard are both watched, since a fader can be moved with either; the flag is
    // true for the mouse. DelayHoldUp is given the fader, as it has to know whose value was held
    // back. The Change handler above stays connected for these faders too, so the hold must be
    // honoured there.
    if (row->sendsOnRelease) {
        connect(fader, &LMyTrackBar::MouseDown, this, [this] { DelayHoldDown(true); });
        connect(fader, &LMyTrackBar::MouseUp, this, [this, fader] { DelayHoldUp(fader, true); });
        connect(fader, &LMyTrackBar::KeyDown, this, [this] { DelayHoldDown(false); });
        connect(fader, &LMyTrackBar::KeyUp, this, [this, fader] { DelayHoldUp(fader, false); });
    }
    return fader;
}

// Counterpart of Fader for the small arrows. It leaves the value alone, so the position has to
// come from a later refresh.
UpDown* TfmMain::UpDownNamed(const char* name)
{
    const UpDownRow* row = FindUpDownRow(QLatin1String(name));
    Q_ASSERT(row != nullptr);
    auto* upDown = new UpDown(this);
    upDown->setObjectName(QLatin1String(name));
    upDown->setProperty("Tag", row->tag);
    upDown->setProperty("Scale", static_cast<int>(row->scale));
    const ScaleRange range = PositionRange(row->scale);
    upDown->SetRange(range.min, range.max);
    upDown->installEventFilter(this);
    const UpDownHandler changing = row->changing;
    // The handler is asked with the requested position, and its result goes back to the control.
    upDown->SetChangingEx([this, changing](UpDown& sender, int requested) {
        return (this->*changing)(sender, requested);
    });
    return upDown;
}

// Shows a value and cannot be edited. Without a focus policy neither a click nor the Tab key stops
// at it, so Tab passes on to the controls that take input.
QLineEdit* TfmMain::ValueBox(const char* name)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(BoxWidth(box));
    return box;
}

// Unlike ValueBox, this one accepts typing, so it needs a row with the handlers for leaving the
// box and for Enter.
ValueEdit* TfmMain::EntryBox(const char* name)
{
    const EntryRow* row = FindEntryRow(QLatin1String(name));
    Q_ASSERT(row != nullptr);
    auto* box = new ValueEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", row->tag);
    box->SetMaxTyped(5);
    box->setFixedWidth(BoxWidth(box));
    const EntryHandler exit = row->exit;
    const EntryHandler enter = row->enter;
    // Leaving the box and pressing Enter are connected separately, so a handler has to cope with
    // the other one having run just before it on the same text.
    connect(box, &ValueEdit::Exit, this, [this, box, exit] { (this->*exit)(box); });
    connect(box, &ValueEdit::EnterKey, this, [this, box, enter] { (this->*enter)(box); });
    return box;
}

// The text can be left out; on these pages just the DVD and BGM labels pass one. The others are
// known by their object name.
QLabel* TfmMain::Caption(const char* name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The tag tells apart the boxes that share a handler: cbMicInv, cbEchoInv and cbRvbInv carry 0, 1
// and 2 for cbMicInvClick, although they sit on two different pages.
QCheckBox* TfmMain::CheckBox(const char* name, int tag, void (TfmMain::*click)(QCheckBox*))
{
    auto* box = new QCheckBox(this);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", tag);
    // clicked, not toggled: the refresh ticks boxes without storing.
    connect(box, &QCheckBox::clicked, this, [this, box, click] { (this->*click)(box); });
    return box;
}

// Without the bypass entry the first text is left out, so item 0 stands for type 1 and item 1 for
// type 2. cbInAHpTypeChange serves both kinds of list: tags 0 and 1 have the bypass entry and tag
// 4 does not, so the tag decides whether the index has to be shifted by one.
QComboBox* TfmMain::CutTypeCombo(
    const char* name, int tag, bool withBypass, void (TfmMain::*change)(QComboBox*))
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->setProperty("Tag", tag);
    // Item index = type number; the woofer lists start at type 1.
    combo->addItems(withBypass ? CutTypeTexts() : CutTypeTexts().mid(1));
    combo->installEventFilter(this);
    // activated, not currentIndexChanged: only the user's choice is sent.
    connect(combo, &QComboBox::activated, this, [this, combo, change] { (this->*change)(combo); });
    return combo;
}

// Adds a column to the row and returns it for the caller to fill from top to bottom. A null
// captionName leaves the caption out, as for the columns that hold a single check box.
QBoxLayout* TfmMain::Strip(QBoxLayout* row, const char* captionName)
{
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    if (captionName != nullptr)
        column->addWidget(Caption(captionName));
    return column;
}

namespace {

// Caption, fader and its boxes in one column.
struct StripParts {
    // These are object names, not shown texts. The fader's name must have a row in FindFaderRow.
    const char* caption;
    const char* fader;
    const char* box;
    // Used by the two delay strips of the L/R page, which have a second box under the first. The
    // effect page leaves it null and does not read it.
    const char* secondBox = nullptr;
};

QGroupBox* TitledPanel(QWidget* parent, const char* name, const QString& title)
{
    auto* panel = new QGroupBox(title, parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// Gives the box no title, unlike TitledPanel.
QGroupBox* Group(QWidget* parent, const char* name)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

} // namespace

// Creates the tabs in table order, each with its page in a scroll area, and then shows the first.
void TfmMain::BuildPages(QBoxLayout* into)
{
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    into->addWidget(pcMain, 1);
    struct PageRow {
        const char* name;
        const char* tab;
        QWidget* (TfmMain::*build)();
    };
    // The order of the rows is the order of the tabs, so moving a row changes the index of those
    // after it. The tab texts here are the first ones shown.
    static const PageRow pages[] = {
        { "tsPreset", "Gain", &TfmMain::BuildGainPage },
        { "tsMic", "MIC", &TfmMain::BuildMicPage },
        { "tsMusic", "Music", &TfmMain::BuildMusicPage },
        { "tsMain", "L/R", &TfmMain::BuildMainPage },
        { "tsCenter", "Center", &TfmMain::BuildCenterPage },
        { "tsSubwoofer", "Subwoofer", &TfmMain::BuildSubwooferPage },
        { "tsAux", "Aux", &TfmMain::BuildAuxPage },
        { "tsEffect", "Effect", &TfmMain::BuildEffectPage },
    };
    for (const PageRow& page : pages) {
        auto* sheet = new QWidget(pcMain);
        sheet->setObjectName(QLatin1String(page.name));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        // The index is kept because hiding a tab further down goes by index, not by widget.
        const int index = pcMain->addTab(sheet, QLatin1String(page.tab));
        // Small screens scroll the page instead of cutting the window.
        auto* scroll = new QScrollArea(sheet);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page grow with the window; scroll bars appear when the window is smaller than
        // the page's minimum size.
        scroll->setWidgetResizable(true);
        // The builder creates the panel as a child of the main window, and setWidget hands it over
        // to the scroll area, which owns it from then on.
        scroll->setWidget((this->*page.build)());
        layout->addWidget(scroll);
        // The tab is hidden after its page has been built, so the Aux controls exist and can be
        // found by name like the others.
        if (QLatin1String(page.name) == QLatin1String("tsAux"))
            pcMain->setTabVisible(index, false);
    }
    pcMain->setCurrentIndex(0);
    connect(pcMain, &QTabWidget::currentChanged, this, &TfmMain::OnTabChanged);
    // The first tab became current when it was added, before the signal was connected, so the
    // colours are set once by hand.
    OnTabChanged(0);
}

// Recolours the whole bar, because the signal names the new tab and not the one that was left. The
// normal colour is read from the palette at that moment.
void TfmMain::OnTabChanged(int index)
{
    QTabBar* bar = pcMain->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        bar->setTabTextColor(i, i == index ? kShownTab : palette().color(QPalette::WindowText));
}

// Puts the main levels side by side. The Backup controls carry the same tags as the faders on the
// channel pages but have handlers of their own, so each level has two faders that must be kept at
// the same value.
QWidget* TfmMain::BuildGainPage()
{
    QGroupBox* panel = TitledPanel(this, "ipPanelGain", QStringLiteral("Gain"));
    auto* row = new QHBoxLayout(panel);
    struct Column {
        const char* caption;
        const char* fader;
        const char* box;
        const char* limitLabel; // with its up/down and box, or null
        const char* limitUpDown;
        const char* limitBox;
        bool shown;
    };
    // The first three columns have a limiter under the fader, and its three names are either all
    // given or all null, as just the label is tested. Aux is built but not shown, in line with its
    // hidden tab.
    static const Column columns[] = {
        { "stMicGainBackup", "tbInAGainBackup", "edInAGainBackup", "lInALimitBackup",
            "udInALimitBackup", "edInALimitBackup", true },
        { "stMusicLevelBackup", "tbInBGainBackup", "edInBGainBackup", "lInBLimitBackup",
            "udInBLimitBackup", "edInBLimitBackup", true },
        { "stEffectLevelBackup", "tbInAEffectBackup", "edInAEffectBackup", "lInAEffectLimitBackup",
            "udInAEffectLimitBackup", "edInAEffectLimitBackup", true },
        { "stMainLevelBackup", "tbOut1GainBackup", "edOut1GainBackup", nullptr, nullptr, nullptr,
            true },
        { "stCntLevelBackup", "tbOut2GainBackup", "edOut2GainBackup", nullptr, nullptr, nullptr,
            true },
        { "stSubLevelBackup", "tbOut3GainBackup", "edOut3GainBackup", nullptr, nullptr, nullptr,
            true },
        { "stAuxGainBackup", "tbOut4GainBackup", "edOut4GainBackup", nullptr, nullptr, nullptr,
            false },
    };
    for (const Column& c : columns) {
        // A widget around the column, not a bare layout, so that one setVisible call hides the
        // caption, fader and box together.
        auto* holder = new QWidget(panel);
        row->addWidget(holder);
        auto* column = new QVBoxLayout(holder);
        column->addWidget(Caption(c.caption));
        // The stretch of 1 lets the fader take the spare height, while the caption and the box
        // keep theirs.
        column->addWidget(Fader(c.fader), 1, Qt::AlignHCenter);
        column->addWidget(ValueBox(c.box), 0, Qt::AlignHCenter);
        if (c.limitLabel != nullptr) {
            column->addWidget(Caption(c.limitLabel));
            auto* limit = new QHBoxLayout;
            column->addLayout(limit);
            limit->addWidget(UpDownNamed(c.limitUpDown));
            limit->addWidget(ValueBox(c.limitBox));
        } else {
            column->addStretch();
        }
        holder->setVisible(c.shown);
    }
    row->addStretch();
    return panel;
}

// A page: the panel with its strips on top and the equaliser slot below.
namespace {
// Both pointers belong to the panel, so the struct can be copied and dropped freely.
struct PageFrame {
    QGroupBox* panel;
    QHBoxLayout* strips;
};
// The strips go into the vertical layout first. Whatever a builder later adds through the panel's
// layout(), such as the equaliser slot, therefore lands below them.
PageFrame NewPage(QWidget* parent, const char* panelName, const QString& title)
{
    QGroupBox* panel = TitledPanel(parent, panelName, title);
    auto* layout = new QVBoxLayout(panel);
    auto* strips = new QHBoxLayout;
    layout->addLayout(strips);
    return { panel, strips };
}
} // namespace

// Makes an empty place whose object name ends in the channel's part. The pages use tags 0 to 4 and
// 6; Aux has no slot, so 5 does not occur. The expanding policy in both directions lets the slot
// take the room the strips leave.
QWidget* TfmMain::BuildEqSlot(int tag)
{
    auto* slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("eqSlot") + ChannelPart(tag));
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return slot;
}

// Strips from left to right: level, limiter, low cut with its type, and the feedback choice.
QWidget* TfmMain::BuildMicPage()
{
    const PageFrame page = NewPage(this, "ipPanelInA", QStringLiteral("Mic"));
    QBoxLayout* level = Strip(page.strips, "stMicGain");
    level->addWidget(Fader("tbInAGain"), 1, Qt::AlignHCenter);
    level->addWidget(ValueBox("edInAGain"));
    QBoxLayout* limit = Strip(page.strips, "lInALimit");
    auto* limitRow = new QHBoxLayout;
    limit->addLayout(limitRow);
    limitRow->addWidget(UpDownNamed("udInALimit"));
    limitRow->addWidget(ValueBox("edInALimit"));
    limit->addStretch();
    QBoxLayout* lowCut = Strip(page.strips, "stMicHp");
    lowCut->addWidget(Fader("tbInAHpFreq"), 1, Qt::AlignHCenter);
    lowCut->addWidget(ValueBox("edInAHpFreq"));
    // Creating the layout with the group as parent installs it there, so it needs no variable or
    // cleanup of its own.
    QGroupBox* type = Group(this, "gbInAHpType");
    (new QVBoxLayout(type))
        ->addWidget(CutTypeCombo("cbInAHpType", 0, true, &TfmMain::cbInAHpTypeChange));
    lowCut->addWidget(type);
    QBoxLayout* fbt = Strip(page.strips, "stMicFbt");
    auto* rgMicFbt = new RadioGroup(FbtTexts(), this);
    rgMicFbt->setObjectName(QStringLiteral("rgMicFbt"));
    // The choice is made before Click is connected, so setting it cannot run rgMicFbtClick.
    rgMicFbt->SetItemIndex(0);
    connect(rgMicFbt, &RadioGroup::Click, this, &TfmMain::rgMicFbtClick);
    fbt->addWidget(rgMicFbt);
    fbt->addWidget(CheckBox("cbMicInv", 0, &TfmMain::cbMicInvClick));
    fbt->addStretch();
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(0));
    return page.panel;
}

// Built like the microphone page, with an input choice in place of the feedback choice and two
// extra faders for the sources.
QWidget* TfmMain::BuildMusicPage()
{
    const PageFrame page = NewPage(this, "ipPanelInB", QStringLiteral("Music"));
    QBoxLayout* level = Strip(page.strips, "stMusicLevel");
    level->addWidget(Fader("tbInBGain"), 1, Qt::AlignHCenter);
    level->addWidget(ValueBox("edInBGain"));
    QBoxLayout* limit = Strip(page.strips, "lInBLimit");
    auto* limitRow = new QHBoxLayout;
    limit->addLayout(limitRow);
    limitRow->addWidget(UpDownNamed("udInBLimit"));
    limitRow->addWidget(ValueBox("edInBLimit"));
    limit->addStretch();
    QBoxLayout* lowCut = Strip(page.strips, "stMusicHpf");
    lowCut->addWidget(Fader("tbInBHpFreq"), 1, Qt::AlignHCenter);
    lowCut->addWidget(ValueBox("edInBHpFreq"));
    // Tag 1 sends this list through the same handler as the microphone's low cut, which has tag 0.
    QGroupBox* type = Group(this, "gbInBHpType");
    (new QVBoxLayout(type))
        ->addWidget(CutTypeCombo("cbInBHpType", 1, true, &TfmMain::cbInAHpTypeChange));
    lowCut->addWidget(type);
    QBoxLayout* select = Strip(page.strips, "stMusicSel");
    auto* rgInSelect = new RadioGroup(InputSelectTexts(), this);
    rgInSelect->setObjectName(QStringLiteral("rgInSelect"));
    rgInSelect->SetItemIndex(0);
    connect(rgInSelect, &RadioGroup::Click, this, &TfmMain::rgInSelectClick);
    select->addWidget(rgInSelect);
    select->addStretch();
    struct SourceParts {
        const char* label;
        const char* text;
        const char* fader;
        const char* box;
    };
    // In the rows of these two faders tags 0 and 1 number the sources, not the channels. The label
    // texts are fixed here.
    static const SourceParts sources[] = {
        { "lInBDvd", "DVD", "tbInBDvdGain", "edInBDvdGain" },
        { "lInBBgm", "BGM", "tbInBBgmGain", "edInBBgmGain" },
    };
    for (const SourceParts& s : sources) {
        QBoxLayout* column = Strip(page.strips, nullptr);
        column->addWidget(Caption(s.label, QLatin1String(s.text)));
        column->addWidget(Fader(s.fader), 1, Qt::AlignHCenter);
        column->addWidget(ValueBox(s.box));
    }
    // The key display never shows.
    page.strips->addWidget(Hidden(Group(this, "gbMusicKey")));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(1));
    return page.panel;
}

// Builds the limiter block for outputs with tags 2 to 4. The names are numbered one lower than the
// tag: tag 2 gives "1" and so tbOut1Limit, tag 4 gives tbOut3Limit. Tag 5 would ask for
// tbOut4Limit, which has no row.
QWidget* TfmMain::BuildCompColumn(int tag)
{
    const QString n = QString::number(tag - 1);
    // The names stay patterns with %1, so one set of strings serves the three outputs.
    const auto name = [&](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    auto* title = new QLabel(column);
    title->setObjectName(name("stOut%1Limit"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    auto* threshold = new QVBoxLayout;
    body->addLayout(threshold);
    // The factories take a const char*, so the converted names are kept in variables that live at
    // least as long as the calls using them.
    const QByteArray thresholdLabel = name("lOut%1LmtThreshold").toLatin1();
    const QByteArray thresholdFader = name("tbOut%1Limit").toLatin1();
    const QByteArray thresholdBox = name("edOut%1Limit").toLatin1();
    threshold->addWidget(Caption(thresholdLabel.constData()));
    threshold->addWidget(Fader(thresholdFader.constData()), 1, Qt::AlignHCenter);
    threshold->addWidget(ValueBox(thresholdBox.constData()));
    auto* grid = new QGridLayout;
    body->addLayout(grid);
    // Label, up/down and entry box for each value. Once filled in, the last two must match a row
    // in FindUpDownRow and FindEntryRow.
    static const char* const fields[][3] = {
        { "lOut%1LmtAttack", "udOut%1Attack", "edOut%1Attack" },
        { "lOut%1LmtRelease", "udOut%1Release", "edOut%1Release" },
        { "lOut%1LmtRatio", "udOut%1Ratio", "edOut%1Ratio" },
    };
    // Each field takes two grid rows: the label across both columns, then the up/down and the box
    // beneath it. The three fields fill rows 0 to 5, so line ends at 6; the lamp goes there, and
    // row 7 gets the stretch that pushes everything up.
    int line = 0;
    for (const auto& field : fields) {
        const QByteArray label = name(field[0]).toLatin1();
        const QByteArray upDown = name(field[1]).toLatin1();
        const QByteArray box = name(field[2]).toLatin1();
        grid->addWidget(Caption(label.constData()), line, 0, 1, 2);
        grid->addWidget(UpDownNamed(upDown.constData()), line + 1, 0);
        grid->addWidget(EntryBox(box.constData()), line + 1, 1);
        line += 2;
    }
    auto* led = new LedLamp(column);
    led->setObjectName(name("ilrOut%1Led"));
    grid->addWidget(led, line, 0, 1, 2, Qt::AlignHCenter);
    grid->setRowStretch(line + 1, 1);
    return column;
}

namespace {
// Balance faders carry the music end on top and the microphone end below.
struct BalanceParts {
    const char* caption;
    const char* topLabel;
    const char* fader;
    const char* bottomLabel;
    const char* box;
};
} // namespace

// The only page with two delay strips, since left and right are delayed separately while they
// share level, balance and limiter.
QWidget* TfmMain::BuildMainPage()
{
    const PageFrame page = NewPage(this, "ipPanelOut1", QStringLiteral("L/R"));
    QBoxLayout* balance = Strip(page.strips, "stMainBal");
    balance->addWidget(Caption("lMainMusic"));
    balance->addWidget(Fader("tbOut1Bal"), 1, Qt::AlignHCenter);
    balance->addWidget(Caption("lMainMic"));
    balance->addWidget(ValueBox("edOut1Bal"));
    QBoxLayout* level = Strip(page.strips, "stMainLevel");
    level->addWidget(Fader("tbOut1Gain"), 1, Qt::AlignHCenter);
    level->addWidget(ValueBox("edOut1Gain"));
    // The second box of each strip shows the same delay as a further reading, so its name has to
    // be given here.
    static const StripParts delays[] = {
        { "stMainLDelay", "tbOut1LDelay", "edOut1LDelay", "edOut1LMeter" },
        { "stMainRDelay", "tbOut1RDelay", "edOut1RDelay", "edOut1RMeter" },
    };
    for (const StripParts& d : delays) {
        QBoxLayout* column = Strip(page.strips, d.caption);
        column->addWidget(Fader(d.fader), 1, Qt::AlignHCenter);
        column->addWidget(ValueBox(d.box));
        column->addWidget(ValueBox(d.secondBox));
    }
    QBoxLayout* inv = Strip(page.strips, nullptr);
    // The invert boxes of the three output pages share cbOut1InvClick and carry the output tags 2,
    // 3 and 4.
    inv->addWidget(CheckBox("cbOut1Inv", 2, &TfmMain::cbOut1InvClick));
    inv->addStretch();
    page.strips->addWidget(BuildCompColumn(2));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(2));
    return page.panel;
}

// Like the L/R page, but with one delay and an extra check box under the balance.
QWidget* TfmMain::BuildCenterPage()
{
    const PageFrame page = NewPage(this, "ipPanelOut2", QStringLiteral("Center"));
    QBoxLayout* balance = Strip(page.strips, "stCntBal");
    balance->addWidget(Caption("lCntMusic"));
    balance->addWidget(Fader("tbOut2Bal"), 1, Qt::AlignHCenter);
    balance->addWidget(Caption("lCntMic"));
    balance->addWidget(ValueBox("edOut2Bal"));
    balance->addWidget(CheckBox("cbCntMicBal", 3, &TfmMain::cbCntMicBalClick));
    QBoxLayout* level = Strip(page.strips, "stCntLevel");
    level->addWidget(Fader("tbOut2Gain"), 1, Qt::AlignHCenter);
    level->addWidget(ValueBox("edOut2Gain"));
    QBoxLayout* delay = Strip(page.strips, "stCntDelay");
    // This fader has the output tag 3 and goes to tbInADelayChange, not to the handler of the left
    // and right delays, whose tags start at 0.
    delay->addWidget(Fader("tbOut2Delay"), 1, Qt::AlignHCenter);
    delay->addWidget(ValueBox("edOut2Delay"));
    delay->addWidget(ValueBox("edOut2Meter"));
    QBoxLayout* inv = Strip(page.strips, nullptr);
    inv->addWidget(CheckBox("cbOut2Inv", 3, &TfmMain::cbOut1InvClick));
    inv->addStretch();
    page.strips->addWidget(BuildCompColumn(3));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(3));
    return page.panel;
}

// Adds two cut filters and the AGC to the usual output strips.
QWidget* TfmMain::BuildSubwooferPage()
{
    const PageFrame page = NewPage(this, "ipPanelOut3", QStringLiteral("Woofer"));
    struct CutParts {
        const char* caption;
        const char* fader;
        const char* box;
        const char* group;
        const char* combo;
        void (TfmMain::*change)(QComboBox*);
    };
    // The low cut reuses the handlers of the input channels, told apart by tag 4, while the high
    // cut has handlers of its own. Both lists come without the bypass entry, so their item 0 is
    // type 1.
    static const CutParts cuts[] = {
        { "stSubHpf", "tbOut3HpFreq", "edOut3HpFreq", "gbOut3HpType", "cbOut3HpType",
            &TfmMain::cbInAHpTypeChange },
        { "stSubLpf", "tbOut3LpFreq", "edOut3LpFreq", "gbOut3LpType", "cbOut3LpType",
            &TfmMain::cbOut3LpTypeChange },
    };
    for (const CutParts& c : cuts) {
        QBoxLayout* column = Strip(page.strips, c.caption);
        column->addWidget(Fader(c.fader), 1, Qt::AlignHCenter);
        column->addWidget(ValueBox(c.box));
        QGroupBox* group = Group(this, c.group);
        (new QVBoxLayout(group))->addWidget(CutTypeCombo(c.combo, 4, false, c.change));
        column->addWidget(group);
    }
    QBoxLayout* level = Strip(page.strips, "stSubLevel");
    level->addWidget(Fader("tbOut3Gain"), 1, Qt::AlignHCenter);
    level->addWidget(ValueBox("edOut3Gain"));
    QGroupBox* agc = Group(this, "gbSubAgc");
    auto* agcRow = new QHBoxLayout(agc);
    agcRow->addWidget(UpDownNamed("udOut3Agc"));
    // The AGC value can be typed as well as stepped, so it uses an EntryBox and needs rows in both
    // tables.
    agcRow->addWidget(EntryBox("edOut3Agc"));
    level->addWidget(agc);
    QBoxLayout* balance = Strip(page.strips, "stSubBal");
    balance->addWidget(Caption("lSubMusic"));
    balance->addWidget(Fader("tbOut3Bal"), 1, Qt::AlignHCenter);
    balance->addWidget(Caption("lSubMic"));
    balance->addWidget(ValueBox("edOut3Bal"));
    QBoxLayout* delay = Strip(page.strips, "stSubDelay");
    delay->addWidget(Fader("tbOut3Delay"), 1, Qt::AlignHCenter);
    delay->addWidget(ValueBox("edOut3Delay"));
    delay->addWidget(ValueBox("edOut3Meter"));
    QBoxLayout* inv = Strip(page.strips, nullptr);
    inv->addWidget(CheckBox("cbOut3Inv", 4, &TfmMain::cbOut1InvClick));
    inv->addStretch();
    page.strips->addWidget(BuildCompColumn(4));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(4));
    return page.panel;
}

// Has no limiter block and no equaliser slot. Its controls still take part under their names while
// the tab stays hidden.
QWidget* TfmMain::BuildAuxPage()
{
    const PageFrame page = NewPage(this, "ipPanelOut4", QStringLiteral("Aux"));
    QBoxLayout* level = Strip(page.strips, "stAuxGain");
    level->addWidget(Fader("tbOut4Gain"), 1, Qt::AlignHCenter);
    level->addWidget(ValueBox("edOut4Gain"));
    QBoxLayout* balance = Strip(page.strips, "stAuxBal");
    balance->addWidget(Caption("lAuxMusic"));
    balance->addWidget(Fader("tbOut4Bal"), 1, Qt::AlignHCenter);
    balance->addWidget(Caption("lAuxMic"));
    balance->addWidget(ValueBox("edOut4Bal"));
    QBoxLayout* delay = Strip(page.strips, "stAuxDelay");
    delay->addWidget(Fader("tbOut4Delay"), 1, Qt::AlignHCenter);
    delay->addWidget(ValueBox("edOut4Delay"));
    delay->addWidget(ValueBox("edOut4Meter"));
    page.strips->addStretch();
    return page.panel;
}

// Places three groups side by side: effect level with limiter, echo and reverb. The order on
// screen is independent of the tags; the echo level comes first here but carries tag 2.
QWidget* TfmMain::BuildEffectPage()
{
    const PageFrame page = NewPage(this, "ipPanelEffect", QStringLiteral("Echo & Reverb"));
    // The count is passed by hand, as the array arrives as a plain pointer. It must be changed
    // along with the table: one too many reads past the end, one too few leaves a strip out.
    const auto addStrips = [this](QBoxLayout* row, const StripParts* parts, int count) {
        for (int i = 0; i < count; ++i) {
            QBoxLayout* column = Strip(row, parts[i].caption);
            column->addWidget(Fader(parts[i].fader), 1, Qt::AlignHCenter);
            column->addWidget(ValueBox(parts[i].box));
        }
    };

    QGroupBox* process = Group(this, "gbEffectFun");
    auto* processRow = new QHBoxLayout(process);
    static const StripParts level[] = { { "stMicEffect", "tbInAEffect", "edInAEffect" } };
    addStrips(processRow, level, 1);
    QBoxLayout* limit = Strip(processRow, "lInAEffectLimit");
    auto* limitRow = new QHBoxLayout;
    limit->addLayout(limitRow);
    limitRow->addWidget(UpDownNamed("udInAEffectLimit"));
    limitRow->addWidget(ValueBox("edInAEffectLimit"));
    limit->addStretch();
    page.strips->addWidget(process);

    QGroupBox* echo = Group(this, "gbEchoFun");
    auto* echoRow = new QHBoxLayout(echo);
    static const StripParts echoes[] = {
        { "stMicEcho", "tbInAEchoLevel", "edInAEchoLevel" },
        { "stMicRepeat", "tbInAEchoRepeat", "edInAEchoRepeat" },
        { "stMicDelay", "tbInAEchoDelay", "edInAEchoDelay" },
        { "stMicDouble", "tbInAEchoDouble", "edInAEchoDouble" },
    };
    addStrips(echoRow, echoes, 4);
    // Uses the handler of the microphone's invert box with tag 1, and the reverb box below does
    // the same with tag 2.
    echoRow->addWidget(CheckBox("cbEchoInv", 1, &TfmMain::cbMicInvClick), 0, Qt::AlignBottom);
    page.strips->addWidget(echo);

    QGroupBox* reverb = Group(this, "gbReverbFun");
    auto* reverbRow = new QHBoxLayout(reverb);
    static const StripParts reverbs[] = {
        { "stMicRvb", "tbInARvbGain", "edInARvbGain" },
        { "stMicTime", "tbInARvbTime", "edInARvbTime" },
        { "stMicPreDelay", "tbInARvbPreDelay", "edInARvbPreDelay" },
        { "stMicExciter", "tbInARvbExciter", "edInARvbExciter" },
        { "stMicHighCut", "tbInARvbHighCut", "edInARvbHighCut" },
    };
    addStrips(reverbRow, reverbs, 5);
    reverbRow->addWidget(CheckBox("cbRvbInv", 2, &TfmMain::cbMicInvClick), 0, Qt::AlignBottom);
    page.strips->addWidget(reverb);

    // The stereo fader is carried but never shown.
    auto* stereo = new QWidget(this);
    auto* stereoRow = new QHBoxLayout(stereo);
    // The fader still goes through the normal factory, so it has its row, its name and its hold
    // connections although the user cannot reach it.
    static const StripParts stereoParts[]
        = { { "stMicStereo", "tbInARvbStereo", "edInARvbStereo" } };
    addStrips(stereoRow, stereoParts, 1);
    page.strips->addWidget(Hidden(stereo));
    page.strips->addStretch();
    // The effect channel has tag 6 here, one past the last output, which is 5.
    page.panel->layout()->addWidget(BuildEqSlot(6));
    return page.panel;
}
