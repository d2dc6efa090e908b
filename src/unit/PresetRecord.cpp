/*
 * Builds the default preset and maps a flat channel index, or a polarity slot, to the member of
 * PresetRecord that holds the value. The const and non-const overloads of each public accessor
 * call the same template in the unnamed namespace. The pointers lead into the caller's record, so
 * they last no longer than it does and a write through one changes that record at once. Callers
 * test for nullptr unless they know that the channel has the value.
 */
#include "unit/PresetRecord.h"

#include "unit/ChannelIndex.h"

#include <initializer_list>

PresetName MakePresetName(std::string_view text)
{
    PresetName name;
    // The padding goes in before the text, so "KTV1" ends up as four letters and three spaces.
    name.fill(' ');
    for (std::size_t i = 0; i < name.size() && i < text.size(); ++i)
        name[i] = static_cast<std::uint8_t>(text[i]);
    return name;
}

namespace {

// Gives the bands flat gain (24 is 0 dB), type 0 and one shared q, taking the frequencies in
// order. Bands beyond the end of the list keep what they held.
template <std::size_t N>
void FillBands(
    std::array<Band, N>& bands, std::uint8_t q, std::initializer_list<std::uint16_t> freqs)
{
    std::size_t i = 0;
    for (std::uint16_t f : freqs) {
        // Surplus frequencies are dropped instead of written past the array.
        if (i >= N)
            break;
        bands[i++] = Band { 24, f, q, 0 };
    }
}

// Ratio index 7, attack 49 + 1 = 50 ms, release 499 + 1 = 500 ms, threshold (220 - 180) / 2 = 20
// dB.
constexpr Compressor kDefaultCompressor { 7, 49, 499, 220 };

// The accessors below are written once for both constness of the record.
template <class R> auto* GainOf(R& r, int flat)
{
    switch (flat) {
    case Flat::InA: return &r.inAGain;
    case Flat::InB: return &r.inBGain;
    case Flat::Out1: return &r.out1Gain;
    case Flat::Out2: return &r.out2Gain;
    case Flat::Out3: return &r.out3Gain;
    case Flat::Out5: return &r.effectLevel;
    // A function returning auto* needs one type from its returns, so the null is cast to the type
    // of the other cases, which includes const when R is const.
    default: return static_cast<decltype(&r.inAGain)>(nullptr);
    }
}

template <class R> auto* BandOf(R& r, int flat, int band)
{
    using Ptr = decltype(&r.inAPeq[0]);
    // Must come before the cast and the array access: a negative band would turn into a huge
    // index. Band 3 of Out1 fails here because its count is 3, and a channel with count 0 fails
    // for every band.
    if (band < 0 || band >= BandCount(flat))
        return static_cast<Ptr>(nullptr);
    const auto i = static_cast<std::size_t>(band);
    switch (flat) {
    case Flat::InA: return &r.inAPeq[i];
    case Flat::InB: return &r.inBPeq[i];
    case Flat::Out1: return &r.out1Peq[i];
    case Flat::Out2: return &r.out2Peq[i];
    case Flat::Out3: return &r.out3Peq[i];
    case Flat::Out5: return &r.out5Peq[i];
    default: return static_cast<Ptr>(nullptr);
    }
}

template <class R> auto* LowCutOf(R& r, int flat)
{
    switch (flat) {
    case Flat::InA: return &r.inALowCut;
    case Flat::InB: return &r.inBLowCut;
    case Flat::Out3: return &r.out3LowCut;
    default: return static_cast<decltype(&r.inALowCut)>(nullptr);
    }
}

template <class R> auto* HighCutOf(R& r, int flat)
{
    switch (flat) {
    case Flat::Out3: return &r.out3HighCut;
    case Flat::Out5: return &r.out5HighCut;
    default: return static_cast<decltype(&r.out3HighCut)>(nullptr);
    }
}

template <class R> auto* LimitOf(R& r, int flat)
{
    // Out1 to Out3 have no entry; their limiting is part of the Compressor that CompressorOf
    // finds.
    switch (flat) {
    case Flat::InA: return &r.inALimit;
    case Flat::InB: return &r.inBLimit;
    case Flat::Out5: return &r.out5Limit;
    default: return static_cast<decltype(&r.inALimit)>(nullptr);
    }
}

template <class R> auto* CompressorOf(R& r, int flat)
{
    switch (flat) {
    case Flat::Out1: return &r.out1Comp;
    case Flat::Out2: return &r.out2Comp;
    case Flat::Out3: return &r.out3Comp;
    default: return static_cast<decltype(&r.out1Comp)>(nullptr);
    }
}

template <class R> auto* BalanceOf(R& r, int flat)
{
    switch (flat) {
    case Flat::Out1: return &r.out1Balance;
    case Flat::Out2: return &r.out2Balance;
    case Flat::Out3: return &r.out3Balance;
    default: return static_cast<decltype(&r.out1Balance)>(nullptr);
    }
}

template <class R> auto* DelayOf(R& r, int flat)
{
    // Units differ by case: the echo delay is in ms, the output delays in 48 kHz samples, where
    // 480 is 10 ms.
    switch (flat) {
    case Flat::InA: return &r.echoDelay;
    case Flat::Out2: return &r.out2Delay;
    case Flat::Out3: return &r.out3Delay;
    case Flat::Out1Left: return &r.out1LeftDelay;
    case Flat::Out1Right: return &r.out1RightDelay;
    default: return static_cast<decltype(&r.echoDelay)>(nullptr);
    }
}

// Takes a slot, not a channel index, though both are plain ints: 0 to 2 are microphone, echo and
// reverb, 3 to 5 are Out1 to Out3.
template <class R> auto* PolarityOf(R& r, int slot)
{
    switch (slot) {
    case 0: return &r.polarity0;
    case 1: return &r.polarity1;
    case 2: return &r.polarity2;
    case 3: return &r.polarity3;
    case 4: return &r.polarity4;
    case 5: return &r.polarity5;
    default: return static_cast<decltype(&r.polarity0)>(nullptr);
    }
}

} // namespace

