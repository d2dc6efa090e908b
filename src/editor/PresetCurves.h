#pragma once

// Rebuilds a page's response from a preset, the same way the screen refresh
// does, so the window and the command line draw one curve.

#include "eq/ChannelCurves.h"
#include "eq/Plot.h"
#include "unit/PresetRecord.h"

#include <vector>

// The page channels with a response plot: 0 mic, 1 music, 2 L/R, 3 center,
// 4 woofer, 6 effect return (5, the aux output, has none).
bool HasResponsePlot(int channelTag);

std::vector<PeqBandRaw> BandsOf(const PresetRecord& record, int channelTag);

// Bands, then the low cut (mic, music, woofer) and high cut (woofer), as the
// pages draw them; ends with the channel's total.
void RefreshChannelPlot(Plot& plot, int channelTag, const PresetRecord& record);
