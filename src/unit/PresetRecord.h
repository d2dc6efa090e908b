#pragma once

// One complete preset as raw processor values, the table that describes it
// field by field, and its 215-byte image.

#include "link/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kPresetNameSize = 7;
constexpr std::size_t kPresetImageSize = 215;

// Seven bytes, padded with spaces, not terminated.
using PresetName = std::array<std::uint8_t, kPresetNameSize>;
using PresetImage = std::array<std::uint8_t, kPresetImageSize>;

// Pads with spaces or cuts to seven bytes.
PresetName MakePresetName(std::string_view text);

// One PEQ band. The bypass state is never stored.
struct Band {
    std::uint8_t gain = 24; // 2 * dB + 24
    std::uint16_t freq = 0; // frequency index 0..300
    std::uint8_t q = 0; // Q index 0..100
    std::uint8_t type = 0; // 0 = Peak
};

// A low-cut or high-cut filter.
struct CutFilter {
    std::uint32_t type = 0; // 0 = BYPASS where the channel allows it
    std::uint32_t freq = 0; // frequency index
};

// Output limiter/compressor of Out1, Out2, Out3.
struct Compressor {
    std::uint8_t ratio = 0; // index 0..15
    std::uint8_t attack = 0; // 0..199, shown as +1 ms
    std::uint16_t release = 0; // 0..998, shown as +1 ms
    std::uint8_t threshold = 0; // 100..220, 180 is 0 dB
};

constexpr std::size_t kInABands = 9;
constexpr std::size_t kInBBands = 5;
constexpr std::size_t kOut5Bands = 5;
constexpr std::size_t kOutBands = 3; // Out1, Out2, Out3

// The working parameter set. Members follow the image order; the last five
// are device-only (in the processor's block, not in the image).
struct PresetRecord {
    std::uint8_t reserved = 0;
    PresetName name {};
    std::uint8_t polarity0 = 0; // microphone
    std::uint8_t fbt = 0;
    CutFilter inALowCut;
    std::uint8_t inAGain = 0;
    std::array<Band, kInABands> inAPeq {};
    std::array<Band, kOut5Bands> out5Peq {};
    std::uint8_t inALimit = 0;
    std::uint8_t out5Limit = 0;
    std::uint32_t echoDelay = 0; // ms
    std::uint8_t echoRepeat = 0;
    std::uint8_t echoLevel = 0;
    std::uint8_t echoDouble = 0;
    std::uint8_t polarity1 = 0; // echo
    std::uint8_t rvbPreDelay = 0;
    std::uint8_t rvbTime = 0;
    std::uint8_t rvbLevel = 0;
    std::uint8_t rvbExciter = 0;
    std::uint8_t polarity2 = 0; // reverb
    CutFilter out5HighCut; // reverb high cut
    std::uint8_t effectLevel = 0;
    CutFilter inBLowCut;
    std::uint8_t inBGain = 0;
    std::array<Band, kInBBands> inBPeq {};
    std::uint8_t inBLimit = 0;
    std::uint8_t out1Balance = 0;
    std::array<Band, kOutBands> out1Peq {};
    std::uint8_t out1Gain = 0;
    std::uint32_t out1LeftDelay = 0; // 48 kHz samples
    std::uint32_t out1RightDelay = 0;
    std::uint8_t polarity3 = 0; // Out1
    Compressor out1Comp;
    std::uint8_t out2Balance = 0;
    std::uint8_t centerMicEffect = 0;
    std::array<Band, kOutBands> out2Peq {};
    std::uint8_t out2Gain = 0;
    std::uint32_t out2Delay = 0;
    std::uint8_t polarity4 = 0; // Out2
    Compressor out2Comp;
    std::array<Band, kOutBands> out3Peq {};
    CutFilter out3LowCut;
    CutFilter out3HighCut;
    std::uint8_t out3Agc = 0;
    std::uint8_t out3Gain = 0;
    std::uint8_t out3Balance = 0;
    std::uint32_t out3Delay = 0;
    std::uint8_t polarity5 = 0; // Out3
    Compressor out3Comp;
    // Device-only.
    std::uint8_t inSelect = 0; // 0 AUTO, 1 DVD, 2 BGM
    std::uint8_t mute = 0;
    std::uint8_t preGain0 = 0; // DVD
    std::uint8_t preGain1 = 0; // BGM
    std::uint8_t paramBackup = 0;
};

// The built-in default preset ("KTV1").
PresetRecord DefaultPreset();

