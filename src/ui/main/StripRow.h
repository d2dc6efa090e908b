#pragma once

// The rows the channel pages are built from and refreshed from. A strip is
// one column of a page: its caption, a fader or an up/down, and the value
// box; the row holds each part's form name, the control's tag and scale and
// the record field the refresh shows in it. Handlers take their boxes and
// tags from here, never from names of their own.

#include "editor/ValueScales.h"
#include "eq/Plot.h"

#include <cstddef>
#include <optional>

class ChannelPages;
class LMyTrackBar;
class UpDown;
class QComboBox;

using FaderHandler = void (ChannelPages::*)(LMyTrackBar*);
using UpDownHandler = std::optional<int> (ChannelPages::*)(UpDown&, int);
using ListHandler = void (ChannelPages::*)(QComboBox*);

// A fader (change set) or an up/down (changing set).
struct ControlRow {
    const char* name = nullptr;
    Scale scale = Scale::ChannelGain;
    int tag = 0;
    // The PresetFields() key the refresh shows; null where the record holds
    // no such value (the control then shows 0).
    const char* field = nullptr;
    // Its place in the refresh; 0 when it has none of its own (a Gain-page
    // copy of a level is shown with its page's fader).
    int step = 0;
    FaderHandler change = nullptr;
    UpDownHandler changing = nullptr;
    int startRaw = 0; // a fader's position before the first refresh
    bool holds = false; // delay-type: keys and mouse hold the sending back
};

// The filter type list of a cut strip, in its group under the boxes; the
// refresh shows it right after its fader.
struct TypeListRow {
    const char* group = nullptr;
    const char* name = nullptr;
    const char* field = nullptr;
    ListHandler change = nullptr;
    CutSide side = CutSide::LowCut; // the cut the strip sets
};

struct StripRow {
    const char* caption = nullptr; // label above; null for none
    const char* captionText = nullptr; // where no caption entry names it
    ControlRow control;
    // Below the fader, or beside the up/down; an entry box where the name
    // has an entry row.
    const char* box = nullptr;
    const char* meter = nullptr; // delays: the same value in metres
    const char* musicEnd = nullptr; // balances: the labels at both ends
    const char* micEnd = nullptr;
    TypeListRow typeList;
};

// A column of the Gain page: the copy of a page's level and, for the inputs
// and the effect, the copy of its limit.
struct GainColumn {
    StripRow level;
    StripRow limit;
    bool shown;
};

// A table of rows, as the tables hand them out.
template <class Row> struct Rows {
    const Row* first;
    std::size_t count;
    const Row* begin() const { return first; }
    const Row* end() const { return first + count; }
};

// What the refresh does with a control. Each is written with its signals
// blocked, so no change handler runs: the refresh stores and sends nothing.
enum class Shows {
    Fader, // moved; its box (and a Gain-page copy) show the value
    CutFader, // moved; its box shows the frequency
    UpDown, // moved; its box shows the value
    Check,
    Choice, // a radio group
    CutType, // the item of a cut strip's type list
    PeqGroup,
    Caption, // its caption put back
    PresetNumber,
    PresetName,
    Mute,
    MenuTick,
};

// One step of the refresh.
struct ShownRow {
    Shows shows;
    const char* name;
    const char* field; // as in ControlRow
    int step;
    int tag = 0; // PEQ groups: the channel tag; captions: the text id
    const StripRow* strip = nullptr; // faders and up/downs: their strip
};
