/*
 * Checks the conversions behind the editor's value controls: control position to raw value, raw
 * value to displayed text or physical unit, and back. Example rows sit in tables that a loop runs
 * through, with a trace or label naming the row that failed. The round-trip tests walk complete
 * ranges scale by scale, while worked examples pin direction, zero point and spacing, which a
 * round trip alone would not notice. The last test covers typed text, where a value beyond the
 * ends is refused instead of limited.
 */
#include "editor/ValueScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The round-trip tests loop over this list, so a scale missing here gets no round-trip check.
// RawRangesAndDirection compares its length with kRanges, so a new scale has to be entered in
// both.
const std::vector<Scale> kAllScales = {
    Scale::ChannelGain,
    Scale::OutputGain,
    Scale::PreGain,
    Scale::InputLimit,
    Scale::OutputDelay,
    Scale::EchoDelay,
    Scale::EchoRepeat,
    Scale::EchoLevel,
    Scale::ReverbLevel,
    Scale::ReverbPreDelay,
    Scale::ReverbTime,
    Scale::Exciter,
    Scale::EffectLevel,
    Scale::EffectLimit,
    Scale::Balance,
    Scale::LowCutFreq,
    Scale::WooferLowCutFreq,
    Scale::WooferHighCutFreq,
    Scale::ReverbHighCut,
    Scale::Threshold,
    Scale::Attack,
    Scale::Release,
    Scale::Ratio,
    Scale::Agc,
};

// A row starts from a control position, not a raw value. For ChannelGain the raw value is 90 minus
// the position, so position -24 is raw 114 and reads +12dB.
struct TextCase {
    Scale scale;
    int position;
    // Compared character by character, so the leading spaces count, and so does the number of
    // decimals.
    const char* text;
};

// Examples as the boxes show them, keyed by control position so that the
// position-to-raw rule of each family is exercised on the way.
const TextCase kTexts[] = {
    { Scale::ChannelGain, -24, "  +12dB" },
    { Scale::ChannelGain, -23, "  +11.5dB" },
    { Scale::ChannelGain, 0, "  +0dB" },
    { Scale::ChannelGain, 1, "  -0.5dB" },
    { Scale::ChannelGain, 60, "  -30dB" }, // raw 30, last half-dB step
    { Scale::ChannelGain, 61, "  -31dB" }, // raw 29: no -30.5 in between
    { Scale::ChannelGain, 90, "  -60dB" },
    { Scale::OutputGain, -12, "  +6dB" },
    { Scale::PreGain, 0, "  0dB" },
    { Scale::PreGain, 60, "  -30dB" },
    { Scale::PreGain, 61, "  -31dB" },
    { Scale::InputLimit, 24, "12.0dB" },
    { Scale::InputLimit, 0, " 0.0dB" },
    { Scale::InputLimit, -59, "-29.5dB" },
    { Scale::InputLimit, -60, "-30.0dB" },
    { Scale::InputLimit, -61, "-31.0dB" },
    { Scale::InputLimit, -90, "-60.0dB" },
    { Scale::Threshold, -40, " +20.0dB" },
    { Scale::Threshold, 0, "  +0.0dB" },
    { Scale::Threshold, 1, "  -0.5dB" },
    { Scale::Threshold, 80, " -40.0dB" },
    { Scale::OutputDelay, -4800, "100.000 ms" },
    { Scale::OutputDelay, -48, " 1.000 ms" },
    { Scale::OutputDelay, -1, " 0.021 ms" },
    { Scale::OutputDelay, 0, " 0.000 ms" },
    { Scale::EchoDelay, -250, " 250 ms" },
    { Scale::ReverbPreDelay, -1, "   1 ms" },
    { Scale::EchoRepeat, -48, "  48%" },
    { Scale::EchoLevel, -30, "    30" },
    { Scale::ReverbLevel, -100, "   100" },
    { Scale::Exciter, -16, "    16" },
    { Scale::ReverbTime, -10, "  10ms" },
    { Scale::ReverbTime, 0, " 0.1ms" },
    { Scale::ReverbTime, -200, " 200ms" },
    { Scale::EffectLevel, -70, "      70" },
    { Scale::EffectLimit, 24, "    24" },
    { Scale::LowCutFreq, 170, "1.00KHz" },
    { Scale::LowCutFreq, 300, "20.16KHz" },
    { Scale::LowCutFreq, 0, " 19.7Hz" },
    { Scale::LowCutFreq, 169, " 977.2Hz" },
    { Scale::WooferLowCutFreq, 61, " 80.6Hz" },
    { Scale::WooferHighCutFreq, 101, " 203.1Hz" },
    { Scale::ReverbHighCut, 243, "5.40K" },
    { Scale::ReverbHighCut, 200, "2.00K" },
    { Scale::Balance, 0, "   -100" },
    { Scale::Balance, 50, "   -050" },
    { Scale::Balance, 99, "   -001" },
    { Scale::Balance, 100, "   +000" },
    { Scale::Balance, 200, "   +100" },
    { Scale::Attack, 0, "  1ms" },
    { Scale::Attack, 49, " 50ms" },
    { Scale::Attack, 199, "200ms" },
    { Scale::Release, 998, "999ms" },
    { Scale::Ratio, 0, "1:1.0" },
    { Scale::Ratio, 7, "1:3.0" },
    { Scale::Ratio, 13, "1:10.0" },
    { Scale::Ratio, 14, "1:20.0" },
    { Scale::Ratio, 15, "Limit" },
    { Scale::Agc, 0, "  +0.0dB" },
    { Scale::Agc, -1, "  -0.5dB" },
    { Scale::Agc, -60, " -30.0dB" },
};

