#include "editor/PresetCurves.h"

#include "eq/ChannelCurves.h"

bool HasResponsePlot(int channelTag)
{
    return channelTag >= 0 && channelTag <= 6 && channelTag != 5;
}

std::vector<PeqBandRaw> BandsOf(const PresetRecord& record, int channelTag)
{
    std::vector<PeqBandRaw> bands;
    for (int i = 0; i < BandCount(channelTag); ++i) {
        const Band* band = BandField(record, channelTag, i);
        if (!band)
            break;
        PeqBandRaw raw;
        raw.gainIndex = band->gain;
        raw.freqIndex = band->freq;
        raw.qIndex = band->q;
        raw.type = band->type;
        bands.push_back(raw);
    }
    return bands;
}

void RefreshChannelPlot(Plot& plot, int channelTag, const PresetRecord& record)
{
    RefreshPeqCurves(plot, channelTag, BandsOf(record, channelTag));
    if (const CutFilter* cut = LowCutField(record, channelTag))
        RefreshLowCut(plot, channelTag, CutFilterRaw { cut->type, cut->freq });
    // The effect return's high cut is the reverb's, set on the mic page and
    // not part of the return's curve; only the woofer draws one.
    const CutFilter* highCut = channelTag == 4 ? HighCutField(record, channelTag) : nullptr;
    if (const CutFilter* cut = highCut)
        RefreshHighCut(plot, channelTag, CutFilterRaw { cut->type, cut->freq });
}
