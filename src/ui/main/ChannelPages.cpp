// The channel pages: every control by its form name, placed in strips that
// the page tables describe row by row.

#include "ui/main/ChannelPages.h"

#include "editor/ControlNames.h"
#include "editor/FieldText.h"
#include "ui/main/FocusWheel.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/LedLamp.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfmMainStrips.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"
#include "ui/main/WrapLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The mark colour-free part of a fader: Fader gives this colour to the thumb.
const QColor kSilver(192, 192, 192);
const QColor kShownTab(0, 0, 160);
constexpr int kFaderHeight = 190;
// Fader divides its range by this to space the ticks. A range of 0 to 100 gives a tick every 10
// positions.
constexpr int kFaderTickCount = 10;
// The longest text of any family, and the room around it in a box.
constexpr char kWidestBoxText[] = "100.000 ms";
constexpr int kBoxPadding = 10;
// Limit for the boxes made by EntryBox. Boxes tied to a fader use the longer limit below, since
// their text may carry a sign and a unit.
constexpr int kMaxTypedCharacters = 5;
constexpr int kMaxTypedFaderCharacters = 10; // "-12.5 ms", "34.400 M"
constexpr int kStatusMessageMs = 5000;

// Measured with the box's own font at the moment of the call. The callers pass the result to
// setFixedWidth, so a font set on the box afterwards does not widen it.
int BoxWidth(const QWidget* box)
{
    return box->fontMetrics().horizontalAdvance(QLatin1String(kWidestBoxText)) + kBoxPadding;
}

// Hands the widget back so the call can stand inside addWidget. The hidden widget still exists
// under its object name and stays hidden when its page is shown, because it was hidden explicitly.
QWidget* Hidden(QWidget* widget)
{
    widget->setVisible(false);
    return widget;
}