TEST(ValueScales, EveryFamilyShowsItsText)
{
    for (const TextCase& c : kTexts) {
        // Several scales share a text such as "-0.5dB", so the text alone would not tell which row
        // failed.
        SCOPED_TRACE(testing::Message()
            << "scale " << static_cast<int>(c.scale) << " position " << c.position);
        // Two steps are checked as one. InputLimit position -61 becomes raw 29 (90 plus the
        // position), which lies below the half-dB region and so prints -31.0dB. A failure can come
        // from either the position rule or the formatter.
        EXPECT_EQ(FormatValue(c.scale, PositionToRaw(c.scale, c.position)).toStdString(), c.text);
    }
}

TEST(ValueScales, DelayMetresText)
{
    // One delay step is 1/48 ms, in which sound at 344 m/s covers 344/48000 m. So 4800 steps give
    // 34.4 m, 48 steps (1 ms) give 0.344 m, and one step is 0.00717 m, shown as 0.007.
    EXPECT_EQ(FormatDelayMetres(4800).toStdString(), "34.400 M");
    EXPECT_EQ(FormatDelayMetres(48).toStdString(), " 0.344 M");
    EXPECT_EQ(FormatDelayMetres(1).toStdString(), " 0.007 M");
    EXPECT_NEAR(MetresPerDelayStep, 344.0 / 48000.0, 1e-15);
}

struct RangeCase {
    Scale scale;
    int rawMin;
    int rawMax;
    int rawAtTop; // the raw value of the fader's top (lowest position)
};

// Where rawAtTop equals rawMax, the raw value falls as the position rises, as with ChannelGain;
// where it equals rawMin, both rise together, as with InputLimit. ReverbHighCut and Threshold do
// not start at zero, so raw 0 lies outside their ranges.
const RangeCase kRanges[] = {
    { Scale::ChannelGain, 0, 114, 114 },
    { Scale::OutputGain, 0, 102, 102 },
    { Scale::PreGain, 0, 90, 90 },
    { Scale::InputLimit, 0, 114, 0 },
    { Scale::OutputDelay, 0, 4800, 4800 },
    { Scale::EchoDelay, 0, 400, 400 },
    { Scale::EchoRepeat, 0, 100, 100 },
    { Scale::EchoLevel, 0, 100, 100 },
    { Scale::ReverbLevel, 0, 100, 100 },
    { Scale::ReverbPreDelay, 0, 250, 250 },
    { Scale::ReverbTime, 0, 200, 200 },
    { Scale::Exciter, 0, 50, 50 },
    { Scale::EffectLevel, 0, 100, 100 },
    { Scale::EffectLimit, 0, 100, 0 },
    { Scale::Balance, 0, 200, 0 },
    { Scale::LowCutFreq, 0, 300, 0 },
    { Scale::WooferLowCutFreq, 0, 61, 0 },
    { Scale::WooferHighCutFreq, 0, 101, 0 },
    { Scale::ReverbHighCut, 200, 300, 200 },
    { Scale::Threshold, 100, 220, 220 },
    { Scale::Attack, 0, 199, 0 },
    { Scale::Release, 0, 998, 0 },
    { Scale::Ratio, 0, 15, 0 },
    { Scale::Agc, 0, 60, 60 },
};

