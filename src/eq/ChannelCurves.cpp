/*
 * Turns the raw indices of bands and cuts into gains, frequencies and Q, and hands them to the
 * plot. Each raw value is limited first or, for a type outside its list, drawn flat. The Refresh
 * functions write the slots and then redraw the total once, so a caller of SetBandCurve alone must
 * draw the total itself.
 */
#include "eq/ChannelCurves.h"

#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGainIndexMin = 0;
constexpr int kGainIndexMax = 48;
constexpr int kGainIndexZero = 24;

// A damaged working set may hold any 32-bit index; past 24 kHz the section
// maths breaks down, so the cut sits at the end of the scale instead.
int CutFreqIndex(std::uint32_t freqIndex)
{
    return static_cast<int>(std::min<std::uint32_t>(freqIndex, kFreqIndexMax));
}

int CutType(std::uint32_t type)
{
    // Out-of-list types are laid out as BYPASS by the calculator.
    return type < static_cast<std::uint32_t>(kCutTypeCount) ? static_cast<int>(type) : -1;
}

void RefreshCut(Plot& plot, int channelTag, CutSide side, const CutFilterRaw& cut)
{
    // SetCutFilter updates the slots and the marker only, so the total must follow it.
    plot.SetCutFilter(side, CutType(cut.type), IndexToFreq(CutFreqIndex(cut.freqIndex)));
    plot.DrawTotal(channelTag);
}

} // namespace

double BandFrequency(int freqIndex)
{
    // Thirty steps make an octave: index 200 gives p = 30 and 2000 Hz, index 140 gives 500 Hz.
    const int p = std::clamp(freqIndex, kFreqIndexMin, kFreqIndexMax) - kFreqIndex1k;
    return 1000.0 * std::pow(2.0, p / 30.0);
}

double BandGain(int gainIndex)
{
    return (std::clamp(gainIndex, kGainIndexMin, kGainIndexMax) - kGainIndexZero) / 2.0;
}

double BandQ(int qIndex)
{
    return QTable[static_cast<std::size_t>(std::clamp(qIndex, 0, int(QTable.size()) - 1))];
}

SectionKind BandKind(int type)
{
    if (type < 0 || type >= kPeqTypeCount)
        return SectionKind::Flat;
    // Needs SectionKind to list the band kinds in type order from value 1.
    return static_cast<SectionKind>(type + 1);
}

void SetBandCurve(
    Plot& plot, int row, double gain, double frequency, double q, int type, bool bypass)
{
    if (bypass)
        plot.SetSlot(row, 0.0, frequency, q, SectionKind::Flat);
    else
        plot.SetSlot(row, gain, frequency, q, BandKind(type));
    // Comes after SetSlot because the marker's column is worked out from the frequency stored in
    // the slot.
    plot.DrawSlotMarker(row, gain, MarkerShape::Square);
}

void RefreshPeqCurves(Plot& plot, int channelTag, const std::vector<PeqBandRaw>& bands)
{
    const int rows = std::min(static_cast<int>(bands.size()), kBandSlots);
    for (int row = 0; row < rows; ++row) {
        const PeqBandRaw& band = bands[static_cast<std::size_t>(row)];
        SetBandCurve(plot, row, BandGain(band.gainIndex), BandFrequency(band.freqIndex),
            BandQ(band.qIndex), band.type, band.bypass);
    }
    plot.DrawTotal(channelTag);
}

void RefreshLowCut(Plot& plot, int channelTag, const CutFilterRaw& lowCut)
{
    RefreshCut(plot, channelTag, CutSide::LowCut, lowCut);
}

void RefreshHighCut(Plot& plot, int channelTag, const CutFilterRaw& highCut)
{
    RefreshCut(plot, channelTag, CutSide::HighCut, highCut);
}