// Members not set here keep their initialisers, so the output delays, the AGC and the device-only
// values start at 0.
PresetRecord DefaultPreset()
{
    PresetRecord r;
    r.name = MakePresetName("KTV1");
    r.polarity0 = 1;
    r.fbt = 1;
    // The order is type, then frequency index.
    r.inALowCut = { 10, 31 };
    r.inAGain = 0;
    // Nine frequencies for nine bands; a shorter list would leave the last bands at frequency
    // index 0.
    FillBands(r.inAPeq, 22, { 48, 80, 110, 130, 160, 188, 213, 250, 278 });
    FillBands(r.out5Peq, 10, { 40, 80, 160, 213, 270 });
    r.inALimit = 114;
    r.out5Limit = 100;
    r.echoDelay = 198;
    r.echoRepeat = 48;
    r.echoLevel = 50;
    r.echoDouble = 10;
    r.rvbPreDelay = 60;
    r.rvbTime = 50;
    r.rvbLevel = 20;
    r.rvbExciter = 40;
    r.out5HighCut = { 2, 260 };
    r.effectLevel = 50;
    r.inBLowCut = { 0, 0 };
    r.inBGain = 0;
    FillBands(r.inBPeq, 22, { 61, 122, 170, 213, 278 });
    r.inBLimit = 114;
    // Balance is shown as raw - 100, so 100 is the centre.
    r.out1Balance = 100;
    r.out2Balance = 100;
    FillBands(r.out1Peq, 10, { 61, 160, 260 });
    FillBands(r.out2Peq, 10, { 61, 160, 260 });
    r.out1Gain = 90;
    r.out2Gain = 90;
    r.out3Gain = 90;
    r.out1Comp = kDefaultCompressor;
    r.out2Comp = kDefaultCompressor;
    r.out3Comp = kDefaultCompressor;
    r.centerMicEffect = 1;
    FillBands(r.out3Peq, 32, { 19, 41, 61 });
    r.out3LowCut = { 10, 0 };
    r.out3HighCut = { 10, 71 };
    return r;
}

// Returns the constants that size the record's arrays. BandOf relies on this match: a count larger
// than its array would let it return a pointer past the end.
int BandCount(int flat)
{
    switch (flat) {
    case Flat::InA: return static_cast<int>(kInABands);
    case Flat::InB: return static_cast<int>(kInBBands);
    case Flat::Out1:
    case Flat::Out2:
    case Flat::Out3: return static_cast<int>(kOutBands);
    case Flat::Out5: return static_cast<int>(kOut5Bands);
    default: return 0;
    }
}

std::uint8_t* GainField(PresetRecord& r, int flat)
{
    return GainOf(r, flat);
}
const std::uint8_t* GainField(const PresetRecord& r, int flat)
{
    // R is deduced as const PresetRecord here, which makes the result a pointer to const.
    return GainOf(r, flat);
}
Band* BandField(PresetRecord& r, int flat, int band)
{
    return BandOf(r, flat, band);
}
const Band* BandField(const PresetRecord& r, int flat, int band)
{
    return BandOf(r, flat, band);
}
// The type member has 32 bits, but the image and the filter commands carry its low byte, so 256
// would go out as 0.
CutFilter* LowCutField(PresetRecord& r, int flat)
{
    return LowCutOf(r, flat);
}
const CutFilter* LowCutField(const PresetRecord& r, int flat)
{
    return LowCutOf(r, flat);
}
CutFilter* HighCutField(PresetRecord& r, int flat)
{
    return HighCutOf(r, flat);
}
const CutFilter* HighCutField(const PresetRecord& r, int flat)
{
    return HighCutOf(r, flat);
}
std::uint8_t* LimitField(PresetRecord& r, int flat)
{
    return LimitOf(r, flat);
}
const std::uint8_t* LimitField(const PresetRecord& r, int flat)
{
    return LimitOf(r, flat);
}
Compressor* CompressorField(PresetRecord& r, int flat)
{
    return CompressorOf(r, flat);
}
const Compressor* CompressorField(const PresetRecord& r, int flat)
{
    return CompressorOf(r, flat);
}
std::uint8_t* BalanceField(PresetRecord& r, int flat)
{
    return BalanceOf(r, flat);
}
const std::uint8_t* BalanceField(const PresetRecord& r, int flat)
{
    return BalanceOf(r, flat);
}
// Only the low 16 bits of a delay reach the image and the commands: 65536 would go out as 0.
std::uint32_t* DelayField(PresetRecord& r, int flat)
{
    return DelayOf(r, flat);
}
const std::uint32_t* DelayField(const PresetRecord& r, int flat)
{
    return DelayOf(r, flat);
}
std::uint8_t* PolarityField(PresetRecord& r, int slot)
{
    return PolarityOf(r, slot);
}
const std::uint8_t* PolarityField(const PresetRecord& r, int slot)
{
    return PolarityOf(r, slot);
}