TEST(ValueScales, RawRangesAndDirection)
{
    // Stops at once when the counts differ, because the loop below would otherwise pass without
    // looking at a scale that kRanges lacks.
    ASSERT_EQ(std::size(kRanges), kAllScales.size());
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        const ScaleRange raw = RawRange(c.scale);
        EXPECT_EQ(raw.min, c.rawMin);
        EXPECT_EQ(raw.max, c.rawMax);
        // The raw range is the same whichever way a scale runs, so this is the check that catches
        // a reversed one: OutputGain at its lowest position, -12, must give 102 and not 0.
        EXPECT_EQ(PositionToRaw(c.scale, PositionRange(c.scale).min), c.rawAtTop);
    }
}

TEST(ValueScales, PositionAndRawRoundTripOverWholeRange)
{
    for (Scale scale : kAllScales) {
        SCOPED_TRACE(static_cast<int>(scale));
        const ScaleRange positions = PositionRange(scale);
        // The upper end is included. ASSERT leaves the whole test at the first mismatch, which
        // avoids thousands of messages on a long scale such as OutputDelay, but the later scales
        // are then not checked in that run.
        for (int p = positions.min; p <= positions.max; ++p)
            ASSERT_EQ(RawToPosition(scale, PositionToRaw(scale, p)), p);
        // The loop above only shows that no two positions share a raw value. This one shows that
        // the control can also reach each raw value in the range.
        const ScaleRange raws = RawRange(scale);
        for (int raw = raws.min; raw <= raws.max; ++raw)
            ASSERT_EQ(PositionToRaw(scale, RawToPosition(scale, raw)), raw);
    }
}

// Units are floating point, so the way back has to round to the nearest raw value; cutting off the
// fraction could land one step low. Limit needs a number of its own for this: ratio index 15
// yields 20.1, which keeps it apart from the 20 of index 14.
TEST(ValueScales, UnitsRoundTripOverWholeRange)
{
    for (Scale scale : kAllScales) {
        SCOPED_TRACE(static_cast<int>(scale));
        const ScaleRange raws = RawRange(scale);
        for (int raw = raws.min; raw <= raws.max; ++raw)
            ASSERT_EQ(UnitsToRaw(scale, RawToUnits(scale, raw)), raw) << "raw " << raw;
    }
}

TEST(ValueScales, ReverseConversionsOfTheRefresh)
{
    // These pin the zero points, which a round trip cannot do: two conversions shifted by the same
    // amount would cancel out. ChannelGain raw 90 must sit at position 0, and Threshold reaches
    // its 0 dB at raw 180.
    EXPECT_EQ(RawToPosition(Scale::ChannelGain, 90), 0);
    EXPECT_EQ(RawToPosition(Scale::PreGain, 0), 90);
    EXPECT_EQ(RawToPosition(Scale::Threshold, 180), 0);
    EXPECT_EQ(RawToPosition(Scale::OutputDelay, 480), -480);
    EXPECT_EQ(RawToPosition(Scale::Balance, 100), 100);
    // InputLimit has the same zero point as ChannelGain but runs the other way: its position is
    // raw minus 90, not 90 minus raw.
    EXPECT_EQ(RawToPosition(Scale::InputLimit, 90), 0);
    EXPECT_EQ(RawToPosition(Scale::Agc, 60), -60);
    EXPECT_EQ(RawToPosition(Scale::Release, 998), 998);
}