QGroupBox* TitledPanel(QWidget* parent, const char* name, const QString& title)
{
    auto* panel = new QGroupBox(title, parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

QGroupBox* Group(QWidget* parent, const char* name)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// A page: the panel with its strips on top and the equaliser slot below.
struct PageFrame {
    // Plain pointers without ownership: the panel belongs to its Qt parent, and the strips layout
    // belongs to the panel's layout.
    QGroupBox* panel;
    QHBoxLayout* strips;
};

// The vertical layout is installed on the panel with the strips row as its first item. Page
// builders later append the equaliser slot through panel->layout(), which is why it lands below
// the strips.
PageFrame NewPage(QWidget* parent, const char* panelName, const QString& title)
{
    QGroupBox* panel = TitledPanel(parent, panelName, title);
    auto* layout = new QVBoxLayout(panel);
    auto* strips = new QHBoxLayout;
    layout->addLayout(strips);
    return { panel, strips };
}

// The raw value at which Fader sets the mark on gain scales. It is a raw value, not a position, so
// it has to pass through RawToPosition first.
constexpr int kZeroDbRaw = 90;

// Decides which faders get a mark. A new gain scale must be added here, or its faders will be
// built without one.
bool IsGainScale(Scale scale)
{
    return scale == Scale::ChannelGain || scale == Scale::OutputGain || scale == Scale::PreGain;
}

// A shown value only: greyed, so no one tries to type into it.
void LookReadOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    // Read-only alone would still let the box take focus by Tab or click, so focus is switched off
    // as well.
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

// The box text for the fader's present position.
QString FaderText(const LMyTrackBar& fader, Scale scale, bool metres)
{
    // Works from the fader's position, not from any stored value: position to raw, then raw to
    // text. The metres text is made from the same raw value, so the two boxes of one fader cannot
    // disagree on what they format.
    const int raw = PositionToRaw(scale, fader.Position());
    return metres ? FormatDelayMetres(raw) : FormatValue(scale, raw);
}

// A typed value moves the fader, whose own handling shows, stores and sends
// it as a drag would; a bad one puts the fader's text back and says why.
void ApplyTypedValue(TfmMain& window, ValueEdit& box, const QString& faderName, bool metres)
{
    // The fader is looked up by object name on each entry, so the name given to the box must match
    // the fader's exactly. With no match the entry is dropped and the typed text stays as it is.
    auto* fader = window.findChild<LMyTrackBar*>(faderName);
    if (fader == nullptr)
        return;
    // Fader stored the scale as an int property, which lets this one function serve faders of
    // different scales.
    const auto scale = static_cast<Scale>(fader->property("Scale").toInt());
    const TypedFaderValue typed = ParseTypedFaderValue(scale, box.text(), metres);
    // The parser yields a raw value, while the fader counts in positions, hence the conversion.
    // Without a raw value the fader is not touched.
    if (typed.raw)
        fader->setValue(RawToPosition(scale, *typed.raw));
    // Read after the move, so the box ends up with the position the fader really took, not with
    // the characters that were typed.
    const QString shown = FaderText(*fader, scale, metres);
    if (typed.outOfRange) {
        // The metres box names its range in metres.
        RangeTexts range = ScaleRangeTexts(scale);
        if (metres) {
            // Both ends of the raw range go through the formatter the box itself uses, so the
            // message speaks in the unit the user typed.
            const ScaleRange raw = RawRange(scale);
            range = { FormatDelayMetres(raw.min).trimmed(), FormatDelayMetres(raw.max).trimmed() };
        }
        window.statusBar()->showMessage(
            ControlNames::NameAndRange(
                ControlNames::ParameterName(fader->objectName(), scale), range),
            kStatusMessageMs);
    } else if (!typed.raw) {
        // Reached when the text gave no raw value and was not reported as out of range. The
        // message puts the restored value in front of the reason, as in "value: reason".
        window.statusBar()->showMessage(
            QStringLiteral("%1: %2").arg(shown.trimmed(), typed.problem), kStatusMessageMs);
    }
    // An unchanged position writes no text of its own.
    box.setText(shown);
    box.CaretToEnd();
}

} // namespace

// Both arguments are kept as references. Because unit refers to the caller's pointer, a unit
// assigned or replaced there later is seen here too, and that pointer variable must outlive this
// object. No control exists until Build runs.
ChannelPages::ChannelPages(TfmMain& window, LUnitControl*& unit)
    : window(window)
    , unit(unit)
{
}

// Finds the entry handlers for a box by exact name, or returns null. Box relies on that null to
// choose a read-only box, so a misspelt name here gives no error: the field merely stops accepting
// input. The returned pointer refers to a static table and stays valid.
const ChannelPages::EntryRow* ChannelPages::FindEntryRow(const QString& name)
{
    // Boxes of one kind share a handler pair across the outputs, and the tag tells the outputs
    // apart. It is the number in the name plus one: edOut1Attack has 2, edOut3Attack has 4.
    // BuildCompColumn undoes the same offset.
    static const EntryRow rows[] = {
        { "edOut1Attack", 2, &ChannelPages::edOut1AttackExit, &ChannelPages::edOut1AttackKeyDown },
        { "edOut2Attack", 3, &ChannelPages::edOut1AttackExit, &ChannelPages::edOut1AttackKeyDown },
        { "edOut3Attack", 4, &ChannelPages::edOut1AttackExit, &ChannelPages::edOut1AttackKeyDown },
        { "edOut1Release", 2, &ChannelPages::edOut1ReleaseExit,
            &ChannelPages::edOut1ReleaseKeyDown },
        { "edOut2Release", 3, &ChannelPages::edOut1ReleaseExit,
            &ChannelPages::edOut1ReleaseKeyDown },
        { "edOut3Release", 4, &ChannelPages::edOut1ReleaseExit,
            &ChannelPages::edOut1ReleaseKeyDown },
        { "edOut1Ratio", 2, &ChannelPages::edOut1RatioExit, &ChannelPages::edOut1RatioKeyDown },
        { "edOut2Ratio", 3, &ChannelPages::edOut1RatioExit, &ChannelPages::edOut1RatioKeyDown },
        { "edOut3Ratio", 4, &ChannelPages::edOut1RatioExit, &ChannelPages::edOut1RatioKeyDown },
        { "edOut3Agc", 4, &ChannelPages::edOut3AgcExit, &ChannelPages::edOut3AgcKeyDown },
    };
    const auto* end = std::end(rows);
    const auto* row = std::find_if(
        std::begin(rows), end, [&](const EntryRow& r) { return name == QLatin1String(r.name); });
    return row != end ? row : nullptr;
}

// Builds one fader from its table row. The order matters: range, then start value, then the
// connections, so that setting the start value does not run the change handler. The handlers
// capture this object, which must therefore live as long as the controls can send signals.
LMyTrackBar* ChannelPages::Fader(const ControlRow& row)
{
    auto* fader = new LMyTrackBar(&window);
    fader->setObjectName(QLatin1String(row.name));
    fader->setProperty("Tag", row.tag);
    fader->setProperty("Scale", static_cast<int>(row.scale));
    const ScaleRange range = PositionRange(row.scale);
    fader->setRange(range.min, range.max);
    // The division is in whole numbers, so a short range needs the lower bound: 0 to 5 gives 5 /
    // 10 = 0, which is raised to 1.
    fader->setTickInterval(std::max(1, (range.max - range.min) / kFaderTickCount));
    fader->setValue(RawToPosition(row.scale, row.startRaw));
    fader->SetThumbColor(kSilver);
    if (IsGainScale(row.scale))
        fader->SetMark(RawToPosition(row.scale, kZeroDbRaw));
    fader->setMinimumHeight(kFaderHeight);
    // Routes the fader's events through the window's eventFilter before the fader itself sees
    // them.
    fader->installEventFilter(&window);
    // The member pointer is copied out because the lambda runs long after the row reference has
    // gone out of scope.
    const FaderHandler change = row.change;
    QObject::connect(
        fader, &LMyTrackBar::Change, &window, [this, fader, change] { (this->*change)(fader); });
    // Rows marked this way also report the start and end of a hold. The flag passed on is true for
    // the mouse and false for the keyboard, so DelayHoldDown and DelayHoldUp can tell which one is
    // involved.
    if (row.holds) {
        QObject::connect(fader, &LMyTrackBar::MouseDown, &window, [this] { DelayHoldDown(true); });
        QObject::connect(
            fader, &LMyTrackBar::MouseUp, &window, [this, fader] { DelayHoldUp(fader, true); });
        QObject::connect(fader, &LMyTrackBar::KeyDown, &window, [this] { DelayHoldDown(false); });
        QObject::connect(
            fader, &LMyTrackBar::KeyUp, &window, [this, fader] { DelayHoldUp(fader, false); });
    }
    return fader;
}

// The counterpart of Fader for rows with a changing handler. That handler receives the requested
// position and its result is passed back to the up/down. The row's start value is not applied
// here.
UpDown* ChannelPages::UpDownOf(const ControlRow& row)
{
    auto* upDown = new UpDown(&window);
    upDown->setObjectName(QLatin1String(row.name));
    upDown->setProperty("Tag", row.tag);
    upDown->setProperty("Scale", static_cast<int>(row.scale));
    const ScaleRange range = PositionRange(row.scale);
    upDown->SetRange(range.min, range.max);
    upDown->installEventFilter(&window);
    const UpDownHandler changing = row.changing;
    upDown->SetChangingEx([this, changing](UpDown& sender, int requested) {
        return (this->*changing)(sender, requested);
    });
    return upDown;
}

// Picks the kind of box by name alone: a name listed in FindEntryRow gets a box with entry
// handlers, and another name gets a read-only one.
QLineEdit* ChannelPages::Box(const char* name)
{
    if (FindEntryRow(QLatin1String(name)) != nullptr)
        return EntryBox(name);
    return ValueBox(name);
}

QLineEdit* ChannelPages::ValueBox(const char* name)
{
    auto* box = new QLineEdit(&window);
    box->setObjectName(QLatin1String(name));
    LookReadOnly(box);
    box->setFixedWidth(BoxWidth(box));
    return box;
}

// Makes the box that belongs to a fader, in the scale's own unit or in metres. If the scale takes
// typed values, leaving the box and pressing Enter both run ApplyTypedValue, so an entry confirmed
// with Enter may be applied again on exit. That is why the text written back has to be readable as
// input.
QLineEdit* ChannelPages::FaderBox(const char* name, const ControlRow& fader, bool metres)
{
    // On a scale without typed entry the metres box is always display only, while the other box
    // may still be an entry box if its name is in the table.
    if (!TakesTypedValue(fader.scale))
        return metres ? ValueBox(name) : Box(name);
    auto* box = new ValueEdit(&window);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", fader.tag);
    box->SetMaxTyped(kMaxTypedFaderCharacters);
    box->setFixedWidth(BoxWidth(box));
    // Copied into a QString that the lambda can own, since only the name is needed later and not
    // the row.
    const QString faderName = QLatin1String(fader.name);
    const auto apply
        = [this, box, faderName, metres] { ApplyTypedValue(window, *box, faderName, metres); };
    QObject::connect(box, &ValueEdit::Exit, &window, apply);
    QObject::connect(box, &ValueEdit::EnterKey, &window, apply);
    return box;
}

ValueEdit* ChannelPages::EntryBox(const char* name)
{
    const EntryRow* row = FindEntryRow(QLatin1String(name));
    // The name must be in the entry table. The assertion is compiled out of release builds, so
    // callers have to make sure of it, as Box does by searching first.
    Q_ASSERT(row != nullptr);
    auto* box = new ValueEdit(&window);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", row->tag);
    box->SetMaxTyped(kMaxTypedCharacters);
    box->setFixedWidth(BoxWidth(box));
    const EntryHandler exit = row->exit;
    const EntryHandler enter = row->enter;
    QObject::connect(box, &ValueEdit::Exit, &window, [this, box, exit] { (this->*exit)(box); });
    QObject::connect(
        box, &ValueEdit::EnterKey, &window, [this, box, enter] { (this->*enter)(box); });
    return box;
}

QLabel* ChannelPages::Caption(const char* name, const QString& text)
{
    auto* label = new QLabel(text, &window);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// One click handler can serve several boxes, with the Tag property telling them apart. For
// cbMicInvClick the tags are 0 for the mic, 1 for echo and 2 for reverb.
QCheckBox* ChannelPages::CheckBox(
    const char* name, int tag, void (ChannelPages::*click)(QCheckBox*))
{
    auto* box = new QCheckBox(&window);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", tag);
    // clicked, not toggled: the refresh ticks boxes without storing.
    QObject::connect(
        box, &QCheckBox::clicked, &window, [this, box, click] { (this->*click)(box); });
    return box;
}

// Without the bypass entry the list is shifted by one: index 0 means type 1 there, but type 0 in a
// full list. Code that reads or sets the index must allow for this.
QComboBox* ChannelPages::CutTypeCombo(
    const char* name, int tag, bool withBypass, ListHandler change)
{
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QLatin1String(name));
    combo->setProperty("Tag", tag);
    // Item index = type number; the woofer lists start at type 1.
    combo->addItems(withBypass ? CutTypeTexts() : CutTypeTexts().mid(1));
    combo->installEventFilter(&window);
    WheelOnlyWithFocus(combo);
    // activated, not currentIndexChanged: only the user's choice is sent.
    QObject::connect(
        combo, &QComboBox::activated, &window, [this, combo, change] { (this->*change)(combo); });
    return combo;
}

// Appends a column to the row, which takes ownership of it. A null caption name gives a column
// without a heading.
QBoxLayout* ChannelPages::NewColumn(QBoxLayout* row, const char* captionName)
{
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    if (captionName != nullptr)
        column->addWidget(Caption(captionName));
    return column;
}

// Returns the column so that callers can add controls beneath the strip, as the centre balance and
// woofer level strips do.
QBoxLayout* ChannelPages::AddStrip(QBoxLayout* row, const StripRow& strip)
{
    QBoxLayout* column = NewColumn(row);
    FillStrip(column, strip);
    // An up/down strip keeps to the top of its column.
    if (strip.control.changing != nullptr)
        column->addStretch();
    return column;
}

// Table order becomes the order from left to right on the page.
void ChannelPages::AddStrips(QBoxLayout* row, Rows<StripRow> strips)
{
    for (const StripRow& strip : strips)
        AddStrip(row, strip);
}

// Stacks one table row from top to bottom: caption, upper end label, fader, lower end label, value
// box, metres box and type list. Null names leave their part out. The alignment applies to the
// value box only.
void ChannelPages::FillStrip(QBoxLayout* column, const StripRow& strip, Qt::Alignment boxAlignment)
{
    if (strip.caption != nullptr)
        column->addWidget(Caption(strip.caption, QLatin1String(strip.captionText)));
    // A changing handler marks an up/down row. The return below means that end labels, metres box
    // and type list are ignored for such a row, even if the table fills them in.
    if (strip.control.changing != nullptr) {
        auto* pair = new QHBoxLayout;
        column->addLayout(pair);
        AddUpDownPair(pair, strip);
        return;
    }
    if (strip.musicEnd != nullptr)
        column->addWidget(Caption(strip.musicEnd));
    // The stretch factor gives the fader the spare height, while the captions and boxes around it
    // keep their own.
    column->addWidget(Fader(strip.control), 1, Qt::AlignHCenter);
    if (strip.micEnd != nullptr)
        column->addWidget(Caption(strip.micEnd));
    column->addWidget(FaderBox(strip.box, strip.control, false), 0, boxAlignment);
    if (strip.meter != nullptr)
        column->addWidget(FaderBox(strip.meter, strip.control, true));
    if (strip.typeList.name != nullptr)
        column->addWidget(TypeListGroup(strip));
}

// Places only the up/down and its box, without the caption. The woofer page calls it directly to
// line up pairs inside one group.
void ChannelPages::AddUpDownPair(QBoxLayout* pair, const StripRow& strip)
{
    pair->addWidget(UpDownOf(strip.control));
    pair->addWidget(Box(strip.box));
}

QWidget* ChannelPages::TypeListGroup(const StripRow& strip)
{
    const TypeListRow& list = strip.typeList;
    // The list carries the tag of its strip's fader, so both controls refer to the same channel.
    // The woofer's tag also selects the list without the bypass entry.
    const int tag = strip.control.tag;
    QGroupBox* group = Group(&window, list.group);
    (new QVBoxLayout(group))
        ->addWidget(CutTypeCombo(list.name, tag, tag != Flat::Out3, list.change));
    return group;
}

// Creates the tab control and runs each page builder at once, so the controls of unopened tabs
// also exist when this returns. Call it once: a second call would create a second set of controls
// with the same names and overwrite pcMain.
void ChannelPages::Build(QBoxLayout* into)
{
    pcMain = new QTabWidget(&window);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    into->addWidget(pcMain, 1);
    struct PageRow {
        const char* name;
        const char* tab;
        QWidget* (ChannelPages::*build)();
    };
    // Tab order follows this table. The object name identifies a page, while the tab text is only
    // what the user reads.
    static const PageRow pages[] = {
        { "tsPreset", "Gain", &ChannelPages::BuildGainPage },
        { "tsMic", "MIC", &ChannelPages::BuildMicPage },
        { "tsMusic", "Music", &ChannelPages::BuildMusicPage },
        { "tsMain", "L/R", &ChannelPages::BuildMainPage },
        { "tsCenter", "Center", &ChannelPages::BuildCenterPage },
        { "tsSubwoofer", "Subwoofer", &ChannelPages::BuildSubwooferPage },
        { "tsAux", "Aux", &ChannelPages::BuildAuxPage },
        { "tsEffect", "Effect", &ChannelPages::BuildEffectPage },
    };
    for (const PageRow& page : pages) {
        auto* sheet = new QWidget(pcMain);
        sheet->setObjectName(QLatin1String(page.name));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        const int index = pcMain->addTab(sheet, QLatin1String(page.tab));
        // Small screens scroll the page instead of cutting the window.
        auto* scroll = new QScrollArea(sheet);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page grow with the tab. Scroll bars appear only once the tab is smaller than
        // the page's minimum size.
        scroll->setWidgetResizable(true);
        // The builders parent their panel to the window, and setWidget moves it into the scroll
        // area, which then owns it.
        scroll->setWidget((this->*page.build)());
        layout->addWidget(scroll);
        // The page is built like the others and only its tab is hidden, so its controls can still
        // be found by name and the indexes of later tabs do not shift.
        if (QLatin1String(page.name) == QLatin1String("tsAux"))
            pcMain->setTabVisible(index, false);
    }
    pcMain->setCurrentIndex(0);
    QObject::connect(
        pcMain, &QTabWidget::currentChanged, &window, [this](int index) { OnTabChanged(index); });
    // The signal was connected after the tabs were added and the first one selected, so nothing
    // has coloured the tabs yet. This call does it for the starting tab.
    OnTabChanged(0);
}

// Recolours all tabs on each change, which also resets the tab that was left. An index of -1,
// which Qt sends when no tab is current, leaves them all in the normal text colour.
void ChannelPages::OnTabChanged(int index)
{
    QTabBar* bar = pcMain->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        bar->setTabTextColor(
            i, i == index ? kShownTab : window.palette().color(QPalette::WindowText));
}

QWidget* ChannelPages::BuildGainPage()
{
    QGroupBox* panel = TitledPanel(&window, "ipPanelGain", QStringLiteral("Gain"));
    auto* row = new QHBoxLayout(panel);
    for (const GainColumn& c : Strips::Gain()) {
        // Each column gets a widget of its own because a layout cannot be hidden as a unit, while
        // this holder can.
        auto* holder = new QWidget(panel);
        row->addWidget(holder);
        auto* column = new QVBoxLayout(holder);
        FillStrip(column, c.level, Qt::AlignHCenter);
        // A column without a limiter has no control name here and gets a stretch in its place.
        if (c.limit.control.name != nullptr)
            FillStrip(column, c.limit);
        else
            column->addStretch();
        // Columns that are not shown are still built, so their controls exist under their names.
        holder->setVisible(c.shown);
    }
    row->addStretch();
    return panel;
}

// Returns an empty, expanding placeholder. Its name, "eqSlot" followed by ChannelPart(tag), tells
// the slots of the different channels apart, so each tag should be used for one slot only.
QWidget* ChannelPages::BuildEqSlot(int tag)
{
    auto* slot = new QWidget(&window);
    slot->setObjectName(QStringLiteral("eqSlot") + ChannelPart(tag));
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return slot;
}

QWidget* ChannelPages::BuildMicPage()
{
    const PageFrame page = NewPage(&window, "ipPanelInA", QStringLiteral("Mic"));
    AddStrips(page.strips, Strips::Mic());
    QBoxLayout* fbt = NewColumn(page.strips, "stMicFbt");
    auto* rgMicFbt = new RadioGroup(FbtTexts(), &window);
    rgMicFbt->setObjectName(QStringLiteral("rgMicFbt"));
    // Selected before the handler is connected, so the initial choice is not taken for a click.
    rgMicFbt->SetItemIndex(0);
    QObject::connect(
        rgMicFbt, &RadioGroup::Click, &window, [this](int index) { rgMicFbtClick(index); });
    fbt->addWidget(rgMicFbt);
    fbt->addWidget(CheckBox("cbMicInv", 0, &ChannelPages::cbMicInvClick));
    fbt->addStretch();
    page.strips->addStretch();
    // The panel's own layout is vertical and already holds the strips, so this puts the slot under
    // them.
    page.panel->layout()->addWidget(BuildEqSlot(Flat::InA));
    return page.panel;
}

QWidget* ChannelPages::BuildMusicPage()
{
    const PageFrame page = NewPage(&window, "ipPanelInB", QStringLiteral("Music"));
    AddStrips(page.strips, Strips::MusicInput());
    // The selector is added between two strip tables and so stands between the input strips and
    // the source strips.
    QBoxLayout* select = NewColumn(page.strips, "stMusicSel");
    auto* rgInSelect = new RadioGroup(InputSelectTexts(), &window);
    rgInSelect->setObjectName(QStringLiteral("rgInSelect"));
    rgInSelect->SetItemIndex(0);
    QObject::connect(
        rgInSelect, &RadioGroup::Click, &window, [this](int index) { rgInSelectClick(index); });
    select->addWidget(rgInSelect);
    select->addStretch();
    AddStrips(page.strips, Strips::MusicSources());
    // The key display never shows.
    page.strips->addWidget(Hidden(Group(&window, "gbMusicKey")));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(Flat::InB));
    return page.panel;
}

