// The refresh steps of a strip: its control moved with its signals blocked
// and its boxes written, so no change handler runs.

#include "editor/StringTable.h"
#include "ui/main/ChannelPages.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/TfmMainStrips.h"
#include "ui/main/UpDown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>

// A page's fader and its Gain-page copy show the same value.
void ChannelPages::ShowFaderRow(const StripRow& strip, std::uint32_t raw)
{
    // A damaged record may hold any number: the fader shows the nearest end.
    int value = static_cast<int>(std::min<std::uint32_t>(raw, INT_MAX));
    // The effect limit caps the level, also when the record holds a higher one.
    if (strip.control.scale == Scale::EffectLevel)
        value = std::min(value, static_cast<int>(unit->Limit(Channel::EffectLimit)));
    ShowFader(strip, value);
    if (const StripRow* copy = Strips::Partner(strip))
        ShowFader(*copy, value);
}

void ChannelPages::ShowFader(const StripRow& strip, int raw)
{
    auto* fader = Find<LMyTrackBar>(QLatin1String(strip.control.name));
    if (fader == nullptr)
        return;
    const Scale scale = strip.control.scale;
    {
        const QSignalBlocker quiet(fader);
        fader->setValue(RawToPosition(scale, raw));
    }
    ShowStripValue(strip, PositionToRaw(scale, fader->Position()));
}

void ChannelPages::ShowUpDown(const StripRow& strip, int raw)
{
    auto* upDown = Find<UpDown>(QLatin1String(strip.control.name));
    if (upDown == nullptr)
        return;
    const Scale scale = strip.control.scale;
    MoveUpDownQuietly(upDown, RawToPosition(scale, raw));
    ShowStripValue(strip, PositionToRaw(scale, upDown->Position()));
}

// The strip's box shows the value its control holds; a delay's second box
// the same in metres.
void ChannelPages::ShowStripValue(const StripRow& strip, int raw)
{
    if (strip.box != nullptr)
        SetBoxText(QLatin1String(strip.box), FormatValue(strip.control.scale, raw));
    if (strip.meter != nullptr)
        SetBoxText(QLatin1String(strip.meter), FormatDelayMetres(raw));
}

void ChannelPages::ShowCutType(const QString& listName, std::uint32_t type)
{
    auto* combo = Find<QComboBox>(listName);
    if (combo == nullptr)
        return;
    // The woofer's lists have no BYPASS item; a type off the list shows none.
    const int first = TagOf(combo) == Flat::Out3 ? 1 : 0;
    const int item = static_cast<int>(std::min<std::uint32_t>(type, 255)) - first;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(item < combo->count() ? item : -1);
}