TEST(ValueScales, OutOfRangeValuesAreLimitedNotWrapped)
{
    // A damaged record or a stray position stays on the scale.
    EXPECT_EQ(RawToPosition(Scale::ChannelGain, 255), -24);
    // The limit belongs to the scale: 300 is a valid index for LowCutFreq, but this control ends
    // at 61.
    EXPECT_EQ(RawToPosition(Scale::WooferLowCutFreq, 300), 61);
    // Unlimited, 180 minus 0 would give position 180, far past the low end at 80.
    EXPECT_EQ(RawToPosition(Scale::Threshold, 0), 80);
    EXPECT_EQ(PositionToRaw(Scale::OutputGain, -50), 102);
    // Delay positions run from -4800 to 0, so a positive one would turn into a negative raw value.
    EXPECT_EQ(PositionToRaw(Scale::OutputDelay, 10), 0);
    EXPECT_EQ(PositionToRaw(Scale::Agc, -100), 60);
    EXPECT_EQ(FormatRatio(200).toStdString(), "Limit");
    EXPECT_EQ(FormatRatio(-1).toStdString(), "1:1.0");
    EXPECT_EQ(UnitsToRaw(Scale::ChannelGain, 100.0), 114);
    // NaN fails every ordered comparison and has no defined conversion to int, so a plain range
    // check can miss it. It must end at the bottom of the scale, -60 dB.
    EXPECT_EQ(UnitsToRaw(Scale::ChannelGain, std::nan("")), 0);
    // The frequency scale is logarithmic and zero has no finite logarithm, so 0 Hz must come out
    // as the lowest index.
    EXPECT_EQ(UnitsToRaw(Scale::LowCutFreq, 0.0), 0);
    // 1000 Hz is index 170 on the frequency scale, below the start of this control at 200.
    EXPECT_EQ(UnitsToRaw(Scale::ReverbHighCut, 1000.0), 200);
}

TEST(ValueScales, UnitsOfTheShownQuantity)
{
    // Two slopes meet at raw 30. From there up the gain is (raw - 90) / 2, so 114 gives 12 dB;
    // below it is raw - 60, so 29 gives -31 dB and 0 gives -60 dB.
    EXPECT_DOUBLE_EQ(GainToDb(114), 12.0);
    EXPECT_DOUBLE_EQ(GainToDb(102), 6.0);
    EXPECT_DOUBLE_EQ(GainToDb(30), -30.0);
    EXPECT_DOUBLE_EQ(GainToDb(29), -31.0);
    EXPECT_DOUBLE_EQ(GainToDb(0), -60.0);
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::Threshold, 100), -40.0);
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::Agc, 25), -12.5);
    // Attack counts from zero while its time starts at 1 ms, so the unit is raw plus one.
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::Attack, 0), 1.0);
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::Balance, 0), -100.0);
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::OutputDelay, 4800), 100.0);
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::LowCutFreq, 170), 1000.0);
    EXPECT_DOUBLE_EQ(RawToUnits(Scale::Ratio, 15), 20.1);
    // Between two gain steps the nearer one wins.
    EXPECT_EQ(UnitsToRaw(Scale::ChannelGain, -3.4), 83);
    EXPECT_EQ(UnitsToRaw(Scale::Ratio, 2.2), 6);
}

TEST(ValueScales, RatioTextsNameTheRatios)
{
    for (int i = 0; i < kRatioLimitIndex; ++i)
        EXPECT_DOUBLE_EQ(QString::fromLatin1(RatioTexts[i]).toDouble(), RatioTable[i]) << i;
    EXPECT_STREQ(RatioTexts[kRatioLimitIndex], "Limit");
}

TEST(ValueScales, ShortestDecimal)
{
    // Negative zero must lose its sign, and a million must stay in plain digits, where Qt's
    // default number format would give 1e+06.
    const struct {
        double value;
        const char* text;
    } cases[] = { { 12.0, "12" }, { 11.5, "11.5" }, { 0.0, "0" }, { -0.0, "0" }, { -0.5, "-0.5" },
        { -31.0, "-31" }, { 0.25, "0.25" }, { 1e6, "1000000" } };
    for (const auto& c : cases)
        EXPECT_EQ(ShortestDecimal(c.value).toStdString(), c.text);
}

} // namespace