// Builds the compressor part of an output page, with a heading over a fader and a grid of fields.
// The strip table must hold at least one row, because the first is used without a check.
QWidget* ChannelPages::BuildCompColumn(int tag)
{
    // Control names count outputs from one, while the tag is one higher: tag 2 gives "stOut1Limit"
    // and "ilrOut1Led".
    const QString n = QString::number(tag - 1);
    const auto name = [&](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
    auto* column = new QWidget(&window);
    auto* layout = new QVBoxLayout(column);
    auto* title = new QLabel(column);
    title->setObjectName(name("stOut%1Limit"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    const Rows<StripRow> strips = Strips::Compressor(tag);
    // The threshold fader stands beside the grid of the time and ratio fields.
    AddStrip(body, *strips.begin());
    auto* grid = new QGridLayout;
    body->addLayout(grid);
    int line = 0;
    for (const StripRow* field = strips.begin() + 1; field != strips.end(); ++field) {
        grid->addWidget(Caption(field->caption), line, 0, 1, 2);
        grid->addWidget(UpDownOf(field->control), line + 1, 0);
        grid->addWidget(Box(field->box), line + 1, 1);
        line += 2;
    }
    auto* led = new LedLamp(column);
    led->setObjectName(name("ilrOut%1Led"));
    grid->addWidget(led, line, 0, 1, 2, Qt::AlignHCenter);
    // The empty line under the lamp takes the spare height, so the fields stay together at the
    // top.
    grid->setRowStretch(line + 1, 1);
    return column;
}

// The column of an output's polarity box.
QBoxLayout* ChannelPages::AddInvColumn(QBoxLayout* row, const char* name, int tag)
{
    QBoxLayout* inv = NewColumn(row);
    // The outputs share this click handler, and the tag says whose polarity box was clicked.
    inv->addWidget(CheckBox(name, tag, &ChannelPages::cbOut1InvClick));
    inv->addStretch();
    return inv;
}

QWidget* ChannelPages::BuildMainPage()
{
    const PageFrame page = NewPage(&window, "ipPanelOut1", QStringLiteral("L/R"));
    AddStrips(page.strips, Strips::MainOutput());
    AddInvColumn(page.strips, "cbOut1Inv", Flat::Out1);
    page.strips->addWidget(BuildCompColumn(Flat::Out1));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(Flat::Out1));
    return page.panel;
}

QWidget* ChannelPages::BuildCenterPage()
{
    const PageFrame page = NewPage(&window, "ipPanelOut2", QStringLiteral("Center"));
    // The check box goes under the fader in the strip's own column. Its name is fixed, so the
    // table should hold one row: a second would create another box with the same name.
    for (const StripRow& strip : Strips::CenterBalance()) {
        AddStrip(page.strips, strip)
            ->addWidget(CheckBox("cbCntMicBal", Flat::Out2, &ChannelPages::cbCntMicBalClick));
    }
    AddStrips(page.strips, Strips::CenterOutput());
    AddInvColumn(page.strips, "cbOut2Inv", Flat::Out2);
    page.strips->addWidget(BuildCompColumn(Flat::Out2));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(Flat::Out2));
    return page.panel;
}

QWidget* ChannelPages::BuildSubwooferPage()
{
    const PageFrame page = NewPage(&window, "ipPanelOut3", QStringLiteral("Woofer"));
    AddStrips(page.strips, Strips::WooferCuts());
    // As with the centre balance, the loop body uses a fixed group name and suits a table of one
    // row. The AGC pairs sit in that group below the level fader.
    for (const StripRow& strip : Strips::WooferLevel()) {
        QBoxLayout* level = AddStrip(page.strips, strip);
        QGroupBox* agc = Group(&window, "gbSubAgc");
        auto* agcRow = new QHBoxLayout(agc);
        for (const StripRow& agcStrip : Strips::WooferAgc())
            AddUpDownPair(agcRow, agcStrip);
        level->addWidget(agc);
    }
    AddStrips(page.strips, Strips::WooferOutput());
    AddInvColumn(page.strips, "cbOut3Inv", Flat::Out3);
    page.strips->addWidget(BuildCompColumn(Flat::Out3));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(Flat::Out3));
    return page.panel;
}

