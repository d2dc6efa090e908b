#include "eq/DragEdit.h"

#include "eq/FreqScale.h"
#include "eq/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMicTag = 0;
constexpr int kMusicTag = 1;
// Anything below this came off the bottom of the scale.
constexpr double kDragFreqFloorHz = 19.6;

bool Hits(const MarkerTarget& marker, int column, double mouseGain, bool anyHeight)
{
    if (std::abs(column - marker.x) >= kMarkerHitPixels)
        return false;
    return anyHeight || std::fabs(marker.gain - mouseGain) < kMarkerHitDb;
}

} // namespace

bool HasLowCut(int channelTag)
{
    return channelTag == kMicTag || channelTag == kMusicTag || channelTag == kWooferTag;
}

bool HasHighCut(int channelTag)
{
    return channelTag == kWooferTag;
}

std::vector<int> EditableSlots(int channelTag, int bandCount)
{
    std::vector<int> editable;
    for (int slot = 0; slot < std::min(bandCount, kBandSlots); ++slot)
        editable.push_back(slot);
    if (HasLowCut(channelTag))
        editable.push_back(kLowCutMarkerSlot);
    if (HasHighCut(channelTag))
        editable.push_back(kHighCutMarkerSlot);
    return editable;
}

int FindGrabbedSlot(const std::vector<MarkerTarget>& markers, int column, double mouseGain)
{
    int grabbed = -1;
    for (const MarkerTarget& marker : markers) {
        if ((grabbed == -1 || marker.slot < grabbed)
            && Hits(marker, column, mouseGain, !marker.band))
            grabbed = marker.slot;
    }
    return grabbed;
}

// The same window as a press, at any pixel density: the crosshair shows
// exactly where a press would grab. A narrower hover window would leave
// pixels where a press grabs a marker the cursor never pointed out.
int FindHoveredSlot(const std::vector<MarkerTarget>& markers, int column, double mouseGain)
{
    int hovered = -1;
    for (const MarkerTarget& marker : markers) {
        if (marker.slot > hovered && Hits(marker, column, mouseGain, false))
            hovered = marker.slot;
    }
    return hovered;
}

double DragFrequency(const PlotGeometry& geometry, int column)
{
    const double x = geometry.PlotX(column);
    const double frequency = std::pow(kNyquist, x / kGridPoints);
    const double snapped = IndexToFreq(FreqToIndex(frequency));
    if (!(snapped >= kDragFreqFloorHz))
        return kDragFreqBottomHz;
    return std::min(snapped, kDragFreqTopHz);
}

// The nearest whole dB to the row. Cutting the row toward zero and taking
// one dB more for a band that is below 0 dB would make the gain depend on
// the band's last gain: a band at -3 dB dragged only sideways could drop to
// -4 dB, and the same pixel would give two gains either side of 0 dB.
int DragGain(const PlotGeometry& geometry, int row)
{
    const double gain = geometry.PlotY(row);
    if (std::isnan(gain))
        return 0;
    const double limited = std::clamp(gain, double(-kDragGainLimit), double(kDragGainLimit));
    return static_cast<int>(std::lround(limited));
}
