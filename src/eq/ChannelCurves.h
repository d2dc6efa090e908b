#pragma once

#include "eq/Plot.h"

#include <cstdint>
#include <vector>

// A PEQ band as the working set holds it. Bypass lives only in the editor.
struct PeqBandRaw {
    int gainIndex = 24; // 2 * dB + 24
    int freqIndex = 170;
    int qIndex = 20;
    int type = 0; // 0 Peak .. 4 High Cut
    bool bypass = false;
};

// A low cut or high cut as the working set holds it.
struct CutFilterRaw {
    std::uint32_t type = 0; // 0 BYPASS .. 10
    std::uint32_t freqIndex = 0;
};

constexpr int kPeqTypeCount = 5;

// The values a band's editor row shows for the raw band; out-of-range raw
// values are limited as the row's controls limit them.
double BandFrequency(int freqIndex);
double BandGain(int gainIndex);
double BandQ(int qIndex);
// Types outside the list draw nothing, like an empty type selection.
SectionKind BandKind(int type);

// One band's curve and marker; the marker stays at the band's gain when the
// band is bypassed. The total is left to the caller.
void SetBandCurve(
    Plot& plot, int row, double gain, double frequency, double q, int type, bool bypass);

// Rows beyond the nine band slots are ignored. Each ends with the total.
void RefreshPeqCurves(Plot& plot, int channelTag, const std::vector<PeqBandRaw>& bands);
void RefreshLowCut(Plot& plot, int channelTag, const CutFilterRaw& lowCut);
void RefreshHighCut(Plot& plot, int channelTag, const CutFilterRaw& highCut);