namespace {

// A row has one of three outcomes: accepted with a raw value, refused as out of range, or refused
// with a problem text.
struct TypedValueCase {
    Scale scale;
    const char* text;
    // Decides how a number without a unit is read; a typed unit takes precedence.
    bool inMetres;
    int raw; // -1: refused
    bool outOfRange;
};

TEST(ValueScalesTyped, FaderBoxesTakeTheirUnitsAndRefuseValuesBeyondTheEnds)
{
    // The range is tested before rounding: 100.2 is refused although it would round to 100, while
    // 70.4 is taken as 70. For delays, 12.5 ms times 48 and 4.3 m divided by 344/48000 both give
    // 600 steps.
    const TypedValueCase cases[] = {
        { Scale::ChannelGain, "-20", false, 50, false },
        { Scale::ChannelGain, "-20dB", false, 50, false },
        { Scale::ChannelGain, " -20 DB ", false, 50, false },
        { Scale::ChannelGain, "+6", false, 102, false },
        { Scale::ChannelGain, "-0.5", false, 89, false },
        { Scale::ChannelGain, "-31", false, 29, false }, // the 1 dB region
        { Scale::ChannelGain, "-12.3", false, 65, false }, // nearest step, -12.5
        { Scale::ChannelGain, "+20", false, -1, true },
        { Scale::ChannelGain, "-80", false, -1, true },
        { Scale::ChannelGain, "+12", false, 114, false },
        { Scale::ChannelGain, "-60", false, 0, false },
        { Scale::ChannelGain, "50", false, -1, true },
        { Scale::OutputGain, "+12", false, -1, true }, { Scale::PreGain, "3", false, -1, true },
        { Scale::PreGain, "-30dB", false, 30, false },
        { Scale::OutputDelay, "12.5 ms", false, 600, false },
        { Scale::OutputDelay, "12.5", false, 600, false },
        { Scale::OutputDelay, "1MS", false, 48, false },
        { Scale::OutputDelay, "4.3 m", false, 600, false },
        { Scale::OutputDelay, "4.3", true, 600, false },
        { Scale::OutputDelay, "0.344", true, 48, false },
        { Scale::OutputDelay, "12.5 ms", true, 600, false }, // a unit beats the box
        { Scale::OutputDelay, "200", false, -1, true },
        { Scale::OutputDelay, "-1", false, -1, true },
        { Scale::EchoDelay, "250ms", false, 250, false },
        { Scale::ReverbPreDelay, "300", false, -1, true },
        { Scale::EchoRepeat, "48%", false, 48, false },
        { Scale::EchoLevel, "30", false, 30, false }, { Scale::Exciter, "60", false, -1, true },
        { Scale::EffectLevel, "70.4", false, 70, false },
        { Scale::EffectLevel, "100.2", false, -1, true },
        // Refused: not a number, a unit of another box, no value at all.
        { Scale::ChannelGain, "", false, -1, false },
        { Scale::ChannelGain, "loud", false, -1, false },
        { Scale::ChannelGain, "-20 ms", false, -1, false },
        { Scale::ChannelGain, "--20", false, -1, false },
        { Scale::ChannelGain, "1.2.3", false, -1, false },
        { Scale::EchoDelay, "4 m", false, -1, false },
        { Scale::EchoLevel, "30dB", false, -1, false },
        { Scale::OutputDelay, "12.5 s", false, -1, false },
        { Scale::Balance, "10", false, -1, false }, // shown, never typed
    };
    for (const TypedValueCase& c : cases) {
        const TypedFaderValue typed
            = ParseTypedFaderValue(c.scale, QLatin1String(c.text), c.inMetres);
        const std::string label = std::string("\"") + c.text + "\"";
        EXPECT_EQ(typed.outOfRange, c.outOfRange) << label;
        // A refusal must leave raw empty, so a caller cannot take a limited value for the typed
        // one.
        if (c.raw < 0) {
            EXPECT_FALSE(typed.raw.has_value()) << label;
            // Out of range the caller names the range; otherwise the problem says why.
            EXPECT_EQ(typed.problem.isEmpty(), c.outOfRange) << label;
            continue;
        }
        // Has to be an ASSERT: the next check dereferences the optional, which is undefined when
        // it is empty.
        ASSERT_TRUE(typed.raw.has_value()) << label << ": " << typed.problem.toStdString();
        EXPECT_EQ(*typed.raw, c.raw) << label;
        EXPECT_TRUE(typed.problem.isEmpty()) << label;
    }
}

} // namespace
