#pragma once

#include <QString>

#include <array>
#include <optional>

// One sample at 48 kHz, the processor's delay step.
constexpr double MsPerDelayStep = 0.020833333333333332;
constexpr float SpeedOfSound = 344.0f; // m/s
constexpr double MetresPerDelayStep
    = static_cast<double>(SpeedOfSound) * 0.020833333333333333 * 0.001;

// Compressor ratio of each ratio index; index 15 is the limiter.
extern const std::array<double, 16> RatioTable;
extern const std::array<const char*, 16> RatioTexts;
constexpr int kRatioLimitIndex = 15;

// Unit suffixes a user may type after a time or a level.
extern const std::array<const char*, 4> MsSuffixes;
extern const std::array<const char*, 4> DbSuffixes;

// Every family of controls that shows one raw parameter. Faders and up/downs
// of a family share the position range, the raw mapping and the text.
enum class Scale {
    ChannelGain, // tbInAGain, tbInBGain (+ Backup copies)
    OutputGain, // tbOut1Gain .. tbOut4Gain (+ Backup copies)
    PreGain, // tbInBDvdGain, tbInBBgmGain
    InputLimit, // udInALimit, udInBLimit (+ Backup copies)
    OutputDelay, // tbOut1LDelay, tbOut1RDelay, tbOut2Delay .. tbOut4Delay; raw in samples
    EchoDelay, // tbInAEchoDelay
    EchoRepeat, // tbInAEchoRepeat, tbInAEchoDouble
    EchoLevel, // tbInAEchoLevel
    ReverbLevel, // tbInARvbGain
    ReverbPreDelay, // tbInARvbPreDelay
    ReverbTime, // tbInARvbTime
    Exciter, // tbInARvbExciter
    EffectLevel, // tbInAEffect, tbInAEffectBackup
    EffectLimit, // udInAEffectLimit (+ Backup copy)
    Balance, // tbOut1Bal .. tbOut4Bal
    LowCutFreq, // tbInAHpFreq, tbInBHpFreq
    WooferLowCutFreq, // tbOut3HpFreq
    WooferHighCutFreq, // tbOut3LpFreq
    ReverbHighCut, // tbInARvbHighCut
    Threshold, // tbOut1Limit .. tbOut3Limit
    Attack, // udOut1Attack .. udOut3Attack
    Release, // udOut1Release .. udOut3Release
    Ratio, // udOut1Ratio .. udOut3Ratio
    Agc, // udOut3Agc
};

struct ScaleRange {
    int min;
    int max;
};

// Control position range (fader or up/down) and the raw range it covers.
ScaleRange PositionRange(Scale scale);
ScaleRange RawRange(Scale scale);

// Control position <-> raw value. Both limit their result to the scale, so a
// damaged working set cannot push a control off its end nor a stray position
// wrap a stored byte.
int PositionToRaw(Scale scale, int position);
int RawToPosition(Scale scale, int raw);

// Raw value in the unit it is shown in: dB, ms, Hz, ratio, balance offset,
// or the plain number for levels and reverb time.
double RawToUnits(Scale scale, int raw);
// The raw value whose units are nearest to value (frequencies by the
// frequency scale's own rounding, ratios as a typed ratio), limited to the
// raw range. NaN gives the bottom of the range.
int UnitsToRaw(Scale scale, double value);

// The text the family's box shows for a raw value. OutputDelay gives the
// milliseconds text; FormatDelayMetres gives the second box.
QString FormatValue(Scale scale, int raw);

// Shortest exact decimal: no exponent, no trailing zeros (12, -0.5).
QString ShortestDecimal(double value);

// Gain byte (channel, output, music source, input limit): 90 is 0 dB,
// 0.5 dB steps from 30 up, 1 dB steps below.
double GainToDb(int raw);

QString FormatGain(int raw); // "  +12dB", "  -0.5dB"
QString FormatPreGain(int raw); // "  0dB", "  -30dB"
QString FormatInputLimit(int raw); // "12.0dB", " 0.0dB", "-31.0dB"
QString FormatThreshold(int raw); // " +20.0dB", "  +0.0dB"; raw 180 is 0 dB
QString FormatDelayMs(int raw); // "100.000 ms"; raw in samples
QString FormatDelayMetres(int raw); // "34.400 M"
QString FormatEchoDelay(int raw); // " 250 ms"; also the reverb pre-delay
QString FormatPercent(int raw); // "  48%"; echo repeat and double
QString FormatLevel(int raw); // "    30"; echo level, reverb level, exciter
QString FormatReverbTime(int raw); // "  10ms"; raw 0 shows " 0.1ms"
QString FormatEffectLevel(int raw); // "      70"
QString FormatEffectLimit(int raw); // "    24"
QString FormatCutFreq(int index); // "1.00KHz", " 19.7Hz"
QString FormatReverbHighCut(int index); // "5.40K"
QString FormatBalance(int raw); // "   -050", "   +000"; raw 100 is the centre
QString FormatTimeMs(int raw); // "  1ms", "999ms"; raw 0 is 1 ms
QString FormatRatio(int index); // "1:3.0", "Limit"
QString FormatAgc(int raw); // "  +0.0dB", " -30.0dB"; raw 0..60 is 0..-30 dB

// What a user typed into a fader's box: the raw value it stands for, or why
// it stands for none. A value beyond the fader's ends stands for none and
// sets outOfRange (the caller names the range); other refusals say why in
// problem.
struct TypedFaderValue {
    std::optional<int> raw;
    bool outOfRange = false;
    QString problem;
};

// The range of a scale in its boxes' own texts, low end first
// ("-60dB", "+12dB").
struct RangeTexts {
    QString low;
    QString high;
};
RangeTexts ScaleRangeTexts(Scale scale);

// Gains, delays and levels take typed values; the other boxes only show.
bool TakesTypedValue(Scale scale);

// Gains in dB ("-20", "-20dB", "+6"); delays in ms ("12.5 ms"), and output
// delays in metres ("4.3 m", or a plain number when inMetres); levels as
// plain numbers, percentages with or without "%".
TypedFaderValue ParseTypedFaderValue(Scale scale, const QString& text, bool inMetres = false);