// Holds strips only, with no equaliser slot. Build hides the tab of this page.
QWidget* ChannelPages::BuildAuxPage()
{
    const PageFrame page = NewPage(&window, "ipPanelOut4", QStringLiteral("Aux"));
    AddStrips(page.strips, Strips::Aux());
    page.strips->addStretch();
    return page.panel;
}

QWidget* ChannelPages::BuildEffectPage()
{
    const PageFrame page = NewPage(&window, "ipPanelEffect", QStringLiteral("Echo & Reverb"));
    // Three groups side by side are wider than a small screen: they wrap.
    auto* groupsRow = new WrapLayout;
    // The stretch factor gives the wrapping layout the width of the row, which decides how many
    // groups fit side by side.
    page.strips->addLayout(groupsRow, 1);
    QGroupBox* process = Group(&window, "gbEffectFun");
    AddStrips(new QHBoxLayout(process), Strips::EffectProcess());
    groupsRow->addWidget(process);

    struct EffectGroup {
        const char* group;
        Rows<StripRow> strips;
        const char* inv;
        int invSlot;
    };
    // The slot numbers continue from the mic's 0, because all three boxes report to cbMicInvClick.
    const EffectGroup groups[] = {
        { "gbEchoFun", Strips::Echo(), "cbEchoInv", 1 },
        { "gbReverbFun", Strips::Reverb(), "cbRvbInv", 2 },
    };
    for (const EffectGroup& g : groups) {
        QGroupBox* group = Group(&window, g.group);
        auto* row = new QHBoxLayout(group);
        AddStrips(row, g.strips);
        row->addWidget(
            CheckBox(g.inv, g.invSlot, &ChannelPages::cbMicInvClick), 0, Qt::AlignBottom);
        groupsRow->addWidget(group);
    }

    // The stereo fader is carried but never shown.
    auto* stereo = new QWidget(&window);
    AddStrips(new QHBoxLayout(stereo), Strips::Stereo());
    page.strips->addWidget(Hidden(stereo));
    page.strips->addStretch();
    page.panel->layout()->addWidget(BuildEqSlot(Flat::Out5));
    return page.panel;
}