// Where a per-channel value lives, by flat channel index (ChannelIndex::Flat).
// nullptr where the channel has no such value (Out4, or a band beyond the
// channel's count); the processor still gets such values, the record does not.
std::uint8_t* GainField(PresetRecord& r, int flat); // flat 6 is the effect level
const std::uint8_t* GainField(const PresetRecord& r, int flat);
Band* BandField(PresetRecord& r, int flat, int band);
const Band* BandField(const PresetRecord& r, int flat, int band);
CutFilter* LowCutField(PresetRecord& r, int flat);
const CutFilter* LowCutField(const PresetRecord& r, int flat);
CutFilter* HighCutField(PresetRecord& r, int flat);
const CutFilter* HighCutField(const PresetRecord& r, int flat);
std::uint8_t* LimitField(PresetRecord& r, int flat);
const std::uint8_t* LimitField(const PresetRecord& r, int flat);
Compressor* CompressorField(PresetRecord& r, int flat);
const Compressor* CompressorField(const PresetRecord& r, int flat);
std::uint8_t* BalanceField(PresetRecord& r, int flat);
const std::uint8_t* BalanceField(const PresetRecord& r, int flat);
std::uint32_t* DelayField(PresetRecord& r, int flat); // flat 0 is the echo delay
const std::uint32_t* DelayField(const PresetRecord& r, int flat);
std::uint8_t* PolarityField(PresetRecord& r, int slot); // slots 0..5
const std::uint8_t* PolarityField(const PresetRecord& r, int slot);
// PEQ bands of a channel: 9, 5, 3, 3, 3, 0 (Out4), 5; 0 for any other index.
int BandCount(int flat);

// How a raw value is shown; one per display rule of the editor's scales.
enum class FieldScale {
    Name, // seven characters
    Gain, // channel and output gains: GainToDb, "+12dB"
    PreGain, // DVD/BGM source gains: GainToDb without plus sign
    InputLimit, // InA/InB limits: GainToDb, "%4.1fdB"
    EffectLimit, // "  %4d"
    EffectLevel, // "%8.0f"
    Level, // echo level, reverb level, exciter: "%6.0f"
    Percent, // echo repeat and double: "%4.0f%"
    Milliseconds, // echo delay, reverb pre-delay: "%4.0f ms"
    ReverbTime, // "%4.0fms", 0 shows 0.1ms
    Delay, // output delays in 1/48 ms steps, shown in ms and metres
    Balance, // raw - 100
    CutFreq, // low cuts, woofer high cut: frequency index, Hz/KHz
    ReverbCut, // reverb high cut: frequency index, "K" form
    CutType, // filter family and slope number, 0 = BYPASS
    PeqGain, // (index - 24) / 2 dB
    PeqFreq, // frequency index
    PeqQ, // Q table index
    PeqType, // PEQ type list index
    Threshold, // (raw - 180) / 2 dB
    TimeMs, // attack and release: raw + 1 ms
    Ratio, // ratio table index, 15 = Limit
    Agc, // raw / 2 dB
    OnOff, // polarity, mic effect, mute, backup: non-zero is on
    Fbt, // 0 Normal, 1..6 Level n
    InputSelect, // 0 AUTO, 1 DVD, 2 BGM
};

// One value of the record. Offsets are -1 where the value is not in that form.
struct FieldInfo {
    std::string key; // command-line name, e.g. "mic.peq1.freq"
    int imageOffset; // in the PresetImage; -1 for the device-only fields
    int blockOffset; // in the DeviceBlock (imageOffset + 1 for image fields)
    int width; // bytes in image and block: 1, 2 (big-endian), 7 for the name
    FieldScale scale;
    std::uint32_t minRaw; // range the editor's controls produce
    std::uint32_t maxRaw;
    // Raw value access; the name reads as 0 and ignores writes (use record.name).
    std::function<std::uint32_t(const PresetRecord&)> get;
    std::function<void(PresetRecord&, std::uint32_t)> set;
};

// Every value of the record, in image order, device-only fields last.
const std::vector<FieldInfo>& PresetFields();
// nullptr for an unknown key.
const FieldInfo* FindField(std::string_view key);
// The field a one-byte parameter command stores its value in, as its catalogue
// row names it; nullptr for a code whose row names none.
const FieldInfo* CommandField(std::uint8_t code);

// Positions in PresetFields() of the values that differ between a and b;
// the name (position 0) counts when its bytes differ. Empty for equal sets.
std::vector<std::size_t> ChangedFields(const PresetRecord& a, const PresetRecord& b);
// The keys (as `show` prints them) of the values where a room's running
// preset differs from house, the preset it should be running, in table
// order; empty when it runs its house preset. Only the fields of a preset
// file count: the source select, mute, source gains and backup switch are
// the room's own and no preset file holds them.
std::vector<std::string> DriftFields(const PresetRecord& running, const PresetRecord& house);

// The 215-byte image: 16-bit values high byte first, cut-filter types as
// their low byte, frequency indexes and delays as their low 16 bits.
PresetImage ToPresetImage(const PresetRecord& record);
// Reads an image into the image fields of record; the reserved byte and the
// device-only fields keep their values. False (record untouched) when fewer
// than 215 bytes are given; bytes beyond 215 are ignored.
bool ReadPresetImage(const std::uint8_t* data, std::size_t size, PresetRecord& record);
bool ReadPresetImage(const ByteVector& bytes, PresetRecord& record);
